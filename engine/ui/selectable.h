#pragma once
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event_handlers.h"

namespace engine {

enum class SelectableTransition { None, ColorTint };

// Tints of a control's target graphic per state.
struct ColorBlock {
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// The base of UI controls (buttons; sliders and the like): an interactable
// flag, selection, and a colour tint of a target graphic.
//
// IsInteractable: the own flag, and every canvas group above allows
// interaction. A control that is not interactable still stops the pointer
// (its graphic is hit as usual) but ignores presses.
//
// A press on an interactable control selects it in the current event
// system. The tint (ColorTint, the default) is applied to TargetGraphic
// (the Graphic on the same object unless set) after the updates of each
// frame: disabled when not interactable, pressed while held, else normal;
// it goes back to white when the control is disabled.
class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
 public:
  bool Interactable() const { return _interactable; }
  // Only the flag: nothing is notified, and a press in progress is kept.
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool IsInteractable() const;

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    _targetSet = true;
  }
  SelectableTransition Transition() const { return _transition; }
  void SetTransition(SelectableTransition transition) { _transition = transition; }
  const ColorBlock& Colors() const { return _colors; }
  void SetColors(const ColorBlock& colors) { _colors = colors; }

  // Makes this the event system's selected object (nothing without one).
  void Select();
  // Held down by the pointer right now.
  bool IsPressed() const { return _pressed; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  void OnDisabled() override;
  void OnLateUpdate() override;

 private:
  void ApplyTint(Color tint) const;

  bool _interactable = true;
  bool _pressed = false;
  Handle<Graphic> _targetGraphic;
  bool _targetSet = false;
  SelectableTransition _transition = SelectableTransition::ColorTint;
  ColorBlock _colors;
};

}  // namespace engine
