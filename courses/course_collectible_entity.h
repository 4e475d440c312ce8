#pragma once
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/physics/collision_2d.h"

class CourseEntity;
class CoursePlayerEntity;
namespace engine {
class AudioClip;
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

// Anything the creature picks up on the track: stars, gems, the course
// collectible and the seven power-ups; the kind is the object's tag. The
// object has a 2D rigid body, a 2D trigger collider and usually a sprite
// renderer; its physics layer must let only the creature reach the trigger,
// since any entering collider takes the pickup.
//
// On contact it sends the kind's ride signal, plays its sound (and effect)
// and, for stars, gems and the collectible, vanishes. While a magnet power-up
// runs, stars or gems in range fly to the creature. A hovering pickup has a
// dynamic body that is pushed up by twice its weight, so it bobs around its
// start height instead of falling; a rotating one spins about its y axis.
// Frozen (no spin, contacts or magnet) while the ride is paused and for good
// after its end; the hover goes on.
class CourseCollectibleEntity : public engine::Behaviour, public engine::TriggerHandler2D {
 public:
  // ---- Template values ----
  std::shared_ptr<engine::AudioClip> ClipOnCollect;
  // May be missing.
  engine::Handle<engine::ParticleSystem> ParticleSystemOnCollect;
  bool Hover = false;
  bool Rotate = false;

  // The physics layer of every pickup, and the creature's layer, the only
  // one that reaches it.
  static constexpr std::string_view LAYER = "Pickup";
  static constexpr int CREATURE_LAYER = 0;
  // Names the pickup layer and makes it meet only the creature's layer (not
  // the ground, obstacles or other pickups). The layer matrix belongs to the
  // running engine, so the ride scene calls this whenever it is built.
  static void SetUpPickupLayer();

  // ---- Kinds (plain tag comparisons) ----
  static constexpr std::string_view TAG_STAR = "Star";
  static constexpr std::string_view TAG_GEM = "Gem";
  static constexpr std::string_view TAG_COLLECTIBLE = "Collectible";
  static constexpr std::string_view TAG_POWERUP_BOOST = "Powerup_Boost";
  static constexpr std::string_view TAG_POWERUP_ARROW = "Powerup_Arrow";
  static constexpr std::string_view TAG_POWERUP_GEM_MAGNET = "Powerup_GemMagnet";
  static constexpr std::string_view TAG_POWERUP_STAR_MAGNET = "Powerup_StarMagnet";
  static constexpr std::string_view TAG_POWERUP_HEAD_START = "Powerup_HeadStart";
  static constexpr std::string_view TAG_POWERUP_LIVES = "Powerup_Lives";
  static constexpr std::string_view TAG_POWERUP_SPRING = "Powerup_Spring";
  bool IsStar() const;
  bool IsCollectible() const;
  bool IsGem() const;
  bool IsPowerupBoost() const;
  bool IsPowerupArrow() const;
  bool IsPowerupGemMagnet() const;
  bool IsPowerupStarMagnet() const;
  bool IsPowerupHeadStart() const;
  bool IsPowerupLives() const;
  bool IsPowerupSpring() const;

  // The object's body, taken at creation.
  engine::Rigidbody2D* Rigidbody() const;
  bool IsDead() const { return _Dead; }
  bool IsPaused() const { return _Pause; }
  bool IsCollected() const { return _Collected; }
  float OriginalY() const { return _OriginalY; }
  bool Direction() const { return _Direction; }
  float UpForce() const { return _UpForce; }
  float TimeDiff() const { return _TimeDiff; }

  void OnTriggerEnter2D(const engine::Collision2D& collision) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;
  void OnFixedStep() override;

 private:
  // Found on first use by their tags and kept.
  CourseEntity* CE();
  CoursePlayerEntity* CPE();
  // True when the magnet pulled the pickup in this step.
  bool PullByMagnet();
  void Hovering();
  void Spin(float dt);
  void Vanish();
  void PlayClip() const;
  void PlayParticles() const;
  void Dispatch(std::string_view signal) const;
  void OnPause() { _Pause = true; }
  void OnResume() { _Pause = false; }
  void OnEnd() { _Dead = true; }
  void SubscribeSignals(bool attach);

  // (The system's names start with two underscores, which C++ reserves.)
  engine::Handle<CourseEntity> _CE;
  engine::Handle<CoursePlayerEntity> _CPE;
  engine::Handle<engine::Rigidbody2D> _Rigidbody;
  float _OriginalY = 0.f;
  bool _Direction = true;
  float _UpForce = 0.f;
  float _TimeDiff = 0.f;
  bool _Dead = false;
  bool _Pause = false;
  bool _Collected = false;
};
