/*
 * Runs a ride by turning taps, signals and elapsed time into a velocity for the creature's body,
 * while counting distance, pickups and power-up time. OnCreated copies the chosen course's values,
 * which the later steps rely on. In each frame the jump rules and then the speed stages adjust
 * CurrentSpeed and DesiredSpeed; the physics step writes CurrentSpeed to the body and eases its x
 * part towards DesiredSpeed. Signal handlers mostly set State and timers for the next frame to act
 * on. Pausing or reaching game_over stops both steps from moving the ride on.
 */
#include "courses/course_entity.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "courses/course_manager.h"
#include "courses/course_player_entity.h"
#include "engine/audio/audio_resources.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_loca.h"
#include "framework/i_named_data_pool.h"
#include "framework/signal_subscriptions.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "framework/touch_click.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "presentation/audio/sound_manager.h"

namespace {
using G = GlobalDefinitions;
using CM = CourseManager;

constexpr std::string_view kStatisticsKey = "Game.Player.PlayerStatistics";
constexpr std::string_view kDistanceLabelKey = "lbl:val:riding:distance:short";
constexpr std::string_view kAtmoFolder = "Audio/Atmo/";
constexpr int kLand = 0;
constexpr int kAir = 1;
constexpr int kWater = 2;

// Stream output drops trailing zeros, so 0.5 gives "0.5" where std::to_string would give
// "0.500000".
std::string ShortestText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// A frame makes only a few transitions; the bound guards against a state
// table that would loop.
constexpr int kMaxJumpTransitionsPerFrame = 16;
}  // namespace

void CourseEntity::Dispatch(std::string_view signal) const {
  if (auto* signals = CS::NSSvc()) signals->Dispatch(signal);
}

// Looked up anew on each call and null when the container or its component is missing, so callers
// have to check the result.
CoursePlayerEntity* CourseEntity::Player() const {
  engine::GameObject* container = PlayerContainer.Get();
  return container ? container->GetComponent<CoursePlayerEntity>() : nullptr;
}

engine::Rigidbody2D* CourseEntity::PlayerRig() const {
  CoursePlayerEntity* player = Player();
  return player ? player->Rigidbody() : nullptr;
}

// A non-finite speed becomes 0. Otherwise it would enter CurrentSpeed.y and be written back to the
// body in the next physics step.
float CourseEntity::BodyVerticalSpeed() const {
  engine::Rigidbody2D* rig = PlayerRig();
  const float vy = rig ? rig->Velocity().y : 0.f;
  return std::isfinite(vy) ? vy : 0.f;
}

// ---- set-up ----

void CourseEntity::OnCreated() {
  CourseManager* cm = CS::CM();
  std::shared_ptr<Course> course = cm ? cm->CurrentCourse() : nullptr;
  if (course) {
    _HasCourse = true;
    // Has to run first: the lines below read the MaximumSpeed and Gameplay it sets.
    SetCourseFromConfiguration();
    CurrentMaximumSpeed = MaximumSpeed;
    engine::Physics2D::SetGravity({0.f, course->Gravity});
    // At most one of the three bodies ends up active; a Gameplay value outside the three switches
    // all of them off.
    if (engine::GameObject* land = PlayerLand.Get()) land->SetActive(Gameplay == kLand);
    if (engine::GameObject* air = PlayerAir.Get()) air->SetActive(Gameplay == kAir);
    if (engine::GameObject* water = PlayerWater.Get()) water->SetActive(Gameplay == kWater);
  } else {
    engine::Console::Warning("CourseEntity: no course chosen; the ride runs on the scene's values and is not scored");
  }

  if (auto* pool = CS::NamedDataPoolSvc()) _PlayerStatistics = pool->Get<Statistics>(kStatisticsKey);
  // Without a profile the ride still needs somewhere to count.
  if (!_PlayerStatistics) _PlayerStatistics = std::make_shared<Statistics>();
  _Track.LoadPrefabs();
  _Track.DisplayCourseInitially();

  SetOldRecord(static_cast<float>(cm ? cm->GetCurrentRecord() : CM::NO_RECORD));
  _Track.SetCameraSizeAndPosition();
  State = ECourseState::none;
  EventTimer = 0.f;
  SetCurrentDistance(0.f);
  if (engine::GameObject* container = PlayerContainer.Get())
    _Track.SetPlayerStart(container->GetTransform().LocalPosition().x);

  // The name is stored before the signal goes out, so that a handler of the signal can already
  // read it.
  if (auto* strings = CS::SSCM()) strings->AddSet(std::string(G::SSCM_MUSIC_TRACK), CurrentMusic);
  Dispatch(G::SIG_START_MUSIC);
  if (!CurrentAmbient.empty()) {
    auto clip = engine::LoadAudioClip(engine::Assets(), std::string(kAtmoFolder) + CurrentAmbient);
    if (clip && CS::SM()) CS::SM()->PlayAtmo(clip, true);
  }
  LoadMoveClips();
}

