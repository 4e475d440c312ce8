#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "courses/e_course_state.h"
#include "courses/course_track.h"
#include "courses/e_jump_state.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/label.h"
#include "game_state/statistics.h"

class CoursePlayerEntity;
class PlayerManager;
class TouchClick;
namespace engine {
class Rigidbody2D;
}

// Runs one ride in the ride scene (tag "MainController", with a TouchClick
// taking taps anywhere on the play area). It takes its tuning from the
// course chosen in CourseManager, steers the creature's speed through its
// speed states in each frame and hands it to the body in each physics step,
// turns taps into jumps, flaps, strokes and dashes, counts the distance and
// the pickups, runs the power-up and invulnerability timers, and at the end
// scores the ride and asks for the result screen.
//
// The frame step and the physics step stand still while the ride is paused
// and after it has ended.
class CourseEntity : public engine::Behaviour {
 public:
  static constexpr const char* TAG = "MainController";

  // ---- Scene references ----
  engine::Handle<engine::GameObject> BackgroundContainer;
  engine::Handle<engine::GameObject> Parallax03Container;
  engine::Handle<engine::GameObject> Parallax02Container;
  engine::Handle<engine::GameObject> Parallax01Container;
  engine::Handle<engine::GameObject> Parallax00Container;
  // The creature's object, with the CoursePlayerEntity and its rigid body.
  engine::Handle<engine::GameObject> PlayerContainer;
  engine::Handle<engine::GameObject> ParallaxContainer;
  engine::Handle<engine::Label> DistanceLabel;
  engine::Handle<engine::Label> StarsLabel;
  engine::Handle<engine::Label> GemsLabel;
  // Switched on once the ride beats the record.
  std::vector<engine::Handle<engine::GameObject>> ActivateOnNewRecord;
  // The three creature bodies; only the course kind's one stays active.
  engine::Handle<engine::GameObject> PlayerLand;
  engine::Handle<engine::GameObject> PlayerWater;
  engine::Handle<engine::GameObject> PlayerAir;
  engine::Handle<engine::AudioSource> MoveSource;
  // Follows the creature: its x always, its height only while grounded.
  engine::Handle<engine::GameObject> PlayerPos;

  // ---- Tunables (scene values) ----
  float DestroyXCoordinate = -50.f;
  std::int32_t PrefillWithHowManySections = 5;
  float Anim_Speed_Limit_Falling = -3.f;
  float Anim_Speed_Limit_GoToHover = 3.f;
  float Anim_Speed_Limit_Rising = 3.f;
  std::int32_t Anim_State = 0;
  // Distance a dash lasts; a scene value, never the course's.
  float DashDistance = 0.f;

  // ---- Course settings (copied from the current course at set-up) ----
  std::int32_t Gameplay = 0;
  std::int32_t CourseID = 0;
  std::string BackgroundPrefab;
  std::vector<std::string> Parallax03Prefabs;
  float Parallax03Speed = 0.f;
  std::vector<std::string> Parallax02Prefabs;
  float Parallax02Speed = 0.f;
  std::vector<std::string> Parallax01Prefabs;
  float Parallax01Speed = 0.f;
  std::string Parallax01StartingPrefab;
  std::vector<std::string> Parallax00Prefabs;
  float Parallax00Speed = 0.f;
  float StartSpeed = 3.f;
  float SlowSpeed = 0.f;
  float WaitInSlow = 0.f;
  float NormalSpeed = 0.f;
  float WaitInNormal = 0.f;
  float FastSpeed = 0.f;
  float WaitInFast = 0.f;
  float NextAccelerationAfter = 0.f;
  float MaximumSpeed = 0.f;
  float MaxSpeedMultiplicationInterval = 1000.f;
  float MaxSpeedMultiplicator = 1.1f;
  float Acceleration = 0.f;
  float HitSpeed = 0.f;
  float WaitInHit = 0.f;
  float JumpSpeed = 0.f;
  float JumpButtonTimeMax = 0.f;
  float DashSpeed = 0.f;
  float BoostSpeed = 0.f;
  float HeadStartSpeed = 0.f;
  float AR4x3CamSize = 8.f;
  float AR21x9CamSize = 5.f;
  float AR4x3CamYOffset = 3.f;
  float AR21x9CamYOffset = 0.5f;
  float BackgroundYOffset = 2.11f;
  float DistanceFactor = 0.1f;
  float MagnetRange = 15.f;
  bool DashAllowed = true;
  std::string CurrentAmbient;
  std::string CurrentMusic;

  // ---- Ride state ----
  float CurrentMaximumSpeed = 0.f;
  engine::Vector2 CurrentSpeed;
  engine::Vector2 DesiredSpeed;
  float CollectedCollectibles = 0.f;
  float CollectedStars = 0.f;
  float CollectedGems = 0.f;
  float BoostTimer = 0.f;
  float ArrowTimer = 0.f;
  float SpringTimer = 0.f;
  float StarMagnetTimer = 0.f;
  float GemMagnetTimer = 0.f;
  // -1 while a boost or head start runs.
  float InvulnerabilityTimer = 0.f;
  ECourseState State = ECourseState::none;
  float EventTimer = 0.f;
  float JumpTimer = 0.f;
  float JumpTimerOrig = 0.f;
  // Distance where the running dash ends; -1 after an invulnerable dash.
  float DashToDist = 0.f;

