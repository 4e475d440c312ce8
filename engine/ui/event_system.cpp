#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/core/input.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_event_handlers.h"

namespace engine {
namespace {
std::vector<EventSystem*>& EnabledSystems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// The enabled behaviours on `object` that handle H, in component order.
template <class H>
std::vector<Handle<Behaviour>> HandlersOn(const GameObject& object) {
  std::vector<Handle<Behaviour>> found;
  for (Behaviour* b : object.GetComponents<Behaviour>())
    if (b->IsActiveAndEnabled() && dynamic_cast<H*>(b)) found.emplace_back(b);
  return found;
}

// The first object from `start` up through its parents with a handler of H.
template <class H>
GameObject* FindHandlerObject(GameObject* start) {
  for (GameObject* o = start; o; o = o->Parent())
    if (!HandlersOn<H>(*o).empty()) return o;
  return nullptr;
}

// Calls `fn` on every handler of H on `target`; a handler that an earlier
// one disabled or destroyed is skipped.
template <class H, class Fn>
void Execute(GameObject* target, Fn fn) {
  if (!target) return;
  for (const Handle<Behaviour>& h : HandlersOn<H>(*target))
    if (Behaviour* b = h.Get(); b && b->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(b));
}

// Kept between hit tests so that a moving pointer does not allocate once
// they have grown. Hit tests run no game code, so they never nest.
struct RaycastBuffers {
  std::vector<Canvas*> canvases;
  std::vector<Graphic*> graphics;
};
RaycastBuffers& Buffers() {
  static RaycastBuffers buffers;
  return buffers;
}

// Root canvases that can be hit, topmost first: overlays, then the canvases
// of cameras from the last drawn camera back; within each, the last drawn
// first.
void CanvasesTopmostFirst(std::vector<Canvas*>& canvases) {
  canvases.clear();
  for (Canvas* c : Canvas::All()) {
    if (!c->IsRootCanvas() || !c->IsDrawn()) continue;
    const Camera* camera = c->DrawingCamera();
    if (camera && camera->TargetTexture()) continue;
    canvases.push_back(c);
  }
  auto above = [](const Canvas* a, const Canvas* b) {
    const Camera* ca = a->DrawingCamera();
    const Camera* cb = b->DrawingCamera();
    if (!ca != !cb) return !ca;  // overlays over camera canvases
    if (ca && cb && ca != cb) {
      if (ca->Depth() != cb->Depth()) return ca->Depth() > cb->Depth();
      return ca->Sequence() > cb->Sequence();
    }
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() > b->SortingOrder();
    return a->Sequence() > b->Sequence();
  };
  std::sort(canvases.begin(), canvases.end(), above);
}

// Hands each hit under `point`, topmost first, to `take` until it returns
// false.
template <class Take>
void Raycast(Vector2 point, Take take) {
  RaycastBuffers& buffers = Buffers();
  std::vector<Graphic*>& graphics = buffers.graphics;
  CanvasesTopmostFirst(buffers.canvases);
  for (Canvas* canvas : buffers.canvases) {
    graphics.clear();
    Graphic::CollectDrawOrder(*canvas, graphics);
    const Affine2D canvasToScreen = canvas->LocalToScreen();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
      Graphic* g = *it;
      GameObject* object = g->GetGameObject();
      if (!g->RaycastTarget()) continue;
      // The rectangle first: most graphics miss, and the walks up through
      // groups and masks are then not needed.
      Affine2D fromScreen;
      if (!(canvasToScreen * canvas->ElementToLocal(*object)).Inverse(fromScreen)) continue;
      if (!g->HitsLocalPoint(fromScreen.Apply(point))) continue;
      if (!CanvasGroup::AllowsRaycasts(*object)) continue;
      if (!RectMask2D::ShowsScreenPoint(*object, point)) continue;
      if (!take(RaycastResult{object, g, canvas})) return;
    }
  }
}

GameObject* TopmostHit(Vector2 point) {
  GameObject* hit = nullptr;
  Raycast(point, [&](const RaycastResult& r) {
    hit = r.gameObject;
    return false;
  });
  return hit;
}
}  // namespace

// Steps the current event system in the engine's AfterInput phase. Added
// to the engine while any event system is enabled.
class EventSystem::Pump final : public EngineSystem {
 public:
  void AfterInput() override {
    if (EventSystem* current = Current()) current->Process();
  }
};

EventSystem::Pump& EventSystem::FramePump() {
  static Pump pump;
  return pump;
}

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() {
  std::erase(EnabledSystems(), this);
  if (EnabledSystems().empty() && Engine::Exists()) Engine::Instance().RemoveSystem(&FramePump());
}

EventSystem* EventSystem::Current() { return EnabledSystems().empty() ? nullptr : EnabledSystems().back(); }

void EventSystem::OnEnabled() {
  std::erase(EnabledSystems(), this);
  EnabledSystems().push_back(this);
  Engine::Instance().AddSystem(&FramePump());
}

