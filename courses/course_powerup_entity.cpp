/*
 * Spawns flying pickups from a timer, a handle to the flying object and a block flag. OnUpdate
 * counts the timer up and calls either Roll, which may launch an object and set the flag, or Fly,
 * which moves it. Leaving on the left clears handle and flag; collecting clears just the handle,
 * and the flag waits for the signal that the effect is over. A rest is a timer set below zero.
 */
#include "courses/course_powerup_entity.h"

#include <algorithm>
#include <string>

#include "courses/course.h"
#include "courses/course_entity.h"
#include "courses/course_manager.h"
#include "courses/powerup_config.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/signal_subscriptions.h"
#include "game_state/player_manager.h"

namespace {
using CM = CourseManager;

// Indexed by Kind, so the order has to match that enum.
constexpr const char* kKindNames[] = {"arrow", "boost", "gem magnet", "star magnet", "spring", "lives", "head start"};
}  // namespace

// The slope is 0 at both ends, so the wave in Fly turns softly. Example: 0.25 gives 0.15625 and
// 0.5 gives 0.5.
float CoursePowerupEntity::EaseBezier(float t) { return t * t * (3.f - 2.f * t); }

void CoursePowerupEntity::OnCreated() {
  // Has to come before MakeThresholds, which rewrites the weights in place.
  TakeCourseValues();
  if (engine::GameObject* arrow = PowerupArrow.Get()) {
    // Serves as the start position for each flight and, negated, as the left limit: a start at 12
    // ends the flight below -12.
    _OffsetX = arrow->GetTransform().LocalPosition().x;
  } else {
    // All kinds start from the same place, so any of them tells where.
    for (std::size_t k = 0; k < KindCount; ++k)
      if (engine::GameObject* o = ObjectOf(static_cast<Kind>(k)).Get()) {
        _OffsetX = o->GetTransform().LocalPosition().x;
        break;
      }
  }
  MakeThresholds();
}

// If the manager, the course or its config is missing, the scene values stay.
void CoursePowerupEntity::TakeCourseValues() {
  CourseManager* courses = CS::CM();
  if (!courses) return;
  const std::shared_ptr<Course> course = courses->CurrentCourse();
  if (!course || !course->PowerupCfg) return;
  const PowerupConfig& cfg = *course->PowerupCfg;
  GapInSecondsBetweenPowerups = cfg.GapInSecondsBetweenPowerups;
  MinSpeed = cfg.MinSpeed;
  MaxSpeed = cfg.MaxSpeed;
  MinAmplitude = cfg.MinAmplitude;
  MaxAmplitude = cfg.MaxAmplitude;
  ProbabilityPowerup = cfg.ProbabilityPowerup;
  ProbabilityArrow = cfg.ProbabilityArrow;
  ProbabilityBoost = cfg.ProbabilityBoost;
  ProbabilityGemMagnet = cfg.ProbabilityGemMagnet;
  ProbabilityStarMagnet = cfg.ProbabilityStarMagnet;
  ProbabilitySpring = cfg.ProbabilitySpring;
  ProbabilityLives = cfg.ProbabilityLives;
  MaxDistanceForHeadstart = cfg.MaxDistanceTravelledForHeadstart;
}

// Turns the weights into running sums in the same fields, so it must run once per set of weights,
// and each line needs the threshold above it. Example: weights 0, 1, 1, 1, 1, 1 sum to 5 and
// become 0, 0.2, 0.4, 0.6, 0.8, 1.
void CoursePowerupEntity::MakeThresholds() {
  const float a = ProbabilityArrow + ProbabilityBoost + ProbabilityGemMagnet + ProbabilityStarMagnet +
                  ProbabilitySpring + ProbabilityLives;
  if (a != 0.f) {
    ProbabilityArrow = ProbabilityArrow / a;
    ProbabilityBoost = ProbabilityArrow + ProbabilityBoost / a;
    ProbabilityGemMagnet = ProbabilityBoost + ProbabilityGemMagnet / a;
    ProbabilityStarMagnet = ProbabilityGemMagnet + ProbabilityStarMagnet / a;
    ProbabilitySpring = ProbabilityStarMagnet + ProbabilitySpring / a;
    ProbabilityLives = ProbabilitySpring + ProbabilityLives / a;
    return;
  }
  // Every roll then falls through to the extra heart (a roll of exactly 0
  // meets the arrow's threshold 0): worth a word, it is rarely meant.
  ProbabilityArrow = ProbabilityBoost = ProbabilityGemMagnet = ProbabilityStarMagnet = ProbabilitySpring =
      ProbabilityLives = 0.f;
  engine::Console::Warning(MSG_NO_KIND_WEIGHT);
}

