/*
 * Lists a canvas's graphics by a depth-first walk, parents before children, and supplies the
 * default rectangle hit test; the event system reads the list backwards to meet the topmost
 * graphic first.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
void Collect(const GameObject& o, std::vector<Graphic*>& out) {
  // ActiveSelf is enough: the walk enters children only through active parents, and
  // CollectDrawOrder checks the canvas object's own ancestors.
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  o.ForEachComponent<Graphic>([&](Graphic* g) {
    if (g->IsActiveAndEnabled()) out.push_back(g);
  });
  for (std::size_t i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i), out);
}
}  // namespace

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return Canvas::RootCanvasOf(*GetGameObject()); }

Color Graphic::VertexColor() const {
  return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

bool Graphic::HitsLocalPoint(Vector2 local) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return false;
  const engine::Rect r = rt->LocalRect();
  // Edges count as hits: with x 0 and width 10, both 0 and 10 are inside.
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

void Graphic::CollectDrawOrder(const Canvas& canvas, std::vector<Graphic*>& out) {
  // Appends without clearing, so a caller reusing a buffer must empty it first.
  if (canvas.GetGameObject()->ActiveInHierarchy()) Collect(*canvas.GetGameObject(), out);
}

}  // namespace engine