// Requires a chosen course, since neither the manager nor the course is checked for null here.
// OnCreated calls it only after making that check.
void CourseEntity::SetCourseFromConfiguration() {
  const std::shared_ptr<Course> c = CS::CM()->CurrentCourse();
  Gameplay = c->Gameplay;
  CourseID = c->ID;
  BackgroundPrefab = c->BackgroundPrefab;
  Parallax03Prefabs = c->ParallaxLayer03Prefabs;
  Parallax02Prefabs = c->ParallaxLayer02Prefabs;
  Parallax01Prefabs = c->ParallaxLayer01Prefabs;
  Parallax00Prefabs = c->ParallaxLayer00Prefabs;
  Parallax03Speed = c->ParallaxLayer03Speed;
  Parallax02Speed = c->ParallaxLayer02Speed;
  Parallax01Speed = c->ParallaxLayer01Speed;
  Parallax00Speed = c->ParallaxLayer00Speed;
  Parallax01StartingPrefab = c->ParallaxLayer01StartPrefab;
  StartSpeed = static_cast<float>(c->StartSpeed);
  SlowSpeed = c->SlowSpeed;
  NormalSpeed = c->NormalSpeed;
  FastSpeed = c->FastSpeed;
  MaximumSpeed = c->MaximumSpeed;
  Acceleration = c->Acceleration;
  HitSpeed = c->HitSpeed;
  JumpSpeed = c->JumpSpeed;
  JumpButtonTimeMax = c->JumpButtonTimeMax;
  MaxSpeedMultiplicationInterval = static_cast<float>(c->MaxSpeedMultiplicationInterval);
  MaxSpeedMultiplicator = c->MaxSpeedMultiplicator;
  DashSpeed = c->DashSpeed;
  BoostSpeed = c->BoostSpeed;
  HeadStartSpeed = c->HeadStartSpeed;
  AR4x3CamSize = c->AR4x3CamSize;
  AR21x9CamSize = c->AR21x9CamSize;
  AR4x3CamYOffset = c->AR4x3CamYOffset;
  AR21x9CamYOffset = c->AR21x9CamYOffset;
  BackgroundYOffset = c->BackgroundYOffset;
  DistanceFactor = c->DistanceFactor;
  MagnetRange = c->MagnetRange;
  DashAllowed = c->DashAllowed;
  WaitInSlow = c->WaitTimeInSlow;
  WaitInNormal = c->WaitTimeInNormal;
  WaitInFast = c->WaitTimeInFast;
  NextAccelerationAfter = c->ContinousAccelerationInterval;
  WaitInHit = c->WaitTimeInHit;
  CurrentAmbient = c->AtmoID;
  CurrentMusic = c->MusicID;
}

// ---- subscriptions ----

// The controller's handlers, attached in this order.
void CourseEntity::SubscribeSignals(bool attach) {
  using E = CourseEntity;
  // One table serves both attaching and detaching, so a handler added here is also removed again
  // in OnDisabled.
  static constexpr SignalSubscription<E> kSignals[] = {
      {CM::SIG_COLLECT_STAR, &E::OnCollectStar},
      {CM::SIG_COLLECT_COLLECTIBLE, &E::OnCollectCollectible},
      {CM::SIG_COLLECT_GEM, &E::OnCollectGem},
      {CM::SIG_RIDING_FINISHED, &E::OnGameOver},
      {CM::SIG_PAUSE_RIDING, &E::OnPause},
      {CM::SIG_RESUME_RIDING, &E::OnResume},
      {CM::SIG_STOP_MOVEMENT, &E::OnObstacleHit},
      {CM::SIG_COLLECT_POWERUP_BOOST, &E::OnCollectPowerupBoost},
      {CM::SIG_COLLECT_POWERUP_ARROW, &E::OnCollectPowerupArrow},
      {CM::SIG_COLLECT_POWERUP_GEM_MAGNET, &E::OnCollectPowerupGemMagnet},
      {CM::SIG_COLLECT_POWERUP_STAR_MAGNET, &E::OnCollectPowerupStarMagnet},
      {CM::SIG_COLLECT_POWERUP_SPRING, &E::OnCollectPowerupSpring},
      {CM::SIG_COLLECT_POWERUP_LIVE, &E::OnCollectPowerupLive},
      {CM::SIG_COLLECT_POWERUP_HEAD_START, &E::OnCollectPowerupHeadStart},
  };
  SetSignalSubscriptions(this, kSignals, attach);
}