void CoursePowerupEntity::SubscribeSignals(bool attach) {
  using E = CoursePowerupEntity;
  // One table serves both attaching and detaching, so the two cannot drift apart.
  static constexpr SignalSubscription<E> kSignals[] = {
      {CM::SIG_COLLECT_POWERUP_BOOST, &E::OnCollectPowerup},
      {CM::SIG_COLLECT_POWERUP_ARROW, &E::OnCollectPowerup},
      {CM::SIG_COLLECT_POWERUP_GEM_MAGNET, &E::OnCollectPowerup},
      {CM::SIG_COLLECT_POWERUP_STAR_MAGNET, &E::OnCollectPowerup},
      {CM::SIG_COLLECT_POWERUP_SPRING, &E::OnCollectPowerup},
      {CM::SIG_COLLECT_POWERUP_LIVE, &E::OnCollectPowerup},
      {CM::SIG_COLLECT_POWERUP_HEAD_START, &E::OnCollectPowerup},
      {CM::SIG_RIDING_FINISHED, &E::OnRideOver},
      {CM::SIG_RIDING_ABORTED, &E::OnRideOver},
      {CM::SIG_PAUSE_RIDING, &E::OnPauseRiding},
      {CM::SIG_RESUME_RIDING, &E::OnResumeRiding},
      {CM::SIG_POWERUP_HANDLING_FINISHED, &E::OnPowerupHandlingFinished},
  };
  SetSignalSubscriptions(this, kSignals, attach);
}

void CoursePowerupEntity::OnEnabled() { SubscribeSignals(true); }

void CoursePowerupEntity::OnDisabled() { SubscribeSignals(false); }

void CoursePowerupEntity::OnUpdate() {
  if (_Dead || _Pause) return;
  const float dt = engine::Time::DeltaTime();
  // Also counts during a flight or an effect, when no roll can happen. After a rest of 8 the timer
  // climbs from -8 to 1, so the next roll comes about nine seconds later.
  _TickerTimer += dt;
  engine::GameObject* flying = _Powerup.Get();
  if (_TickerTimer >= 1.f && !flying && !_PowerupStillBeingUsed) {
    Roll();
  } else if (flying) {
    Fly(*flying, dt);
  }
}

void CoursePowerupEntity::Roll() {
  _TickerTimer = 0.f;
  // Values are drawn in a fixed order: launch, kind, direction, speed, amplitude. A ValueSource
  // has to supply them that way; a failed launch uses one, a missing object two.
  if (Value() > ProbabilityPowerup) return;
  const Kind kind = ChooseKind(Value());
  engine::GameObject* powerup = ObjectOf(kind).Get();
  if (!powerup) {
    // Nothing to fly: the roll is lost and the next one comes a second
    // later, as after a roll that launches nothing.
    if (!_MissingReported[kind]) {
      _MissingReported[kind] = true;
      engine::Console::Warning(std::string(MSG_MISSING_POWERUP) + kKindNames[kind]);
    }
    return;
  }
  _Powerup = powerup;
  powerup->SetActive(true);
  // True starts at the bottom of the wave and rises, false starts at the top and sinks.
  _Direction = Value() <= 0.5f;
  _CurrentSpeed = Between(MinSpeed, MaxSpeed);
  _CurrentAmplitude = Between(MinAmplitude, MaxAmplitude);
  _AmplitudeTimer = 0.f;
  // Set at launch rather than on collecting, so the block is already in place when the pickup is
  // taken.
  _PowerupStillBeingUsed = true;
}

CoursePowerupEntity::Kind CoursePowerupEntity::ChooseKind(float r2) {
  if (HeadStartOffered()) return HeadStart;
  const float thresholds[] = {ProbabilityArrow, ProbabilityBoost, ProbabilityGemMagnet, ProbabilityStarMagnet,
                              ProbabilitySpring};
  // The first threshold not below the roll wins: with 0, 0.2, 0.4, 0.6 and 0.8, a roll of 0.5
  // gives the star magnet. Lives is the fallback, so rounding in the last sum does no harm.
  for (std::size_t k = 0; k < std::size(thresholds); ++k)
    if (thresholds[k] >= r2) return static_cast<Kind>(k);
  return Lives;
}

