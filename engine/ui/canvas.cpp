/*
 * Works out a canvas's scale, size and placement from the pixels it covers. DrawingCamera decides
 * whether those come from a camera or the screen; ScaleFactor builds on them, and Size,
 * LocalToScreen and PlaceTransform build on ScaleFactor. These values are computed on each call,
 * so a resize needs no notification.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_render_hook.h"

namespace engine {
namespace {
// Holds plain pointers without owning them, in creation order; the destructor takes each canvas
// out again.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
std::uint64_t NextSequence() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}
}  // namespace

Canvas::Canvas() : _sequence(NextSequence()) {
  Registry().push_back(this);
  UiRenderHook::Install();
}
Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

Camera* Canvas::WorldCamera() const { return _worldCamera.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { _worldCamera = camera; }

float Canvas::ScaleFactor() const {
  if (!_referenceResolution) return _scaleFactor;
  const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
  if (w <= 0.f || h <= 0.f) return 1.f;
  // Blends the two ratios geometrically: with 1600x600 pixels, a reference of 800x600 and match
  // 0.5, the ratios 2 and 1 give about 1.414.
  const float match = std::clamp(_matchWidthOrHeight, 0.f, 1.f);
  const float byWidth = w / _referenceResolution->x, byHeight = h / _referenceResolution->y;
  // Exact at the ends and when both agree, where a product of powers is not.
  float scale = byWidth;
  if (match >= 1.f)
    scale = byHeight;
  else if (match > 0.f && byWidth != byHeight)
    scale = std::pow(byWidth, 1.f - match) * std::pow(byHeight, match);
  // Size divides by this, so it must stay finite and above zero.
  return scale > 0.f && std::isfinite(scale) ? scale : 1.f;
}

void Canvas::SetScaleFactor(float scale) {
  _scaleFactor = scale > 0.f && std::isfinite(scale) ? scale : 1.f;
  // A set reference resolution would win over the fixed factor, so it is removed.
  _referenceResolution.reset();
}

void Canvas::SetReferenceResolution(Vector2 resolution, float matchWidthOrHeight) {
  // The negated test also refuses NaN; the earlier settings then stay in force.
  if (!(resolution.x > 0.f) || !(resolution.y > 0.f)) return;
  _referenceResolution = resolution;
  _matchWidthOrHeight = matchWidthOrHeight;
}

bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = GetGameObject()->Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() { return RootCanvasOf(*GetGameObject()); }

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
  Canvas* root = nullptr;
  // Keeps climbing after a match, so the outermost canvas wins; null when there is none.
  for (const GameObject* o = &object; o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

// Null stands for the screen, also in camera mode while no camera is set.
Camera* Canvas::DrawingCamera() const {
  return _renderMode == CanvasRenderMode::ScreenSpaceCamera ? _worldCamera.Get() : nullptr;
}

bool Canvas::IsDrawn() const {
  if (!IsActiveAndEnabled() || IsDestroyed()) return false;
  const Camera* camera = DrawingCamera();
  return !camera || camera->IsActiveAndEnabled();
}

int Canvas::PixelWidth() const {
  const Camera* camera = DrawingCamera();
  return camera ? camera->PixelWidth() : Screen::Width();
}

int Canvas::PixelHeight() const {
  const Camera* camera = DrawingCamera();
  return camera ? camera->PixelHeight() : Screen::Height();
}

Vector2 Canvas::Size() const {
  const float scale = ScaleFactor();
  return {PixelWidth() / scale, PixelHeight() / scale};
}

Affine2D Canvas::LocalToScreen() const {
  const Affine2D centre = Affine2D::Translation({PixelWidth() / 2.f, PixelHeight() / 2.f});
  // Local (0, 0) is the centre. At scale 1.5 on 1920x1080, local (100, 0) lands on (1110, 540).
  return centre * Affine2D::Scaling(ScaleFactor());
}

Affine2D Canvas::ElementToLocal(const GameObject& element) const {
  Affine2D result;
  const GameObject* stop = GetGameObject();
  // Goes from the element upwards, putting each parent's transform in front. The canvas's own
  // transform is left out, as LocalToScreen covers that step.
  for (const GameObject* o = &element; o && o != stop; o = o->Parent()) {
    // Sync comes before the transform is read, so the values used are those it leaves.
    if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->Sync();
    const Transform& t = o->GetTransform();
    const Vector3 p = t.LocalPosition(), s = t.TurnedLocalScale();  // x and y turns squash
    result = Affine2D::FromLocal({p.x, p.y}, {s.x, s.y}, t.LocalRotationZ()) * result;
  }
  return result;
}

void Canvas::PlaceTransform() {
  if (!IsRootCanvas()) return;
  Transform& t = GetTransform();
  const float scale = ScaleFactor();
  Vector3 position;
  float worldPerUnit = scale;
  if (const Camera* camera = DrawingCamera()) {
    const Vector3 eye = camera->GetTransform().Position();
    position = {eye.x, eye.y, eye.z + _planeDistance};
    const int h = camera->PixelHeight();
    // The orthographic size is half the view height: size 5 over 1000 pixels is 0.01 world units
    // per pixel, and scale 2 makes it 0.02 per canvas unit.
    worldPerUnit = h > 0 ? 2.f * camera->OrthographicSize() / h * scale : 0.f;
  } else {
    position = {Screen::Width() / 2.f, Screen::Height() / 2.f, 0.f};
  }
  Vector3 parentScale{1.f, 1.f, 1.f};
  if (const GameObject* parent = GetGameObject()->Parent()) parentScale = parent->GetTransform().LossyScale();
  // Dividing by the parent's scale cancels it out; a zero scale cannot be cancelled, so the result
  // is 0 rather than infinity.
  auto divide = [](float v, float by) { return by == 0.f ? 0.f : v / by; };
  t.SetPosition(position);
  t.SetLocalScale({divide(worldPerUnit, parentScale.x), divide(worldPerUnit, parentScale.y), 1.f});
  // Counters the parent's turn so that the canvas stays upright in the world.
  t.SetLocalRotationZ(-(GetGameObject()->Parent() ? GetGameObject()->Parent()->GetTransform().RotationZ() : 0.f));
}

}  // namespace engine
