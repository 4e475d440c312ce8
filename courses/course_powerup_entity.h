#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/object.h"

class CourseEntity;

// Launches the ride's flying power-ups, one at a time. Once per second it
// rolls whether one is launched; if so it picks the kind (the head start
// early in the ride when the player owns that upgrade, otherwise by the
// course's weights) and flies it from the right to the left of its
// container in an eased up-and-down wave, one half wave per second, until
// it has passed as far left of the container's origin as it started right
// of it. While one flies, and after one was collected until the ride
// controller reports the end of its effect, nothing further is launched;
// then a rest of GapInSecondsBetweenPowerups seconds follows.
//
// The flying objects are pickups (CourseCollectibleEntity) tagged with the
// power-up kinds; collecting one sends its signal, on which the controller
// starts the effect. A pause freezes the spawner; the end of the ride
// removes the flying power-up and stops it for good.
class CoursePowerupEntity : public engine::Behaviour {
 public:
  // ---- Scene references: one flying pickup per kind, inactive while not
  // flying, all starting from the same local position ----
  engine::Handle<engine::GameObject> PowerupArrow;
  engine::Handle<engine::GameObject> PowerupBoost;
  engine::Handle<engine::GameObject> PowerupGemMagnet;
  engine::Handle<engine::GameObject> PowerupStarMagnet;
  engine::Handle<engine::GameObject> PowerupSpring;
  engine::Handle<engine::GameObject> PowerupLives;
  engine::Handle<engine::GameObject> PowerupHeadStart;

  // ---- Tuning (scene values, replaced by the current course's PowerupCfg
  // at creation) ----
  std::int32_t GapInSecondsBetweenPowerups = 8;
  // Horizontal speed of a flight, units per second.
  float MinSpeed = 2.f;
  float MaxSpeed = 4.f;
  float MinAmplitude = 0.5f;
  float MaxAmplitude = 1.5f;
  // Chance per one-second roll that a power-up is launched.
  float ProbabilityPowerup = 0.3f;
  // Kind weights; cumulative thresholds (0 to 1) after creation.
  float ProbabilityArrow = 0.f;
  float ProbabilityBoost = 1.f;
  float ProbabilityGemMagnet = 1.f;
  float ProbabilityStarMagnet = 1.f;
  float ProbabilitySpring = 1.f;
  float ProbabilityLives = 1.f;
  // Up to this ride distance a launched power-up is the head start, when
  // the player owns that upgrade.
  float MaxDistanceForHeadstart = 50.f;

  // Uniform values in [0, 1] for the rolls; the engine's random numbers when
  // empty. Tests give fixed ones.
  std::function<float()> ValueSource;

  // Eases t in [0, 1] at both ends: t² × (3 - 2t).
  static float EaseBezier(float t);
  // Unblocks the spawner and removes the flying power-up (for scene events).
  void OnRemovePowerupEntity();

  // ---- Signal handlers ----
  // Any of the seven power-up collect signals: the flying one goes, the
  // spawner stays blocked until the effect has ended.
  void OnCollectPowerup();
  // "riding.finished" or "ridin.aborted".
  void OnRideOver();
  void OnPauseRiding();
  void OnResumeRiding();
  // "riding.poweruphandling.finished": the effect is over; rest, then roll.
  void OnPowerupHandlingFinished();

  // ---- Read by tests ----
  float TickerTimer() const { return _TickerTimer; }
  // The flying power-up, or none.
  engine::GameObject* Powerup() const { return _Powerup.Get(); }
  float OffsetX() const { return _OffsetX; }
  bool Direction() const { return _Direction; }
  float CurrentAmplitude() const { return _CurrentAmplitude; }
  float CurrentSpeed() const { return _CurrentSpeed; }
  bool PowerupStillBeingUsed() const { return _PowerupStillBeingUsed; }
  bool Dead() const { return _Dead; }
  bool Pause() const { return _Pause; }

  static constexpr std::string_view MSG_NO_KIND_WEIGHT =
      "CoursePowerupEntity: no power-up kind has a weight above 0, every power-up will be the extra heart";
  static constexpr std::string_view MSG_MISSING_POWERUP =
      "CoursePowerupEntity: no flying object is set for the power-up kind ";

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  void SubscribeSignals(bool attach);
  // The kinds in the order of the cumulative thresholds, then the head start.
  enum Kind : std::size_t { Arrow, Boost, GemMagnet, StarMagnet, Spring, Lives, HeadStart, KindCount };

  void TakeCourseValues();
  void MakeThresholds();
  void Roll();
  Kind ChooseKind(float r2);
  bool HeadStartOffered();
  void Fly(engine::GameObject& powerup, float dt);
  void RemovePowerup();
  engine::Handle<engine::GameObject>& ObjectOf(Kind kind);
  float Value();
  float Between(float min, float max);
  CourseEntity* Controller();

  float _TickerTimer = 0.f;
  engine::Handle<engine::GameObject> _Powerup;
  float _OffsetX = 0.f;
  bool _Direction = true;
  float _AmplitudeTimer = 0.f;
  float _CurrentAmplitude = 0.f;
  float _CurrentSpeed = 0.f;
  bool _PowerupStillBeingUsed = false;
  bool _Dead = false;
  bool _Pause = false;

  // The ride controller, found on first use by its tag.
  engine::Handle<CourseEntity> _CE;
  // Kinds already reported without a flying object: each is logged once.
  std::array<bool, KindCount> _MissingReported{};
};