bool CoursePowerupEntity::HeadStartOffered() {
  const PlayerManager* players = CS::PM();
  if (!players || players->HeadStartValue() <= 0) return false;
  // Without a ride controller the distance is unknown: no head start.
  const CourseEntity* controller = Controller();
  return controller && controller->CurrentDistance() <= MaxDistanceForHeadstart;
}

void CoursePowerupEntity::Fly(engine::GameObject& powerup, float dt) {
  _AmplitudeTimer += dt;
  // Capped so that each half wave ends exactly at its peak or trough. The height uses the old
  // direction for this frame; the flip takes effect on the next one, from the same height.
  const float t = std::min(_AmplitudeTimer, 1.f);
  const float b = _Direction ? t : 1.f - t;
  if (t >= 1.f) {
    _AmplitudeTimer = 0.f;
    _Direction = !_Direction;
  }
  engine::Transform& transform = powerup.GetTransform();
  engine::Vector3 position = transform.LocalPosition();
  position.x -= _CurrentSpeed * dt;
  // Maps the eased 0 to 1 onto -amplitude to +amplitude: with 1.5, b = 0.25 gives about -1.03 and
  // b = 0.5 gives 0.
  position.y = 2.f * _CurrentAmplitude * EaseBezier(b) - _CurrentAmplitude;
  transform.SetLocalPosition(position);
  if (position.x < -_OffsetX) {
    // A missed pickup has no effect to wait for, so the block is lifted here.
    _PowerupStillBeingUsed = false;
    RemovePowerup();
  }
}

// Leaves the block flag to its callers. With nothing flying it returns early and the timer keeps
// its value.
void CoursePowerupEntity::RemovePowerup() {
  engine::GameObject* powerup = _Powerup.Get();
  if (!powerup) return;
  powerup->SetActive(false);
  powerup->GetTransform().SetLocalPosition({_OffsetX, 0.f, 0.f});
  _Powerup.Reset();
  _TickerTimer = -static_cast<float>(GapInSecondsBetweenPowerups);
}

void CoursePowerupEntity::OnRemovePowerupEntity() {
  _PowerupStillBeingUsed = false;
  RemovePowerup();
}

void CoursePowerupEntity::OnCollectPowerup() { RemovePowerup(); }

void CoursePowerupEntity::OnRideOver() {
  RemovePowerup();
  _Dead = true;
}

// OnUpdate then returns before adding time, so flight and rest go on from where they stood.
void CoursePowerupEntity::OnPauseRiding() { _Pause = true; }

void CoursePowerupEntity::OnResumeRiding() { _Pause = false; }

void CoursePowerupEntity::OnPowerupHandlingFinished() {
  _PowerupStillBeingUsed = false;
  // Restarts the rest that began on collecting, so it counts from the end of the effect.
  _TickerTimer = -static_cast<float>(GapInSecondsBetweenPowerups);
}

engine::Handle<engine::GameObject>& CoursePowerupEntity::ObjectOf(Kind kind) {
  switch (kind) {
    case Arrow: return PowerupArrow;
    case Boost: return PowerupBoost;
    case GemMagnet: return PowerupGemMagnet;
    case StarMagnet: return PowerupStarMagnet;
    case Spring: return PowerupSpring;
    case Lives: return PowerupLives;
    // Both leave the switch for the final return, so a reference comes back for each value of the
    // enum.
    case HeadStart:
    case KindCount: break;
  }
  return PowerupHeadStart;
}

float CoursePowerupEntity::Value() { return ValueSource ? ValueSource() : engine::Rand().Value(); }

float CoursePowerupEntity::Between(float min, float max) {
  if (!ValueSource) return engine::Rand().Range(min, max);
  // Clamping keeps a given source inside the range: 0.25 between 2 and 4 gives 2.5.
  return min + (max - min) * std::clamp(ValueSource(), 0.f, 1.f);
}

// Searches again on each call as long as the handle is empty, so a controller that appears later
// is still found.
CourseEntity* CoursePowerupEntity::Controller() {
  if (!_CE.Get())
    if (engine::GameObject* o = engine::GameObject::FindWithTag(CourseEntity::TAG))
      _CE = o->GetComponent<CourseEntity>();
  return _CE.Get();
}