  // ---- Properties for the other ride behaviours ----
  CoursePlayerEntity* Player() const;
  engine::Rigidbody2D* PlayerRig() const;
  float CurrentDistance() const { return _PlayerStatistics->CurrentCourseDistance; }
  void SetCurrentDistance(float distance) { _PlayerStatistics->CurrentCourseDistance = distance; }
  float OldRecord() const { return _PlayerStatistics->CurrentCourseRecord; }
  void SetOldRecord(float record) { _PlayerStatistics->CurrentCourseRecord = record; }
  bool Paused() const { return _Paused; }
  EJumpState JumpState() const { return _JumpState; }
  bool MouseButtonDown() const { return _MouseButtonDown; }
  ECourseState PreviousState() const { return _PreviousState; }
  // Whether set-up found a current course to ride.
  bool HasCourse() const { return _HasCourse; }
  // The track's sections, parallax layers, shift back and camera.
  CourseTrack& Track() { return _Track; }

  // What the player's upgrade gives a timed power-up, in seconds (0
  // without a player); the HUD's indicator times its icon by it too.
  static float UpgradeSeconds(std::int32_t (PlayerManager::*value)() const);

  // ---- Input (attached to the object's TouchClick while enabled) ----
  void OnStartJump(engine::Vector3 position);
  void OnHoldJump(engine::Vector3 position);
  void OnEndJump(engine::Vector3 position);
  void OnDash(engine::Vector3 position);

  // One jump transition; true when the state changed.
  bool JumpStateMachine();
  void ApplyJumpForce();
  void Dash();
  // One step of the speed state machine over `dt` seconds.
  void SpeedStateMachine(float dt);
  // Counts the power-up and invulnerability timers down by `dt`.
  void HandlePowerups(float dt);
  // The acceleration the speed may rise with now: the course's on air and
  // water courses; on land only on the ground outside a jump.
  float GetAcceleration() const;

  // ---- Signal handlers ----
  void OnGameOver();
  void OnPause();
  void OnResume();
  void OnObstacleHit();
  void OnCollectStar();
  void OnCollectGem();
  void OnCollectCollectible();
  void OnCollectPowerupBoost();
  void OnCollectPowerupHeadStart();
  void OnCollectPowerupArrow();
  void OnCollectPowerupStarMagnet();
  void OnCollectPowerupGemMagnet();
  void OnCollectPowerupSpring();
  void OnCollectPowerupLive();
  // The wing-beat sound at the wing-beat event of the creature's animation;
  // heard on air courses only.
  void OnPlayFlap();

  // ---- Animation signals and movement sounds (every frame, also while
  // paused and after the end) ----
  void HandleAnimations();
  void HandleAnimationsGameplayLand();
  void HandleAnimationsGameplayAir();
  void HandleAnimationsGameplayWater();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;
  void OnFixedStep() override;

 private:
  void SetCourseFromConfiguration();
  void SubscribeSignals(bool attach);
  void ApplyVerticalRules();
  void EndDashWhenReached();
  void ShowDistance();
  void SavePreviousState();
  void EndSpeedPowerupByHit();
  void ReportSpeedPowerupEnd();
  void Dispatch(std::string_view signal) const;
  // Vertical speed of the body, 0 when there is none or it is not finite.
  float BodyVerticalSpeed() const;
  void LoadMoveClips();
  // After the end of the ride: the creature stands idle and the movement
  // sound stays off. True when the ride has ended.
  bool IdleAfterTheEnd();
  bool HitRiseOrFall(bool loop);
  // Sends a speed table row's signal and plays its sound.
  template <class Row>
  void PlayRow(const Row& row, bool loop);
  // Puts `clip` on MoveSource unless a jump or landing sound or the clip
  // itself is playing. (The system's name starts with two underscores,
  // which C++ reserves.)
  void _PlayMove(const std::shared_ptr<engine::AudioClip>& clip, bool loop);

  std::shared_ptr<Statistics> _PlayerStatistics;
  ECourseState _PreviousState = ECourseState::none;
  float _PreviousEventTimer = 0.f;
  bool _InvulnerabilityDash = false;
  // A boost or head start runs whose end has not been reported yet.
  bool _SpeedPowerupEndPending = false;
  bool _Paused = false;
  // The movement clips of the course; none where it names no clip.
  std::shared_ptr<engine::AudioClip> _AC_MoveVerySlow;
  std::shared_ptr<engine::AudioClip> _AC_MoveSlow;
  std::shared_ptr<engine::AudioClip> _AC_MoveFast;
  std::shared_ptr<engine::AudioClip> _AC_MoveVeryFast;
  std::shared_ptr<engine::AudioClip> _AC_MoveHit;
  std::shared_ptr<engine::AudioClip> _AC_MoveDash;
  std::shared_ptr<engine::AudioClip> _AC_MoveBost;
  std::shared_ptr<engine::AudioClip> _AC_MoveHeadstart;
  std::shared_ptr<engine::AudioClip> _AC_JumpStart;
  std::shared_ptr<engine::AudioClip> _AC_JumpLand;
  bool _MouseButtonDown = false;
  EJumpState _JumpState = EJumpState::none;
  bool _HasCourse = false;
  // The distance last shown, so the label is translated only on a change.
  std::int64_t _ShownDistance = -1;
  engine::Handle<TouchClick> _TouchClick;
  CourseTrack _Track{*this};
  engine::Event<engine::Vector3>::Id _DownId = 0, _HoldId = 0, _UpId = 0, _DoubleClickId = 0;
};
