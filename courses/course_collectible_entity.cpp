/*
 * Runs one pickup of a ride, from waiting to being taken. Each physics step tries the magnet pull
 * first and lets the pickup bob only when no pull applies; each frame spins it or, once it is
 * taken, waits for its effect to end. A touch sends the signal that fits the object's tag and
 * plays the clip, while the course manager's signals reach the pickup only while it is enabled.
 * _Dead and _Pause stop the pull, the spin and the touches, but not the bob.
 */
#include "courses/course_collectible_entity.h"

#include <cmath>
#include <string>

#include "courses/course.h"
#include "courses/course_entity.h"
#include "courses/course_manager.h"
#include "courses/course_player_entity.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/signal_subscriptions.h"
#include "presentation/audio/sound_manager.h"

namespace {
using CM = CourseManager;
// How far a hovering pickup first rises above its start.
constexpr float kHoverRise = 0.25f;
// Closer than this in the plane, the pull has no direction.
constexpr float kMagnetDeadZone = 0.00001f;
// Free beside "Ground" (8) and the portrait layer (9).
constexpr int kPickupLayer = 10;
}  // namespace

// Claims the layer only if it has no name yet, then looks it up by name, so a second call changes
// nothing. If the number already has another name and no layer is called LAYER, it leaves the
// collision table alone.
void CourseCollectibleEntity::SetUpPickupLayer() {
  if (engine::LayerMask::LayerToName(kPickupLayer).empty())
    engine::LayerMask::SetLayerName(kPickupLayer, std::string(LAYER));
  const int pickup = engine::LayerMask::NameToLayer(LAYER);
  if (pickup < 0) return;
  // Passing false for the creature's layer also switches that pair back on if it was ignored
  // before. The loop covers the pickup layer itself, so pickups do not touch each other.
  for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer)
    engine::Physics2D::IgnoreLayerCollision(pickup, layer, layer != CREATURE_LAYER);
}

bool CourseCollectibleEntity::IsStar() const { return GetGameObject()->CompareTag(TAG_STAR); }
bool CourseCollectibleEntity::IsCollectible() const { return GetGameObject()->CompareTag(TAG_COLLECTIBLE); }
bool CourseCollectibleEntity::IsGem() const { return GetGameObject()->CompareTag(TAG_GEM); }
bool CourseCollectibleEntity::IsPowerupBoost() const { return GetGameObject()->CompareTag(TAG_POWERUP_BOOST); }
bool CourseCollectibleEntity::IsPowerupArrow() const { return GetGameObject()->CompareTag(TAG_POWERUP_ARROW); }
bool CourseCollectibleEntity::IsPowerupGemMagnet() const {
  return GetGameObject()->CompareTag(TAG_POWERUP_GEM_MAGNET);
}
bool CourseCollectibleEntity::IsPowerupStarMagnet() const {
  return GetGameObject()->CompareTag(TAG_POWERUP_STAR_MAGNET);
}
bool CourseCollectibleEntity::IsPowerupHeadStart() const {
  return GetGameObject()->CompareTag(TAG_POWERUP_HEAD_START);
}
bool CourseCollectibleEntity::IsPowerupLives() const { return GetGameObject()->CompareTag(TAG_POWERUP_LIVES); }
bool CourseCollectibleEntity::IsPowerupSpring() const { return GetGameObject()->CompareTag(TAG_POWERUP_SPRING); }

engine::Rigidbody2D* CourseCollectibleEntity::Rigidbody() const { return _Rigidbody.Get(); }

// Searches by tag only while the handle is empty and keeps what it finds. As long as no such
// object exists the result is null and the next call searches again, so callers must test it.
CourseEntity* CourseCollectibleEntity::CE() {
  if (!_CE.Get())
    if (engine::GameObject* o = engine::GameObject::FindWithTag(CourseEntity::TAG)) _CE = o->GetComponent<CourseEntity>();
  return _CE.Get();
}

CoursePlayerEntity* CourseCollectibleEntity::CPE() {
  if (!_CPE.Get())
    if (engine::GameObject* o = engine::GameObject::FindWithTag("Player")) _CPE = o->GetComponent<CoursePlayerEntity>();
  return _CPE.Get();
}