void CourseEntity::OnEnabled() {
  SubscribeSignals(true);
  if (TouchClick* touch = GetComponent<TouchClick>()) {
    // The component is remembered together with the connection ids, so OnDisabled disconnects from
    // the very one that was connected here.
    _TouchClick = touch;
    _DownId = touch->Down.Connect([this](engine::Vector3 p) { OnStartJump(p); });
    _HoldId = touch->Hold.Connect([this](engine::Vector3 p) { OnHoldJump(p); });
    _UpId = touch->Up.Connect([this](engine::Vector3 p) { OnEndJump(p); });
    _DoubleClickId = touch->DoubleClick.Connect([this](engine::Vector3 p) { OnDash(p); });
  } else {
    engine::Console::Error("CourseEntity: no TouchClick on " + GetGameObject()->Name() + "; taps do nothing");
  }
  // Gameplay must already have its final value here, because the flap callback is registered for
  // air courses only.
  if (Gameplay == kAir)
    if (auto* signals = CS::NSSvc())
      signals->RegisterCallback(CM::SIG_COURSE_PLAY_FLAP, Callback::Bind(this, &CourseEntity::OnPlayFlap));
}

void CourseEntity::OnDisabled() {
  SubscribeSignals(false);
  if (auto* signals = CS::NSSvc()) {
    // Not tied to Gameplay, so a change of that value since OnEnabled cannot leave the callback
    // registered.
    signals->UnregisterCallback(CM::SIG_COURSE_PLAY_FLAP, Callback::Bind(this, &CourseEntity::OnPlayFlap));
  }
  if (TouchClick* touch = _TouchClick.Get()) {
    touch->Down.Disconnect(_DownId);
    touch->Hold.Disconnect(_HoldId);
    touch->Up.Disconnect(_UpId);
    touch->DoubleClick.Disconnect(_DoubleClickId);
  }
  _TouchClick.Reset();
}

// ---- frame and physics steps ----

void CourseEntity::OnUpdate() {
  const float dt = engine::Time::DeltaTime();
  if (State != ECourseState::game_over && !_Paused) {
    // Runs on below zero; ApplyVerticalRules and JumpStateMachine both go by its sign.
    JumpTimer -= dt;
    EndDashWhenReached();
    // The vertical speed is read back from the body in each frame, so gravity and collisions
    // count. This has to come before the vertical rules and the jump machine, whose changes it
    // would otherwise wipe out.
    CurrentSpeed.y = DesiredSpeed.y = BodyVerticalSpeed();
    ApplyVerticalRules();
    // Repeats until the machine reports no further transition. A press on the ground passes from
    // none through jump to jump_holding and gets its first push, all in the same frame.
    for (int i = 0; i < kMaxJumpTransitionsPerFrame && JumpStateMachine(); ++i) {
    }
    SpeedStateMachine(dt);
    _Track.MoveParallaxContainers();
    _Track.MoveSceneBackIntoPosition();
    _Track.CheckAndRemoveFarAwaySections();
    _Track.FillSections();
    const engine::Rigidbody2D* rig = PlayerRig();
    // The distance follows the body's real speed, not the wanted one. At speed 10 with a factor of
    // 0.5, a frame of 0.02 s adds 0.1.
    const float vx = rig ? rig->Velocity().x : 0.f;
    // Pushed back by a hit at the start, the creature must not ride a
    // negative distance (nor score it).
    SetCurrentDistance(std::max(0.f, CurrentDistance() + vx * DistanceFactor * dt));
    ShowDistance();
    // Runs in every frame beyond the old record, so an object switched off elsewhere in the
    // meantime is switched on again.
    if (CurrentDistance() > OldRecord())
      for (const auto& o : ActivateOnNewRecord)
        if (engine::GameObject* object = o.Get()) object->SetActive(true);
    HandlePowerups(dt);
  }
  // Stands outside the check above, so it is called during a pause and after the end too.
  HandleAnimations();
  // The limit grows in steps of distance. With a maximum of 20, an interval of 100 and a
  // multiplicator of 1.1, a distance of 250 gives two full steps and 20 * 1.21 = 24.2. An interval
  // of 0 or less leaves the limit alone and avoids the division.
  if (MaxSpeedMultiplicationInterval > 0.f)
    CurrentMaximumSpeed =
        MaximumSpeed * std::pow(MaxSpeedMultiplicator, std::floor(CurrentDistance() / MaxSpeedMultiplicationInterval));
}

void CourseEntity::ShowDistance() {
  engine::Label* label = DistanceLabel.Get();
  if (!label) return;
  // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
  const auto n = static_cast<std::int64_t>(std::nearbyint(CurrentDistance()));
  // The text is looked up and set only when the whole number changes, not in each frame.
  if (n == _ShownDistance) return;
  _ShownDistance = n;
  const ILoca* loca = CS::Get<ILoca>();
  const std::string value = std::to_string(n);
  label->SetText(loca ? loca->TR(std::string(kDistanceLabelKey), {{"VALUE", value}}) : value);
}

