#pragma once
#include <array>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace engine {

class Canvas;

// The rectangle of a UI object, laid out inside its parent's rectangle (the
// nearest RectTransform above it, or the root canvas).
//
// Anchors (0..1 of the parent's rectangle) mark where the element's corners
// are tied: with AnchorMin == AnchorMax the element has a fixed size
// (SizeDelta) and sits at one point of the parent; with them apart it
// stretches, SizeDelta then being how much larger than the anchor box it is.
// Pivot (0..1 of the element) is the point that AnchoredPosition places,
// relative to the anchor point lerp(AnchorMin, AnchorMax, Pivot) of the
// parent, and the point the object scales and turns around.
//
// The object's Transform stays the one source of where things are: the
// rectangle transform writes the pivot's place into the transform's local
// position (x and y; z is left alone) whenever it is laid out, and a local
// position changed from outside (an animation moving the object) is taken
// over into AnchoredPosition at the next layout. So world positions, local
// scale and z rotation of UI objects work as for any object, and a parent
// rectangle that changes size moves the anchored children with it. A local
// position set before the RectTransform was added is replaced at its first
// layout.
//
// On a root canvas's object the rectangle is the canvas: its size is the
// canvas size and its pivot the centre; its own values are not used.
class RectTransform : public Behaviour {
 public:
  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 anchor);
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 Pivot() const;
  void SetPivot(Vector2 pivot);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 sizeDelta);

  // The rectangle's size in canvas units.
  Vector2 Size() const;
  // Sets SizeDelta so that the size becomes `size` with the present anchors.
  void SetSize(Vector2 size);
  // The rectangle in the object's own space: the pivot at the origin.
  engine::Rect LocalRect() const;
  // The rectangle's corners (lower-left, lower-right, upper-right,
  // upper-left) in canvas space (origin at the canvas's lower-left corner)
  // and in screen pixels, with every scale and turn on the way applied.
  // Outside a canvas both give the local corners.
  std::array<Vector2, 4> CanvasCorners() const;
  std::array<Vector2, 4> ScreenCorners() const;
  // The smallest axis-aligned rectangle around CanvasCorners.
  engine::Rect CanvasRect() const;
  // Whether a screen point lies inside the (possibly turned) rectangle.
  bool ContainsScreenPoint(Vector2 screen) const;

  // The root canvas this object is under; none outside a canvas.
  Canvas* GetCanvas() const;

  // Writes the pivot's place into the transform (see above). The canvas and
  // the UI drawing call this; the getters and setters here do it too.
  void Sync() const;

 private:
  // The root canvas when this object carries it (then the canvas drives it).
  Canvas* DrivingCanvas() const;
  // Size and pivot of the rectangle children are laid out in.
  void ParentFrame(Vector2& size, Vector2& pivot) const;
  // The anchor point in the parent's space (pivot at its origin).
  Vector2 AnchorReference() const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.f, 100.f};
  mutable Vector2 _anchoredPosition;
  // The local position last written, to notice moves made from outside.
  mutable Vector2 _written;
  mutable bool _hasWritten = false;
};

}  // namespace engine
