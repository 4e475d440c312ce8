#pragma once
#include <cstdint>
#include <vector>

#include "creatures/i_ride_body.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

class CourseHeartsEntity;
class ICreatureEffectTarget;

// The riding creature's body (tag "Player", with a 2D rigid body): whether
// it stands on ground, what its contacts with the track mean (by the other
// object's tag: "Ground", "Ceiling", "Obstacle", "PlatformObstacle",
// "TopBottomObstacle"), the invulnerability flag, the dust, sparkle and boost
// effects and the colour pulse on the creature. The ride controller moves it
// by its velocity; a pause freezes it, the end of the ride for good.
class CoursePlayerEntity : public engine::Behaviour, public engine::CollisionHandler2D, public IRideBody {
 public:
  // ---- Scene values ----
  engine::Handle<CourseHeartsEntity> HeartsEntity;
  // Custom simulation space of the dust effect.
  engine::Handle<engine::GameObject> DustParticlesParent;
  float GroundCheckRayDepth = 1.f;
  // While grounded, a check without ground keeps the creature grounded when
  // its vertical speed lies between these bounds (short gaps).
  float NegativeSpeedInAir = -1.f;
  float PositiveSpeedInAir = 1.f;

  // True while obstacles cannot hurt the creature.
  bool Invulnerable = false;
  // Rebuilt each time the behaviour is enabled.
  std::vector<engine::Handle<engine::Collider2D>> FootColliders;
  std::vector<engine::Handle<engine::Collider2D>> FrontFootColliders;

  bool IsGrounded() const { return _IsGrounded; }
  engine::Rigidbody2D* Rigidbody() const { return _rig.Get(); }
  bool IsDead() const { return _Dead; }
  bool IsPaused() const { return _Paused; }
  bool ShaderEffectsRunning() const { return _RunShaderEffects; }

  // Makes FootColliders the set the ground check uses: enables them and
  // disables the front-foot colliders (nothing when already in use).
  void SetGeneralFootColliders();
  // The general set stays in use: the front-foot set has no defined use.
  void SetFrontFootColliders();
  void StartShaderEffectBoost();
  void StartShaderEffectDamage();
  void StartShaderEffectHeadstart();
  void StartShaderEffectDash();
  void StopShaderEffects();
  void StartBoostEffect();
  void StopBoostEffect();

  // The ground check of one frame (rays down against the "Ground" layer from
  // the corners of the lowest active foot collider); updates the dust.
  bool GroundCheck();

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  void OnPause();
  void OnResume();
  void OnEnd();
  void OnMarkInvulnerable() { Invulnerable = true; }
  void OnMarkVulnerable() { Invulnerable = false; }
  void StartShaderEffect(engine::Color color);
  // Stops the three effects, noting which were playing.
  void StopEffectsNoting();
  ICreatureEffectTarget* CAE() const;
  static engine::ParticleSystem* FindEffect(const char* tag);
  void Dispatch(std::string_view signal) const;

  engine::Handle<engine::Rigidbody2D> _rig;
  // Which list the ground check uses; none before the first enable.
  const std::vector<engine::Handle<engine::Collider2D>>* _ActiveFootColliders = nullptr;
  std::int32_t _JumpFrames = -1;
  bool _IsGrounded = true;
  bool _Dead = false;
  bool _Paused = false;
  engine::Vector3 _PauseSpeed;
  engine::Handle<engine::ParticleSystem> _Sparkle;
  engine::Handle<engine::ParticleSystem> _Dust;
  engine::Handle<engine::ParticleSystem> _Boost;
  // The creature renderer, a behaviour implementing ICreatureEffectTarget.
  engine::Handle<engine::Behaviour> _CAE;
  bool _RunShaderEffects = false;
  float _ShaderEffectValue = 0.f;
  // (The system's names start with two underscores, which C++ reserves.)
  bool _DustPlayed = false;
  bool _SparklePlayed = false;
  bool _BoostPlayed = false;
  bool _ReportedNoFoot = false;
};
