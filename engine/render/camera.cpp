/*
 * Keeps a list of live cameras and converts points between world, viewport and screen space for an
 * orthographic view. Constructors append to the list and destructors erase from it without
 * disturbing the order, which gives Main and All their creation order. World and screen points are
 * converted by way of viewport space.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <atomic>

#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}
std::uint64_t NextSequence() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}
}  // namespace

Camera::Camera() : _sequence(NextSequence()) { Registry().push_back(this); }
Camera::~Camera() { std::erase(Registry(), this); }

// This is the live list itself, so creating or destroying a camera while looping over it
// invalidates the loop.
const std::vector<Camera*>& Camera::All() { return Registry(); }

Camera* Camera::Main() {
  for (Camera* c : Registry())
    if (c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

int Camera::PixelWidth() const { return _targetTexture ? _targetTexture->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return _targetTexture ? _targetTexture->Height() : Screen::Height(); }
float Camera::Aspect() const {
  const int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / h : 1.f;
}
// With the default size of 5 and a target 1080 pixels high this is 1080 / 10 = 108.
float Camera::PixelsPerUnit() const {
  return _orthographicSize > 0.f ? PixelHeight() / (2.f * _orthographicSize) : 0.f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 eye = GetTransform().Position();
  const float halfHeight = _orthographicSize;
  const float halfWidth = halfHeight * Aspect();
  // A view without height would divide by zero below, so points land in the centre with only their
  // depth kept.
  if (halfHeight <= 0.f) return {0.5f, 0.5f, world.z - eye.z};
  // With size 5, a point 2.5 above the eye gets y = 0.5 + 2.5 / 10 = 0.75.
  return {0.5f + (world.x - eye.x) / (2.f * halfWidth), 0.5f + (world.y - eye.y) / (2.f * halfHeight),
          world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Vector3 eye = GetTransform().Position();
  const float halfHeight = _orthographicSize;
  const float halfWidth = halfHeight * Aspect();
  return {eye.x + (viewport.x - 0.5f) * 2.f * halfWidth, eye.y + (viewport.y - 0.5f) * 2.f * halfHeight,
          eye.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * PixelWidth(), viewport.y * PixelHeight(), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const int w = PixelWidth(), h = PixelHeight();
  return {w > 0 ? screen.x / w : 0.f, h > 0 ? screen.y / h : 0.f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace engine