void CourseEntity::OnFixedStep() {
  if (State == ECourseState::game_over || _Paused) return;
  CoursePlayerEntity* player = Player();
  engine::Rigidbody2D* rig = player ? player->Rigidbody() : nullptr;
  // Written before the easing below, so a changed x speed reaches the body one physics step later.
  if (rig) rig->SetVelocity(CurrentSpeed);
  const float step = engine::Time::FixedDeltaTime();
  // Slowing down is ten times as strong as Acceleration and also works in mid-air, while speeding
  // up depends on GetAcceleration. With an Acceleration of 2 and a step of 0.02 s, x falls by 0.4
  // or rises by up to 0.04. The max and min stop it exactly at DesiredSpeed.x, which the speed
  // stages rely on to see their target reached.
  if (CurrentSpeed.x > DesiredSpeed.x) {
    CurrentSpeed.x = std::max(DesiredSpeed.x, CurrentSpeed.x - 10.f * Acceleration * step);
  } else if (CurrentSpeed.x < DesiredSpeed.x) {
    CurrentSpeed.x = std::min(DesiredSpeed.x, CurrentSpeed.x + GetAcceleration() * step);
  }
  if (auto* ints = CS::SICM()) {
    static const std::string kSpeedKey(CM::SICM_CURRENT_SPEED);
    // The cache holds integers, so the speed is kept in thousandths: 7.25 becomes 7250.
    ints->AddSet(kSpeedKey, static_cast<std::int32_t>(std::floor(CurrentSpeed.x * 1000.f)));
  }
  engine::GameObject* marker = PlayerPos.Get();
  if (marker && rig) {
    engine::Transform& t = marker->GetTransform();
    const engine::Vector2 body = rig->Position();
    const engine::Vector3 at = t.Position();
    const float z = player->GetTransform().Position().z;
    // The marker follows the body sideways all the time but keeps its own height while the
    // creature is in the air.
    t.SetPosition({body.x, player->IsGrounded() ? body.y : at.y, z});
  }
}

float CourseEntity::GetAcceleration() const {
  if (Gameplay == kAir || Gameplay == kWater) return Acceleration;
  if (Gameplay == kLand) {
    const CoursePlayerEntity* player = Player();
    // On land the creature gains speed only while running; a jump or a fall yields 0, which holds
    // the speed without slowing it.
    return player && player->IsGrounded() && _JumpState == EJumpState::none ? Acceleration : 0.f;
  }
  return 0.f;
}

// ---- speed ----

