/*
 * Turns each frame's touch or mouse state into press and release steps and feeds them to a small
 * state machine. OnUpdate picks the pointer, converts it to a world point, hit-tests the object if
 * TargetColliders is set, then calls HandleTap or HoldStep. HandleTap raises Down or Up at once
 * and uses the time since the last press to tell the kinds of click apart. _BreakOutside carries a
 * slide-off over to a later frame, so that HoldStep can feed a new press on return.
 */
#include "framework/touch_click.h"

#include <cmath>
#include <optional>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "framework/touch_input.h"

namespace {
constexpr float kHitDistance = 100.f;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}  // namespace

// Returning to state 0 drops a click sequence that was half done when the object was disabled. The
// mask limits both ray casts to the "Default" layer.
void TouchClick::OnEnabled() {
  _State = 0;
  _ClickMaxTime = kInputClickTime;
  _LongClickTime = kInputLongClickTime;
  _DoubleClickMaxTime = kInputDoubleClickTime;
  _LayerMask = engine::LayerMask::GetMask({"Default"});
}

void TouchClick::OnUpdate() {
  const engine::Input& input = engine::CurrentInput();
  const bool touching = input.TouchCount() > 0;
  const engine::Touch touch = touching ? input.GetTouch(0) : engine::Touch{};
  const engine::Vector2 screen = touching ? touch.position : input.MousePosition();
  if (!touching && !input.GetMouseButton(0) && !input.GetMouseButtonUp(0)) return;
  const std::optional<engine::Vector3> world = TouchInput::ScreenToWorld(screen);
  if (!world) {
    if (!_ReportedNoCamera) engine::Console::Warning("TouchClick: no main camera; input on " + GetGameObject()->Name() + " is ignored");
    _ReportedNoCamera = true;
    return;
  }
  const engine::Vector3 position = *world;
  // Filled on first use, so a frame casts its rays at most once, and not at all when
  // TargetColliders is off.
  std::optional<bool> hit;
  auto wasHit = [&] {
    if (!hit) hit = WasHitByTouch(position);
    return *hit;
  };

  // Touch wins over the mouse: this branch returns in every case, so one frame never feeds both.
  if (touching) {
    // Tested before the phase, so a touch off the object feeds a release even in the frame in
    // which it begins.
    if (TargetColliders && !wasHit()) {
      _BreakOutside = true;
      HandleTap(false, position);
      return;
    }
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        HandleTap(true, position);
        _BreakOutside = false;
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        if (Hold.HasListeners()) HoldStep(position);
        break;
      case engine::TouchPhase::Ended:
        HandleTap(false, position);
        _BreakOutside = false;
        break;
      case engine::TouchPhase::Canceled:
        break;
    }
    return;
  }

  if (input.GetMouseButtonDown(0)) {
    if (TargetColliders && !wasHit()) return;
    // As a touch that begins: a press is a fresh start on the object, so a
    // slide-off before it does not feed a second press on the next hold.
    _BreakOutside = false;
    HandleTap(true, position);
  } else if (input.GetMouseButtonUp(0)) {
    if (TargetColliders && !wasHit()) return;
    _BreakOutside = false;
    HandleTap(false, position);
  } else if (input.GetMouseButton(0)) {
    // Without TargetColliders nothing is hit-tested: the object cannot be
    // left, so a held press is only a hold.
    if (!TargetColliders) {
      if (Hold.HasListeners()) HoldStep(position);
      return;
    }
    if (wasHit()) {
      if (Hold.HasListeners()) HoldStep(position);
      return;
    }
    _BreakOutside = true;
    HandleTap(false, position);
  }
}

// The new press goes through HandleTap and so restarts the press time: a long click after a
// slide-off is measured from the return, not from the first contact.
void TouchClick::HoldStep(engine::Vector3 position) {
  if (_BreakOutside) {
    HandleTap(true, position);
    _BreakOutside = false;
  }
  Hold.Invoke(position);
}

void TouchClick::HandleTap(bool down, engine::Vector3 position) {
  const float now = engine::Time::GameTime();
  if (down)
    Down.Invoke(position);
  else
    Up.Invoke(position);
  // Taken before _LastDown is updated below: a release measures its own press, while a press
  // measures the distance to the press before it.
  const float dt = now - _LastDown;
  // With the default times, a press at 0.0 s and a release at 0.1 s give Click and state 2; a
  // press at 0.2 s gives state 3, and a release at 0.3 s gives DoubleClick. A double click is thus
  // always preceded by a Click.
  switch (_State) {
    case 0:
      if (down) _State = 1;
      break;
    case 1:
      if (!down) {
        if (dt <= _ClickMaxTime) {
          _State = 2;
          Click.Invoke(position);
        } else {
          _State = 0;
          // A press of 0.5 s is neither a click nor a long click: it ends in state 0 with only Up
          // raised.
          if (dt >= _LongClickTime) LongClick.Invoke(position);
        }
      }
      break;
    case 2:
      // The second press is timed from the first press.
      if (down)
        _State = dt <= _DoubleClickMaxTime ? 3 : 1;
      else
        _State = 0;
      break;
    case 3:
      if (down) {
        _State = 1;
      } else {
        if (dt <= _ClickMaxTime)
          DoubleClick.Invoke(position);
        else if (dt >= _LongClickTime)
          LongClick.Invoke(position);
        _State = 0;
      }
      break;
    default:
      break;
  }
  if (down)
    _LastDown = now;
  else
    _LastUp = now;
}

bool TouchClick::WasHitByTouch(engine::Vector3 position) const {
  if (TouchInput::PointerOverUI()) return false;
  // Any 2D hit settles the answer. If it belongs to another object, the 3D cast below is not
  // tried.
  if (auto hit = engine::Physics2D::Raycast({position.x, position.y}, {0.f, 0.f}, kHitDistance, _LayerMask))
    return hit->collider->GetGameObject() == GetGameObject();
  if (auto hit = engine::Physics::Raycast(position, Forward(), kHitDistance, _LayerMask))
    return hit->collider->GetGameObject() == GetGameObject();
  return false;
}

engine::Vector3 TouchClick::Forward() const {
  // Each object turns about z, then x, then y; parents turn their children.
  engine::Vector3 f{0.f, 0.f, 1.f};
  // Walks from the object up to its root, applying each local rotation in turn. An unparented
  // object turned 90 degrees about y changes (0, 0, 1) into (1, 0, 0).
  for (const engine::GameObject* o = GetGameObject(); o; o = o->Parent()) {
    const engine::Vector3 e = o->GetTransform().LocalEulerAngles() * kDegToRad;
    const float cz = std::cos(e.z), sz = std::sin(e.z);
    f = {cz * f.x - sz * f.y, sz * f.x + cz * f.y, f.z};
    const float cx = std::cos(e.x), sx = std::sin(e.x);
    f = {f.x, cx * f.y - sx * f.z, sx * f.y + cx * f.z};
    const float cy = std::cos(e.y), sy = std::sin(e.y);
    f = {cy * f.x + sy * f.z, f.y, -sy * f.x + cy * f.z};
  }
  // Rotations keep the length at 1, so this only removes the rounding that a long parent chain
  // adds up.
  const float length = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
  if (length <= 1e-5f) return {};
  return f * (1.f / length);
}
