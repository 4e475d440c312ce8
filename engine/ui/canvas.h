#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/affine_2d.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Camera;

enum class CanvasRenderMode {
  ScreenSpaceOverlay,  // drawn over everything, after all cameras
  ScreenSpaceCamera,   // drawn by its camera, after the camera's sprites
};

// The root of a UI tree. The UI objects below it (each with a RectTransform)
// are laid out in canvas units and drawn in hierarchy order: children after
// their parent, later siblings over earlier ones.
//
// The canvas covers its target (the screen, or for camera mode the camera's
// target) and its size in canvas units is the target's pixel size divided by
// ScaleFactor. With a reference resolution the scale factor follows the
// target: (w / refW)^(1 - match) * (h / refH)^match, so match 0 keeps the
// reference width, 1 the reference height.
//
// Canvas space: canvas units with the origin at the canvas's lower-left
// corner. The canvas object's own local space has its origin at the centre
// (its pivot); a child's local position is relative to that centre.
//
// Only a root canvas (no Canvas above it) draws and takes pointer hits; a
// Canvas further down is part of its root's tree. A camera-mode canvas
// without a camera (none set, or destroyed) works as an overlay; one whose
// camera is inactive or disabled is neither drawn nor hit, and one whose
// camera renders into a RenderTexture is drawn there but never hit.
//
// Order: overlays are drawn after (and hit before) camera canvases; among
// canvases drawn together, lower SortingOrder first, then creation order.
//
// So that world positions of UI objects mean something, a root canvas
// places its own transform each time it is laid out: an overlay at the
// centre of the screen with scale = ScaleFactor (world units are screen
// pixels); a camera canvas PlaneDistance in front of its camera, scaled so
// the canvas fills the camera's view.
class Canvas : public Behaviour {
 public:
  static constexpr float kDefaultPlaneDistance = 100.f;

  Canvas();
  ~Canvas() override;

  CanvasRenderMode RenderMode() const { return _renderMode; }
  void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);
  float PlaneDistance() const { return _planeDistance; }
  void SetPlaneDistance(float distance) { _planeDistance = distance; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // The scale in use: target pixels per canvas unit (always above 0).
  float ScaleFactor() const;
  // A fixed scale; also drops a reference resolution.
  void SetScaleFactor(float scale);
  // Scale with the target from now on (see above); sizes of 0 are ignored.
  void SetReferenceResolution(Vector2 resolution, float matchWidthOrHeight = 0.f);
  std::optional<Vector2> ReferenceResolution() const { return _referenceResolution; }

  // No Canvas above this one.
  bool IsRootCanvas() const;
  // This canvas's root (itself when it is one).
  Canvas* RootCanvas();
  // The root canvas above (or on) `object`; none outside any canvas.
  static Canvas* RootCanvasOf(const GameObject& object);

  // The camera drawing this canvas: none for an overlay or a camera-mode
  // canvas without camera.
  Camera* DrawingCamera() const;
  // Whether this root canvas is drawn at all this frame (see above).
  bool IsDrawn() const;
  // Pixel size of what the canvas covers.
  int PixelWidth() const;
  int PixelHeight() const;
  // Size in canvas units.
  Vector2 Size() const;

  // Canvas-local points (origin at the centre) to target pixels (origin
  // lower-left) and back.
  Affine2D LocalToScreen() const;
  // From `element`'s own space to this canvas's local space, through the
  // local transforms of every object from the element up to (not including)
  // the canvas object, x and y turns included as squashes (see Transform).
  // RectTransforms on the way are brought up to date first. The identity
  // for the canvas object itself.
  Affine2D ElementToLocal(const GameObject& element) const;
  // Both of the above.
  Affine2D ElementToScreen(const GameObject& element) const { return LocalToScreen() * ElementToLocal(element); }

  // Places the canvas object's transform (see above).
  void PlaceTransform();

  // Every live canvas in creation order (enabled or not).
  static const std::vector<Canvas*>& All();
  std::uint64_t Sequence() const { return _sequence; }

 private:
  CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Handle<Camera> _worldCamera;
  float _planeDistance = kDefaultPlaneDistance;
  int _sortingOrder = 0;
  float _scaleFactor = 1.f;
  std::optional<Vector2> _referenceResolution;
  float _matchWidthOrHeight = 0.f;
  std::uint64_t _sequence;
};

}  // namespace engine