void CourseEntity::SpeedStateMachine(float dt) {
  using S = ECourseState;
  // One speed stage: climb to `speed`, then hold it for `wait` seconds.
  auto climb = [&](float speed, float wait, S holding) {
    // Only the target is set here. OnFixedStep does the actual climbing, so the stage usually
    // lasts many frames.
    if (CurrentSpeed.x < speed) {
      DesiredSpeed.x = speed;
    } else {
      CurrentSpeed.x = speed;
      EventTimer = wait;
      State = holding;
    }
  };
  auto hold = [&](S next) {
    EventTimer -= dt;
    if (EventTimer <= 0.f) State = next;
  };
  switch (State) {
    case S::none:
      CurrentSpeed.x = DesiredSpeed.x = StartSpeed;
      // Tested from the fastest stage down, so stages the start speed has already reached are
      // skipped. With stage speeds of 5, 8 and 12, a start at 8 goes straight to
      // accelerate_to_fast.
      if (StartSpeed >= FastSpeed)
        State = S::periodical_acceleration;
      else if (StartSpeed >= NormalSpeed)
        State = S::accelerate_to_fast;
      else if (StartSpeed >= SlowSpeed)
        State = S::accelerate_to_normal;
      else
        State = S::accelerate_to_slow;
      break;
    case S::accelerate_to_slow:
      climb(SlowSpeed, WaitInSlow, S::slow);
      break;
    case S::slow:
      hold(S::accelerate_to_normal);
      break;
    case S::accelerate_to_normal:
      climb(NormalSpeed, WaitInNormal, S::normal);
      break;
    case S::normal:
      hold(S::accelerate_to_fast);
      break;
    case S::accelerate_to_fast:
      climb(FastSpeed, WaitInFast, S::fast);
      break;
    case S::fast:
      // Does not use hold, because the timer must be reloaded for the first periodical increase.
      EventTimer -= dt;
      if (EventTimer <= 0.f) {
        EventTimer = NextAccelerationAfter;
        State = S::periodical_acceleration;
      }
      break;
    case S::periodical_acceleration:
      EventTimer -= dt;
      // The target rises by one small increment per interval. On land an interval that ends during
      // a jump adds 0, and the timer starts over all the same.
      if (EventTimer <= 0.f && DesiredSpeed.x < CurrentMaximumSpeed) {
        DesiredSpeed.x += GetAcceleration() * dt;
        EventTimer = NextAccelerationAfter;
      }
      if (DesiredSpeed.x > CurrentMaximumSpeed) CurrentSpeed.x = CurrentMaximumSpeed;
      break;
    case S::object_hit:
      // If easing towards HitSpeed has brought the speed above zero, the creature is thrown back
      // once more and from then on aims for a standstill until the wait is over.
      if (CurrentSpeed.x > 0.f) {
        CurrentSpeed.x = -1.f;
        DesiredSpeed.x = 0.f;
      }
      EventTimer -= dt;
      if (EventTimer <= 0.f) {
        // The ride restarts from its lowest stage whatever stage it had reached before the hit.
        CurrentSpeed.x = DesiredSpeed.x = StartSpeed;
        InvulnerabilityTimer = G::InvulnerabilityExtraDuration_Damage;
        State = S::accelerate_to_slow;
      }
      break;
    case S::headstart:
      // Set anew in each frame, because OnFixedStep keeps pulling the speed towards DesiredSpeed.x
      // in between.
      CurrentSpeed.x = HeadStartSpeed;
      // Ends by distance ridden, not by time. Without a player manager the goal is 0, so it ends
      // at the first check.
      if (CurrentDistance() >= static_cast<float>(CS::PM() ? CS::PM()->HeadStartValue() : 0)) {
        State = S::headstart_over;
        if (CoursePlayerEntity* player = Player()) player->StopBoostEffect();
      }
      break;
    case S::boost:
      CurrentSpeed.x = BoostSpeed;
      // Needed for a boost of 0 seconds: HandlePowerups skips a timer that is not positive and
      // would never end that boost.
      if (BoostTimer <= 0.f) State = S::boost_over;
      break;
    case S::headstart_over:
    case S::boost_over:
      // Waits until OnFixedStep has slowed the creature to the target, which the boost or head
      // start left unchanged. The saved stage then resumes with its remaining time, so a power-up
      // taken with 1.5 s left in slow goes back to slow with 1.5 s.
      if (CurrentSpeed.x <= DesiredSpeed.x) {
        // Read before State is overwritten, since the extra protection depends on which power-up
        // has ended.
        const bool boost = State == S::boost_over;
        State = _PreviousState;
        EventTimer = _PreviousEventTimer;
        _PreviousState = S::none;
        InvulnerabilityTimer =
            boost ? G::InvulnerabilityExtraDuration_Boost : G::InvulnerabilityExtraDuration_Headstart;
        // Does nothing for a boost whose timer ran out, as HandlePowerups has already reported
        // that end.
        ReportSpeedPowerupEnd();
      }
      break;
    case S::game_over:
      break;
  }
}

// ---- jumping, flying, swimming, dashing ----

void CourseEntity::EndDashWhenReached() {
  if (!(DashToDist > 0.f && CurrentDistance() >= DashToDist)) return;
  CoursePlayerEntity* player = Player();
  if (player) player->StopBoostEffect();
  if (_InvulnerabilityDash) {
    engine::Console::Log("Invulerability Dash - Stopping Effect in " +
                         ShortestText(G::InvulnerabilityExtraDuration_Dash) + " seconds");
    _InvulnerabilityDash = false;
    DashToDist = -1.f;
    // The protection outlasts the dash; HandlePowerups sends the vulnerable signal once this timer
    // has run out.
    InvulnerabilityTimer = G::InvulnerabilityExtraDuration_Dash;
  }
}

void CourseEntity::ApplyVerticalRules() {
  CoursePlayerEntity* player = Player();
  if (Gameplay == kLand) {
    if (player && player->IsGrounded()) {
      // While the press is held the jump state stays, so the first frames of a jump, when the
      // creature may still count as grounded, are not taken for a landing.
      if (_JumpState != EJumpState::none && !_MouseButtonDown) {
        _JumpState = EJumpState::none;
        player->SetGeneralFootColliders();
      }
    } else {
      // Leaving the ground without a jump, such as running off an edge, counts as the first jump,
      // so the next press gives a double jump.
      if (_JumpState == EJumpState::none) {
        _JumpState = EJumpState::jump_in_air;
        Anim_State = 2;
      }
      if (CurrentSpeed.y <= -1.f && player) player->SetFrontFootColliders();
    }
    // Once no hold pushes, a pull downwards on top of gravity.
    if (JumpTimer <= 0.f) CurrentSpeed.y -= JumpSpeed * engine::Time::FixedDeltaTime();
  } else if (Gameplay == kAir || Gameplay == kWater) {
    // A fast enough fall ends the stroke: with a JumpSpeed of 10, anything below -5.
    if (_JumpState != EJumpState::none && CurrentSpeed.y < -0.5f * JumpSpeed) _JumpState = EJumpState::none;
  }
}

