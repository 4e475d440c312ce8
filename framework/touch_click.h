#pragma once
#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

// Recognises presses on the scene object it sits on (down, up, hold, click,
// long click, double click) from the first touch, or mouse button 0 when
// nothing touches, in its frame update, and reports them with the world
// position under the pointer (the main camera's, at depth 0).
//
// With TargetColliders set, only input that hits this object counts: a 2D
// collider of this object under the pointer, or else a 3D box of this object
// along its forward axis; a pointer over UI never hits. Each frame in which
// a held touch (or the held mouse) lies outside the object feeds a release,
// which is also how sliding onto the object works: with a Hold listener, a
// press is fed again once the pointer is back on the object.
//
// Listeners attach when they are enabled and detach when they are disabled.
// Without a main camera nothing is reported (logged once).
class TouchClick : public engine::Behaviour {
 public:
  // Input times, as the game's global definitions give them.
  static constexpr float kInputClickTime = 0.25f;        // longest press that is a tap
  static constexpr float kInputLongClickTime = 0.75f;    // shortest long tap
  static constexpr float kInputDoubleClickTime = 0.25f;  // first press to second press

  engine::Event<engine::Vector3> Down;
  engine::Event<engine::Vector3> Up;
  engine::Event<engine::Vector3> Hold;
  engine::Event<engine::Vector3> Click;
  engine::Event<engine::Vector3> LongClick;
  engine::Event<engine::Vector3> DoubleClick;
  // True at creation: only input that hits this object counts.
  bool TargetColliders = true;

  // Recogniser state: 0 idle, 1 pressed, 2 clicked once, 3 second press.
  int State() const { return _State; }

 protected:
  void OnEnabled() override;
  void OnUpdate() override;

 private:
  // Feeds one press or release to the state machine.
  void HandleTap(bool down, engine::Vector3 position);
  bool WasHitByTouch(engine::Vector3 position) const;
  // Re-press after the pointer came back onto the object, then Hold.
  void HoldStep(engine::Vector3 position);
  // The object's forward axis in the world; zero when degenerate.
  engine::Vector3 Forward() const;

  float _LastDown = 0.f;
  float _LastUp = 0.f;
  int _State = 0;
  float _ClickMaxTime = kInputClickTime;
  float _LongClickTime = kInputLongClickTime;
  float _DoubleClickMaxTime = kInputDoubleClickTime;
  std::uint32_t _LayerMask = 1;
  bool _BreakOutside = false;
  bool _ReportedNoCamera = false;
};
