#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Canvas;
class RectTransform;
struct UiMesh;

// Something a canvas draws over its object's RectTransform (Image, Label),
// and what the pointer hits.
//
// Colour: the vertex colours are the graphic's colour times its tint (set
// by a button's colour transition; white otherwise); drawing then multiplies
// the alpha by the canvas groups above (CanvasGroup::EffectiveAlpha).
//
// A graphic with RaycastTarget on is hit by the pointer inside its rectangle
// while it is enabled on an active object and the canvas groups above let
// raycasts through, even when it is fully transparent: an invisible image is
// how a screen blocks the pointer.
class Graphic : public Behaviour {
 public:
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool target) { _raycastTarget = target; }
  // Multiplies the colour when drawn; for the colour transitions of buttons.
  Color TintColor() const { return _tint; }
  void SetTintColor(Color tint) { _tint = tint; }

  // The RectTransform on the same object (none when missing: nothing drawn).
  RectTransform* GetRectTransform() const;
  // The root canvas above; none outside a canvas.
  Canvas* GetCanvas() const;

  // Fills `mesh` (cleared first) with what to draw, in the object's own
  // space. Nothing when the object has no RectTransform.
  virtual void PopulateMesh(UiMesh& mesh) = 0;
  // Whether a point of the object's own space hits the graphic; the
  // default is the rectangle.
  virtual bool HitsLocalPoint(Vector2 local) const;

  // Colour * tint, the colour vertices carry.
  Color VertexColor() const;

  // The graphics of a root canvas's tree in drawing order (hierarchy order;
  // inactive objects and disabled graphics left out).
  static void CollectDrawOrder(const Canvas& canvas, std::vector<Graphic*>& out);

 private:
  Color _color;
  Color _tint;
  bool _raycastTarget = true;
};

}  // namespace engine