// Makes at most one transition per call. True asks the caller to run it again in the same frame;
// false means the machine is done until the next one.
bool CourseEntity::JumpStateMachine() {
  using J = EJumpState;
  // On land a hold counts only until the timer drops below zero; in air and water it lasts as long
  // as the press.
  const bool hold = _MouseButtonDown && (JumpTimer >= 0.f || Gameplay != kLand);
  // A new push from the air: no fall speed carried into it.
  auto startAirJump = [&](J holding) {
    JumpTimer = JumpTimerOrig = JumpButtonTimeMax;
    // The body is changed as well as CurrentSpeed, because the next frame reads the vertical speed
    // back from it even if no physics step came between.
    if (engine::Rigidbody2D* rig = PlayerRig()) rig->SetVelocity({rig->Velocity().x, 0.f});
    CurrentSpeed.y = std::max(CurrentSpeed.y, 0.f);
    Anim_State = 0;
    _JumpState = holding;
  };
  auto holding = [&](J inAir) {
    if (hold) {
      ApplyJumpForce();
      return false;
    }
    // If the flag stayed set when the hold time ran out, jump_in_air would take the same press for
    // a double jump at once.
    _MouseButtonDown = false;  // the press is used up
    _JumpState = inAir;
    return true;
  };
  switch (_JumpState) {
    case J::none:
      if (!_MouseButtonDown) return false;
      _JumpState = J::jump;
      return true;
    case J::jump:
      JumpTimer = JumpTimerOrig = JumpButtonTimeMax;
      _JumpState = J::jump_holding;
      return true;
    case J::jump_holding:
      return holding(J::jump_in_air);
    case J::jump_in_air:
      if (!_MouseButtonDown) return false;
      // In air and water the same press passes through none into a fresh jump, so strokes can
      // follow one another without limit.
      _JumpState = Gameplay == kLand ? J::double_jump : J::none;
      return true;
    case J::double_jump:
      startAirJump(J::double_jump_holding);
      return true;
    case J::double_jump_holding:
      return holding(J::double_jump_in_air);
    case J::double_jump_in_air:
      // The third jump exists only while the spring power-up has time left.
      if (!(_MouseButtonDown && SpringTimer > 0.f)) return false;
      _JumpState = J::triple_jump;
      return true;
    case J::triple_jump:
      startAirJump(J::triple_jump_holding);
      Dispatch(G::SIG_START_TRIPLE_JUMP_EFFECT);
      return true;
    case J::triple_jump_holding:
      return holding(J::triple_jump_in_air);
    // The machine itself has no way out of these states; on land ApplyVerticalRules returns to
    // none after touchdown.
    case J::triple_jump_in_air:
    case J::landing:
      return false;
  }
  return false;
}

void CourseEntity::ApplyJumpForce() {
  const bool land = Gameplay == kLand;
  // Refilled at a quarter of the hold time, so a long press keeps pushing in air and water. With
  // 0.4 s the refill comes at 0.1 s.
  if (!land && JumpTimer <= 0.25f * JumpTimerOrig) JumpTimer = JumpButtonTimeMax;
  // No hold time (no course): nothing to push with.
  if (!(JumpTimerOrig > 0.f)) return;
  // The share of hold time left, which shapes the push: (3 - 2t) * t * t gives 1 at t = 1, 0.5 at
  // t = 0.5 and 0 at t = 0, so it fades out smoothly.
  const float t = JumpTimer / JumpTimerOrig;
  // On land a shorter hold time makes each push stronger.
  const float d = land ? JumpTimerOrig : 1.f;
  float f = 1.f;
  if (Gameplay == kLand) f = G::COURSE_FORCE_FACTOR_GAMEPLAY_LAND;
  if (Gameplay == kAir) f = G::COURSE_FORCE_FACTOR_GAMEPLAY_AIR;
  if (Gameplay == kWater) f = G::COURSE_FORCE_FACTOR_GAMEPLAY_WATER;
  CurrentSpeed.y += engine::Time::FixedDeltaTime() * (3.f - 2.f * t) * t * t * JumpSpeed / d * f;
}

void CourseEntity::Dash() {
  // A new dash is refused until the running one has covered its distance. One begun at 100 with a
  // DashDistance of 20 blocks others until 120.
  if (!DashAllowed || DashToDist > CurrentDistance()) return;
  CurrentSpeed.x = DashSpeed;
  DashToDist = CurrentDistance() + DashDistance;
  // Only a dash begun while the arrow power-up has time left protects the creature.
  _InvulnerabilityDash = ArrowTimer > 0.f;
  CoursePlayerEntity* player = Player();
  if (player) player->StartBoostEffect();
  if (_InvulnerabilityDash) {
    engine::Console::Log("Invulerability Dash - Starting Effects");
    if (player) player->StartShaderEffectDash();
    Dispatch(CM::SIG_MARK_INVULNERABLE);
  }
}

