#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags {
  SolidColor,  // fill the target with BackgroundColor first
  Nothing,     // draw over what is there (overlays)
};

// An orthographic view: OrthographicSize is half the visible height in world
// units; the visible width follows the target's aspect ratio (the screen's,
// or the TargetTexture's). The camera looks along +z from its position; its
// rotation is not applied.
//
// Screen points are in pixels of the target with (0, 0) at the lower-left
// (as input reports them), z the distance along the view from the camera.
// Viewport points are the same over 0..1.
//
// Cameras draw in Depth order (lower first), then creation order.
class Camera : public Behaviour {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  Camera();
  ~Camera() override;

  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  Color BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color color) { _backgroundColor = color; }
  CameraClearFlags ClearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
  float Depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  // Bit n set: objects of layer n are drawn.
  std::uint32_t CullingMask() const { return _cullingMask; }
  void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _targetTexture = std::move(target); }

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;
  // Target pixels per world unit.
  float PixelsPerUnit() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The first active and enabled camera whose object is tagged "MainCamera".
  static Camera* Main();
  // Every live camera, in creation order (enabled or not).
  static const std::vector<Camera*>& All();
  std::uint64_t Sequence() const { return _sequence; }

 private:
  float _orthographicSize = 5.f;
  Color _backgroundColor{24 / 255.f, 28 / 255.f, 48 / 255.f, 1.f};
  CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
  float _depth = 0.f;
  std::uint32_t _cullingMask = 0xffffffffu;
  std::shared_ptr<RenderTexture> _targetTexture;
  std::uint64_t _sequence;
};

}  // namespace engine