void CourseCollectibleEntity::Dispatch(std::string_view signal) const {
  if (auto* signals = CS::NSSvc()) signals->Dispatch(signal);
}

void CourseCollectibleEntity::OnCreated() {
  _Rigidbody = GetComponent<engine::Rigidbody2D>();
  if (Hover) {
    _OriginalY = GetTransform().LocalPosition().y;
    if (engine::Rigidbody2D* rig = _Rigidbody.Get()) {
      rig->SetBodyType(engine::RigidbodyType2D::Dynamic);
      // The force that just balances the weight: mass 2 under a gravity of -9.81 gives 19.62.
      // Hovering applies it doubled, which needs the dynamic body set above.
      _UpForce = rig->Mass() * std::abs(engine::Physics2D::Gravity().y);
    }
  }
  // A random delay in seconds that Spin counts down first, so pickups created together do not turn
  // in step.
  if (Rotate) _TimeDiff = engine::Rand().Value();
}

void CourseCollectibleEntity::SubscribeSignals(bool attach) {
  using E = CourseCollectibleEntity;
  // Attaching and detaching use this one table, so a new entry is removed again as surely as it is
  // added.
  static constexpr SignalSubscription<E> kSignals[] = {
      {CM::SIG_PAUSE_RIDING, &E::OnPause},
      {CM::SIG_RESUME_RIDING, &E::OnResume},
      {CM::SIG_RIDING_ABORTED, &E::OnEnd},
      {CM::SIG_RIDING_FINISHED, &E::OnEnd},
  };
  SetSignalSubscriptions(this, kSignals, attach);
}

void CourseCollectibleEntity::OnEnabled() { SubscribeSignals(true); }

void CourseCollectibleEntity::OnDisabled() { SubscribeSignals(false); }

void CourseCollectibleEntity::OnFixedStep() {
  // A pull sets the velocity itself; the hover force must not be added on top in the same step.
  if (PullByMagnet()) return;
  // A kinematic body keeps the velocity a pull gave it: once the pull stops
  // (a pause, the end, the magnet over) the pickup must stand where it is.
  if (engine::Rigidbody2D* rig = _Rigidbody.Get())
    if (rig->BodyType() == engine::RigidbodyType2D::Kinematic) rig->SetVelocity({0.f, 0.f});
  // OnCreated made hovering bodies dynamic, so the stop above, meant for kinematic ones, does not
  // freeze the bob.
  Hovering();
}

// Returns true only if it has set the velocity in this step; every failed condition returns false,
// which tells OnFixedStep to stop or hover the pickup. Stars and gems each obey their own timer,
// and other pickups are not pulled.
bool CourseCollectibleEntity::PullByMagnet() {
  const bool star = IsStar();
  if (!star && !IsGem()) return false;
  if (_Dead || _Pause) return false;
  CourseEntity* ce = CE();
  if (!ce || (star ? ce->StarMagnetTimer : ce->GemMagnetTimer) <= 0.f) return false;
  CoursePlayerEntity* cpe = CPE();
  engine::Rigidbody2D* rig = _Rigidbody.Get();
  if (!cpe || !rig) return false;
  const engine::Vector3 to = cpe->GetTransform().Position() - GetTransform().Position();
  // The range counts depth as well, though the pull acts only in the plane. A pickup exactly at
  // the range is still pulled.
  if (std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z) > ce->MagnetRange) return false;
  const std::shared_ptr<Course> course = CS::CM() ? CS::CM()->CurrentCourse() : nullptr;
  if (!course) return false;
  const float planar = std::sqrt(to.x * to.x + to.y * to.y);
  const engine::Vector2 d = planar > kMagnetDeadZone ? engine::Vector2{to.x / planar, to.y / planar} : engine::Vector2{};
  // For an offset of (3, 4) the direction is (0.6, 0.8); with MaximumSpeed 10 the velocity becomes
  // (12, 16), a speed of 20. It is set anew each step, so the pickup follows a moving creature.
  rig->SetVelocity(d * (2.f * course->MaximumSpeed));
  return true;
}