void CourseEntity::OnStartJump(engine::Vector3) {
  // A press while paused (or after the end) is not kept for later.
  if (_Paused || State == ECourseState::game_over) return;
  _MouseButtonDown = true;
}
// Nothing to do: the jump machine sees a hold from the flag that stays set between press and
// release.
void CourseEntity::OnHoldJump(engine::Vector3) {}
void CourseEntity::OnEndJump(engine::Vector3) { _MouseButtonDown = false; }
void CourseEntity::OnDash(engine::Vector3) {
  if (State != ECourseState::game_over && !_Paused) Dash();
}

// ---- hits, pause, end ----

void CourseEntity::OnObstacleHit() {
  if (State == ECourseState::game_over) return;
  // Must run before State changes, because it tells from State whether a boost or head start is
  // active.
  EndSpeedPowerupByHit();
  _JumpState = EJumpState::none;
  State = ECourseState::object_hit;
  CurrentSpeed.x = -1.f;
  EventTimer = WaitInHit;
  DesiredSpeed.x = HitSpeed;
  if (CoursePlayerEntity* player = Player()) player->StartShaderEffectDamage();
  // The timer and the signal belong together: HandlePowerups sends the opposite signal when the
  // timer runs out.
  InvulnerabilityTimer = G::INVULNERABILITY_AFTER_OBSTACLE_HIT;
  Dispatch(CM::SIG_MARK_INVULNERABLE);
}

// The creature is invulnerable during a boost or head start, so only a
// platform's side still stops it. Riding on would press it against the wall
// for good (a head start ends only by distance), so the hit ends the
// power-up: its end is reported once and the saved speed state is dropped,
// and the ride starts over from the hit like after any other.
void CourseEntity::EndSpeedPowerupByHit() {
  using S = ECourseState;
  if (State != S::boost && State != S::boost_over && State != S::headstart && State != S::headstart_over) return;
  if (CoursePlayerEntity* player = Player()) player->StopBoostEffect();
  BoostTimer = 0.f;
  // A stage left here would make SavePreviousState skip saving at the next boost or head start,
  // which would then return to an outdated stage.
  _PreviousState = S::none;
  ReportSpeedPowerupEnd();
}

// A boost reports its end when its timer runs out, a head start when the
// speed has come down; whichever comes first for the running one, once. A
// second report would free the spawner while a power-up collected since
// still runs.
void CourseEntity::ReportSpeedPowerupEnd() {
  if (!_SpeedPowerupEndPending) return;
  _SpeedPowerupEndPending = false;
  Dispatch(CM::SIG_POWERUP_HANDLING_FINISHED);
}

void CourseEntity::OnGameOver() {
  if (State == ECourseState::game_over) return;
  // The body is stopped here because OnFixedStep no longer writes a velocity once State is
  // game_over.
  if (engine::Rigidbody2D* rig = PlayerRig()) rig->SetVelocity({0.f, 0.f});
  State = ECourseState::game_over;
  CourseManager* cm = CS::CM();
  if (!cm || !cm->CurrentCourse()) {
    // Nothing was chosen to ride: no score, and no result screen that would
    // credit an earlier ride's keys again.
    engine::Console::Warning("CourseEntity: the ride ended with no course chosen; it is not scored");
    return;
  }
  // The result is handed over before the signal that asks for it to be shown. Distance is rounded
  // down, so 123.9 scores 123 although the label shows 124.
  cm->SetResultAndDeactivateCourse(static_cast<std::int32_t>(std::floor(CurrentDistance())),
                                   static_cast<std::int32_t>(std::floor(CollectedStars)),
                                   static_cast<std::int32_t>(std::floor(CollectedCollectibles)));
  Dispatch(CM::SIG_SHOW_RESULT);
}

void CourseEntity::OnPause() {
  // Only the flag is set; the body's velocity is not touched here.
  if (State != ECourseState::game_over && !_Paused) _Paused = true;
}

void CourseEntity::OnResume() {
  if (!_Paused || State == ECourseState::game_over) return;
  _Paused = false;
  // A press begun before the pause would otherwise go on as a jump after it.
  _MouseButtonDown = false;
}

// ---- pickups and power-ups ----

void CourseEntity::OnCollectStar() {
  // Pickups touched after the end no longer count.
  if (State == ECourseState::game_over) return;
  CollectedStars += 1.f;
  if (engine::Label* label = StarsLabel.Get()) label->SetText(std::to_string(static_cast<std::int64_t>(CollectedStars)));
}

void CourseEntity::OnCollectGem() {
  if (State == ECourseState::game_over) return;
  CollectedGems += 1.f;
  if (engine::Label* label = GemsLabel.Get()) label->SetText(std::to_string(static_cast<std::int64_t>(CollectedGems)));
}

