#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class Canvas;
class Graphic;

// One UI graphic under a screen point.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

// Routes the pointer to the UI. One lives in each scene, on an object of its
// own; the most recently enabled one is Current(), and only that one routes
// the pointer.
//
// Each frame, right after input and the start callbacks (the engine's
// AfterInput step, before any fixed step or update, so no behaviour's update
// runs before or after the events depending on when it was made), it reads
// the pointer: the first touch, or the mouse (button 0) when nothing
// touches. The object under the pointer is the topmost hit of RaycastAll,
// worked out only in frames that need it: when the pointer moved, when a
// press begins or ends, and before a begin-drag. A still pointer with no
// button change costs no hit test and allocates nothing: no event depends on
// what lies under it then (there are no enter or exit events), and every
// event is sent with the hit of its own frame.
// Then:
//   press    selection is cleared unless the press is on the selected
//            object or below it; pointer-down goes to the hit (an
//            interactable button selects itself);
//            the objects that will take the click and the drags are noted;
//   held     once the pointer is more than DragThreshold pixels from where
//            the press began: begin-drag (the press target, when it is a
//            different object, gets pointer-up and loses the click); then,
//            in that frame and each later one the pointer moves, drag;
//   release  pointer-up to the press target; click when the release is over
//            the same click handler as the press; end-drag after a drag.
// Which object takes an event is described in ui_event_handlers.h. An image
// that is a raycast target but has no handler (a blocker) takes the hit, so
// nothing under it gets the event. Disabling the event system drops a press
// in progress without further events.
class EventSystem : public Behaviour {
 public:
  static constexpr float kDefaultDragThreshold = 10.f;

  EventSystem();
  ~EventSystem() override;

  // The most recently enabled event system that is still enabled; none
  // without one.
  static EventSystem* Current();

  // Every UI graphic under `screenPoint` (pixels, origin lower-left),
  // topmost first: canvases in reverse drawing order, and within a canvas
  // the later in hierarchy order first. Only raycast targets that are
  // enabled on active objects of drawn root canvases, under canvas groups
  // that let raycasts through; canvases drawn into render textures are not
  // on the screen and are skipped, and so are graphics outside a RectMask2D
  // above them.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

  // Whether the pointer is over a UI graphic right now (worked out when
  // asked): pointer id -1 is the mouse, another id the touch with that
  // finger id (false while that finger is not down).
  bool IsPointerOverUI(int pointerId = -1) const;

  // The selected object, none when nothing is (or it was destroyed).
  GameObject* CurrentSelected() const { return _selected.Get(); }
  // Selects `object` (none clears): deselect notices to the handlers on the
  // previous object, then select notices to those on the new one; nothing
  // when it is already selected. Also from code, notices are sent. Asking
  // for another selection from inside a notice is refused (reported).
  void SetSelected(GameObject* object);

  float DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels < 0.f ? 0.f : pixels; }

  // The pointer as of this frame's processing.
  const PointerEventData& Pointer() const { return _pointer; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  class Pump;
  static Pump& FramePump();
  void Process();
  // Hit-tests the pointer's position into pointerCurrentRaycast.
  void UpdateHit();
  void Press(GameObject* hit);
  void Hold();
  void Release(GameObject* hit);

  PointerEventData _pointer;
  bool _pressing = false;
  bool _hasPosition = false;
  bool _hitFresh = false;  // pointerCurrentRaycast is this frame's
  Handle<GameObject> _clickTarget;
  Handle<GameObject> _selected;
  bool _selecting = false;
  float _dragThreshold = kDefaultDragThreshold;
};

}  // namespace engine