void CourseCollectibleEntity::Hovering() {
  // Goes on while paused and after the end: the bob is scenery.
  engine::Rigidbody2D* rig = _Rigidbody.Get();
  if (!Hover || !rig) return;
  const float y = GetTransform().LocalPosition().y;
  // While _Direction is set the push lasts until the pickup is 0.25 above its start. Once cleared,
  // the push comes only below the start height and gravity does the rest.
  if (y < _OriginalY || _Direction) {
    // Twice the weight: it rises with the acceleration of gravity.
    rig->AddRelativeForce({0.f, 2.f * _UpForce});
    if (y >= _OriginalY + kHoverRise) _Direction = false;
  }
}

void CourseCollectibleEntity::OnUpdate() {
  if (_Dead || _Pause) return;
  if (_Collected) {
    // Once the effect is over its holder goes away; without an effect the
    // taken pickup stays, invisible.
    engine::ParticleSystem* effect = ParticleSystemOnCollect.Get();
    if (effect && !effect->IsAlive()) {
      engine::GameObject* holder = GetGameObject()->Parent();
      (holder ? holder : GetGameObject())->SetActive(false);
    }
    return;
  }
  if (Rotate) Spin(engine::Time::DeltaTime());
}

void CourseCollectibleEntity::Spin(float dt) {
  if (_TimeDiff > 0.f) {
    _TimeDiff -= dt;
    return;
  }
  engine::Transform& t = GetTransform();
  engine::Quaternion q = engine::Quaternion::Euler(t.LocalEulerAngles());
  // The step goes onto the quaternion's y component, not onto an angle: a frame of 0.02 seconds
  // adds 0.04. At 1 it jumps to -1, which keeps it within the range of a unit quaternion.
  q.y += 2.f * dt;
  if (q.y >= 1.f) q.y = -1.f;
  t.SetLocalEulerAngles(q.EulerAngles());
}

void CourseCollectibleEntity::OnTriggerEnter2D(const engine::Collision2D&) {
  if (_Dead || _Pause) return;
  if (IsStar() || IsGem()) {
    Dispatch(IsStar() ? CM::SIG_COLLECT_STAR : CM::SIG_COLLECT_GEM);
    PlayParticles();
    Vanish();
    PlayClip();
  } else if (IsCollectible()) {
    PlayParticles();
    Vanish();
    // Sent after the pickup is hidden and its collider is off, whereas stars and gems send their
    // signal before that.
    Dispatch(CM::SIG_COLLECT_COLLECTIBLE);
    PlayClip();
  } else {
    // Power-ups stay: their flight ends them.
    std::string_view signal;
    if (IsPowerupBoost())
      signal = CM::SIG_COLLECT_POWERUP_BOOST;
    else if (IsPowerupArrow())
      signal = CM::SIG_COLLECT_POWERUP_ARROW;
    else if (IsPowerupGemMagnet())
      signal = CM::SIG_COLLECT_POWERUP_GEM_MAGNET;
    else if (IsPowerupStarMagnet())
      signal = CM::SIG_COLLECT_POWERUP_STAR_MAGNET;
    else if (IsPowerupHeadStart())
      signal = CM::SIG_COLLECT_POWERUP_HEAD_START;
    else if (IsPowerupLives())
      signal = CM::SIG_COLLECT_POWERUP_LIVE;
    else if (IsPowerupSpring())
      signal = CM::SIG_COLLECT_POWERUP_SPRING;
    // An object with none of the known tags sends nothing, yet its clip still plays.
    if (!signal.empty()) Dispatch(signal);
    PlayClip();
  }
}

// Hides the pickup instead of deactivating its object, because OnUpdate must keep running to see
// when the effect is over.
void CourseCollectibleEntity::Vanish() {
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(false);
  // This prevents a second touch: OnTriggerEnter2D does not test _Collected.
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  _Collected = true;
}

void CourseCollectibleEntity::PlayParticles() const {
  if (engine::ParticleSystem* effect = ParticleSystemOnCollect.Get()) effect->Play();
}

void CourseCollectibleEntity::PlayClip() const {
  if (SoundManager* sound = CS::SM()) sound->PlayInterface(ClipOnCollect, true);
}