void CourseEntity::OnCollectCollectible() {
  if (State == ECourseState::game_over) return;
  CollectedCollectibles += 1.f;
}

// The caller names the PlayerManager getter to use. Without a manager the result is 0, which
// HandlePowerups treats as a timer that is not running.
float CourseEntity::UpgradeSeconds(std::int32_t (PlayerManager::*value)() const) {
  const PlayerManager* players = CS::PM();
  return players ? static_cast<float>((players->*value)()) : 0.f;
}

void CourseEntity::SavePreviousState() {
  // Keeps the stage from before the first power-up. If a head start taken during a boost saved
  // State again, its end would lead back into the boost.
  if (_PreviousState != ECourseState::none) return;
  _PreviousState = State;
  _PreviousEventTimer = EventTimer;
}

void CourseEntity::OnCollectPowerupBoost() {
  if (State == ECourseState::game_over) return;
  Dispatch(CM::SIG_MARK_INVULNERABLE);
  BoostTimer = UpgradeSeconds(&PlayerManager::BoostValue);
  SavePreviousState();
  _SpeedPowerupEndPending = true;
  State = ECourseState::boost;
  if (CoursePlayerEntity* player = Player()) player->StartShaderEffectBoost();
  // Cancels protection time left from an earlier hit or dash, which would otherwise run out during
  // the boost and mark the creature vulnerable.
  InvulnerabilityTimer = -1.f;
}

void CourseEntity::OnCollectPowerupHeadStart() {
  if (State == ECourseState::game_over) return;
  Dispatch(CM::SIG_MARK_INVULNERABLE);
  SavePreviousState();
  // A head start replaces a running boost: the boost's timer must not end
  // it later, and only the head start's end is reported.
  BoostTimer = 0.f;
  _SpeedPowerupEndPending = true;
  State = ECourseState::headstart;
  if (CoursePlayerEntity* player = Player()) {
    player->StartBoostEffect();
    player->StartShaderEffectHeadstart();
  }
  InvulnerabilityTimer = -1.f;
}

void CourseEntity::OnCollectPowerupArrow() {
  if (State == ECourseState::game_over) return;
  // The time is set, not added, so a second arrow restarts the count.
  ArrowTimer = UpgradeSeconds(&PlayerManager::ArrowValue);
}

void CourseEntity::OnCollectPowerupStarMagnet() {
  if (State == ECourseState::game_over) return;
  StarMagnetTimer = UpgradeSeconds(&PlayerManager::StarMagnetValue);
}

// The gem magnet has no upgrade of its own: it lasts as long as the star
// magnet. It must run out like every timed power-up, or its end would never
// free the spawner for the next one.
void CourseEntity::OnCollectPowerupGemMagnet() {
  if (State == ECourseState::game_over) return;
  GemMagnetTimer = UpgradeSeconds(&PlayerManager::StarMagnetValue);
}

void CourseEntity::OnCollectPowerupSpring() {
  if (State == ECourseState::game_over) return;
  SpringTimer = UpgradeSeconds(&PlayerManager::SpringValue);
}

void CourseEntity::OnCollectPowerupLive() {
  if (State == ECourseState::game_over) return;
  // There is no time to run down, so the end is reported at once.
  Dispatch(CM::SIG_POWERUP_HANDLING_FINISHED);
}

void CourseEntity::HandlePowerups(float dt) {
  // Only the first running timer counts; the others wait their turn.
  for (float* timer : {&ArrowTimer, &BoostTimer, &GemMagnetTimer, &StarMagnetTimer, &SpringTimer}) {
    // With 3 s of arrow and 5 s of spring, the spring stays at 5 until the arrow is used up and so
    // remains available for 8 s in all.
    if (*timer <= 0.f) continue;
    *timer -= dt;
    if (*timer <= 0.f) {
      // Pointers are compared, not values, to tell which timer ran out. A boost needs more than
      // the signal: its effect stops and State moves on to boost_over, which the speed machine
      // handles in the next frame.
      if (timer == &BoostTimer) {
        if (CoursePlayerEntity* player = Player()) player->StopBoostEffect();
        State = ECourseState::boost_over;
        ReportSpeedPowerupEnd();
      } else {
        Dispatch(CM::SIG_POWERUP_HANDLING_FINISHED);
      }
    }
    break;
  }
  // Counts alongside the power-up timers rather than waiting its turn. Values of 0 or less mean
  // nothing is pending, so the vulnerable signal goes out once per protection.
  if (InvulnerabilityTimer > 0.f) {
    InvulnerabilityTimer -= dt;
    if (InvulnerabilityTimer <= 0.f) {
      if (CoursePlayerEntity* player = Player()) player->StopShaderEffects();
      Dispatch(CM::SIG_MARK_VULNERABLE);
    }
  }
}
