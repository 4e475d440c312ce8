/*
 * Maps points between screen, canvas and element space by inverting the transforms a root canvas
 * supplies; one that cannot be inverted gives no point.
 */
#include "engine/ui/ui_pointer_math.h"

#include "engine/core/affine_2d.h"
#include "engine/ui/canvas.h"

namespace engine {

std::optional<Vector2> ScreenToUiLocal(const GameObject& object, Vector2 screen) {
  const Canvas* canvas = Canvas::RootCanvasOf(object);
  if (!canvas) return std::nullopt;
  Affine2D fromScreen;
  if (!canvas->ElementToScreen(object).Inverse(fromScreen)) return std::nullopt;
  return fromScreen.Apply(screen);
}

std::optional<Vector2> UiLocalToUiLocal(const GameObject& from, const GameObject& to, Vector2 point) {
  const Canvas* canvas = Canvas::RootCanvasOf(from);
  if (!canvas || canvas != Canvas::RootCanvasOf(to)) return std::nullopt;
  Affine2D toInverse;
  if (!canvas->ElementToLocal(to).Inverse(toInverse)) return std::nullopt;
  // The right-hand transform applies first: out of `from` into the shared canvas space, then into
  // `to`.
  return (toInverse * canvas->ElementToLocal(from)).Apply(point);
}

}  // namespace engine