void EventSystem::OnDisabled() {
  std::erase(EnabledSystems(), this);
  if (EnabledSystems().empty() && Engine::Exists()) Engine::Instance().RemoveSystem(&FramePump());
  // A press in progress is dropped without further events.
  _pressing = false;
  _hasPosition = false;
  _pointer = PointerEventData{};
  _clickTarget.Reset();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> hits;
  Raycast(screenPoint, [&](const RaycastResult& r) {
    hits.push_back(r);
    return true;
  });
  return hits;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  const Input& input = CurrentInput();
  if (pointerId < 0) return TopmostHit(input.MousePosition()) != nullptr;
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch touch = input.GetTouch(i);
    if (touch.fingerId == pointerId) return TopmostHit(touch.position) != nullptr;
  }
  return false;
}

void EventSystem::SetSelected(GameObject* object) {
  if (_selecting) {
    Console::Error("EventSystem: a selection was asked for while another one was being made; ignored");
    return;
  }
  GameObject* previous = _selected.Get();
  if (previous == object) return;
  _selecting = true;
  Execute<DeselectHandler>(previous, [](DeselectHandler& h) { h.OnDeselect(); });
  _selected = object;
  Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
  _selecting = false;
}

void EventSystem::Process() {
  const Input& input = CurrentInput();
  const int previousId = _pointer.pointerId;
  Vector2 position;
  bool down = false, held = false, up = false;
  if (input.TouchCount() > 0) {
    const Touch touch = input.GetTouch(0);
    _pointer.pointerId = touch.fingerId;
    position = touch.position;
    down = touch.phase == TouchPhase::Began;
    up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    held = !down && !up;
  } else {
    _pointer.pointerId = -1;
    position = input.MousePosition();
    down = input.GetMouseButtonDown(0);
    up = input.GetMouseButtonUp(0);
    held = input.GetMouseButton(0) && !down;
  }
  const bool moved = !_hasPosition || position != _pointer.position || _pointer.pointerId != previousId;
  _pointer.delta = _hasPosition ? position - _pointer.position : Vector2{};
  _pointer.position = position;
  _hasPosition = true;
  _hitFresh = false;

  const bool releasing = _pressing && !held;
  if (moved || down || releasing) UpdateHit();

  if (down) {
    if (_pressing) Release(_pointer.pointerCurrentRaycast.Get());  // a release this frame's input never showed
    Press(_pointer.pointerCurrentRaycast.Get());
  } else if (_pressing && held) {
    Hold();
  } else if (_pressing) {
    Release(_pointer.pointerCurrentRaycast.Get());
  }
}

void EventSystem::UpdateHit() {
  _pointer.pointerCurrentRaycast = TopmostHit(_pointer.position);
  _hitFresh = true;
}

void EventSystem::Press(GameObject* hit) {
  _pressing = true;
  _pointer.pressPosition = _pointer.position;
  _pointer.dragging = false;
  _pointer.eligibleForClick = true;

  // A press anywhere but on (or inside) the selected object clears it; a
  // control pressed selects itself in its pointer-down.
  bool onSelected = false;
  for (const GameObject* o = hit; o && !onSelected; o = o->Parent()) onSelected = o == _selected.Get();
  if (!onSelected) SetSelected(nullptr);

  GameObject* downTarget = FindHandlerObject<PointerDownHandler>(hit);
  Execute<PointerDownHandler>(downTarget, [&](PointerDownHandler& h) { h.OnPointerDown(_pointer); });
  GameObject* clickTarget = FindHandlerObject<PointerClickHandler>(hit);
  _pointer.pointerPress = downTarget ? downTarget : clickTarget;
  _clickTarget = clickTarget;
  _pointer.pointerDrag = FindHandlerObject<DragHandler>(hit);
}

void EventSystem::Hold() {
  GameObject* drag = _pointer.pointerDrag.Get();
  if (!drag) return;
  if (!_pointer.dragging) {
    const Vector2 moved = _pointer.position - _pointer.pressPosition;
    if (moved.x * moved.x + moved.y * moved.y <= _dragThreshold * _dragThreshold) return;
    if (!_hitFresh) UpdateHit();  // the pointer may have stood still while the threshold changed
    // A drag on another object takes the press away from the pressed one.
    if (GameObject* press = _pointer.pointerPress.Get(); press && press != drag) {
      Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(_pointer); });
      _pointer.eligibleForClick = false;
      _pointer.pointerPress.Reset();
    }
    _pointer.dragging = true;
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(_pointer); });
  }
  if (_pointer.delta.x != 0.f || _pointer.delta.y != 0.f)
    Execute<DragHandler>(_pointer.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(_pointer); });
}

void EventSystem::Release(GameObject* hit) {
  Execute<PointerUpHandler>(_pointer.pointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(_pointer); });
  GameObject* clickTarget = _clickTarget.Get();
  if (_pointer.eligibleForClick && clickTarget && clickTarget == FindHandlerObject<PointerClickHandler>(hit))
    Execute<PointerClickHandler>(clickTarget, [&](PointerClickHandler& h) { h.OnPointerClick(_pointer); });
  if (_pointer.dragging)
    Execute<EndDragHandler>(_pointer.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(_pointer); });
  _pressing = false;
  _pointer.pointerPress.Reset();
  _pointer.pointerDrag.Reset();
  _pointer.dragging = false;
  _pointer.eligibleForClick = false;
  _clickTarget.Reset();
}

}  // namespace engine
