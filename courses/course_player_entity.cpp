/*
 * Tracks whether the riding creature stands on ground and turns its contacts into ride signals.
 * OnEnabled looks up the foot colliders, effects and renderer; OnUpdate then refreshes the
 * grounded flag through GroundCheck, which also drives the dust, and advances the colour pulse.
 * Contacts come in separately through OnCollisionEnter2D, which writes the same flag and
 * dispatches the heart and stop signals. Pause, resume and end change the body type and set flags
 * that gate the rest: a paused or dead creature skips the per-frame work, and a dead one also
 * ignores contacts, pauses and resumes.
 */
#include "courses/course_player_entity.h"

#include <cmath>
#include <numbers>
#include <string>

#include "courses/course_hearts_entity.h"
#include "courses/course_manager.h"
#include "creatures/i_creature_effect_target.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/physics_2d.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_int_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"

namespace {
using G = GlobalDefinitions;
using CM = CourseManager;

// The contacts' tags.
constexpr std::string_view kTagGround = "Ground";
constexpr std::string_view kTagCeiling = "Ceiling";
constexpr std::string_view kTagObstacle = "Obstacle";
constexpr std::string_view kTagPlatformObstacle = "PlatformObstacle";
constexpr std::string_view kTagTopBottomObstacle = "TopBottomObstacle";
constexpr const char* kTagFootCollider = "FootCollider";
constexpr const char* kTagFrontFootCollider = "FrontFootCollider";
constexpr const char* kTagSparkle = "Sparkle";
constexpr const char* kTagDust = "Dust";
constexpr const char* kTagBoost = "Boost";
// The same word serves as tag and as layer: contacts compare the tag, the ground rays filter by
// the layer, so ground needs both to be noticed both ways.
constexpr std::string_view kGroundLayer = "Ground";
// Counted in updates. The counter starts at -1, so the first airborne check comes on the sixth
// airborne update and later ones on every fifth. Landing by contact does not reset it: left at 3,
// it lets the next jump be checked on its second update.
constexpr int kFramesBetweenAirChecks = 5;

// Takes one collider per tagged object and skips objects that have none.
std::vector<engine::Handle<engine::Collider2D>> TaggedColliders(const char* tag) {
  std::vector<engine::Handle<engine::Collider2D>> colliders;
  for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag))
    if (auto* collider = o->GetComponent<engine::Collider2D>()) colliders.emplace_back(collider);
  return colliders;
}

void SetCollidersEnabled(const std::vector<engine::Handle<engine::Collider2D>>& colliders, bool enabled) {
  for (const auto& c : colliders)
    if (engine::Collider2D* collider = c.Get()) collider->SetEnabled(enabled);
}
}  // namespace

void CoursePlayerEntity::Dispatch(std::string_view signal) const {
  if (auto* signals = CS::NSSvc()) signals->Dispatch(signal);
}

void CoursePlayerEntity::OnCreated() {
  _rig = GetComponent<engine::Rigidbody2D>();
  // Without a hearts entity nothing is set and nothing is logged; the warning covers just the
  // missing player manager.
  if (CourseHeartsEntity* hearts = HeartsEntity.Get()) {
    if (PlayerManager* pm = CS::PM())
      hearts->SetHearts(pm->StartingLivesValue());
    else
      engine::Console::Warning("CoursePlayerEntity: no player manager; the hearts stay as the scene set them");
  }
}

void CoursePlayerEntity::OnEnabled() {
  if (auto* signals = CS::NSSvc()) {
    signals->RegisterCallback(CM::SIG_RIDING_FINISHED, Callback::Bind(this, &CoursePlayerEntity::OnEnd));
    signals->RegisterCallback(CM::SIG_RIDING_ABORTED, Callback::Bind(this, &CoursePlayerEntity::OnEnd));
    signals->RegisterCallback(CM::SIG_PAUSE_RIDING, Callback::Bind(this, &CoursePlayerEntity::OnPause));
    signals->RegisterCallback(CM::SIG_RESUME_RIDING, Callback::Bind(this, &CoursePlayerEntity::OnResume));
    signals->RegisterCallback(CM::SIG_MARK_INVULNERABLE, Callback::Bind(this, &CoursePlayerEntity::OnMarkInvulnerable));
    signals->RegisterCallback(CM::SIG_MARK_VULNERABLE, Callback::Bind(this, &CoursePlayerEntity::OnMarkVulnerable));
  }
  FootColliders = TaggedColliders(kTagFootCollider);
  FrontFootColliders = TaggedColliders(kTagFrontFootCollider);
  _Dust = FindEffect(kTagDust);
  // The parent matters just for an effect set to custom space; in another space the effect keeps
  // its own settings.
  if (engine::ParticleSystem* dust = _Dust.Get())
    if (dust->Main().simulationSpace == engine::ParticleSystemSimulationSpace::Custom)
      dust->Main().customSimulationSpace = DustParticlesParent;
  _Sparkle = FindEffect(kTagSparkle);
  _Boost = FindEffect(kTagBoost);
  SetGeneralFootColliders();
  _CAE.Reset();
  // Behaviours are fetched and tested by a cast to the interface; the first match wins. It is held
  // as a plain behaviour handle, which CAE casts back on each use.
  for (engine::Behaviour* b : GetGameObject()->GetComponentsInChildren<engine::Behaviour>())
    if (dynamic_cast<ICreatureEffectTarget*>(b)) {
      _CAE = b;
      break;
    }
  _RunShaderEffects = false;
  _ShaderEffectValue = 0.f;
  if (ICreatureEffectTarget* cae = CAE()) cae->SetEffectValue(0.f);
}

// Binds the same object and methods as OnEnabled, so the two lists have to be changed together.
void CoursePlayerEntity::OnDisabled() {
  if (auto* signals = CS::NSSvc()) {
    signals->UnregisterCallback(CM::SIG_RIDING_FINISHED, Callback::Bind(this, &CoursePlayerEntity::OnEnd));
    signals->UnregisterCallback(CM::SIG_RIDING_ABORTED, Callback::Bind(this, &CoursePlayerEntity::OnEnd));
    signals->UnregisterCallback(CM::SIG_PAUSE_RIDING, Callback::Bind(this, &CoursePlayerEntity::OnPause));
    signals->UnregisterCallback(CM::SIG_RESUME_RIDING, Callback::Bind(this, &CoursePlayerEntity::OnResume));
    signals->UnregisterCallback(CM::SIG_MARK_INVULNERABLE,
                                Callback::Bind(this, &CoursePlayerEntity::OnMarkInvulnerable));
    signals->UnregisterCallback(CM::SIG_MARK_VULNERABLE, Callback::Bind(this, &CoursePlayerEntity::OnMarkVulnerable));
  }
}

engine::ParticleSystem* CoursePlayerEntity::FindEffect(const char* tag) {
  engine::GameObject* o = engine::GameObject::FindWithTag(tag);
  return o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
}

// Null when the handle is empty, since casting a null pointer gives null; callers test for it.
ICreatureEffectTarget* CoursePlayerEntity::CAE() const { return dynamic_cast<ICreatureEffectTarget*>(_CAE.Get()); }

void CoursePlayerEntity::SetGeneralFootColliders() {
  if (_ActiveFootColliders == &FootColliders) return;
  _ActiveFootColliders = &FootColliders;
  SetCollidersEnabled(FootColliders, true);
  SetCollidersEnabled(FrontFootColliders, false);
}

void CoursePlayerEntity::SetFrontFootColliders() {}

void CoursePlayerEntity::OnUpdate() {
  // A pause ends the pulse instead of holding it: the effect value returns to 0, and OnResume does
  // not start it again.
  if (_Dead || _Paused) {
    if (_RunShaderEffects) StopShaderEffects();
    return;
  }
  // On ground the check runs on each update, so running off an edge shows early. In the air it
  // runs at intervals, and a landing in between is caught by the contact.
  if (_IsGrounded) {
    _IsGrounded = GroundCheck();
  } else if (++_JumpFrames == kFramesBetweenAirChecks) {
    _JumpFrames = 0;
    _IsGrounded = GroundCheck();
  }
  if (_RunShaderEffects) {
    _ShaderEffectValue += engine::Time::DeltaTime();
    // A wave from 0 to 1 and back that starts at 0. The constant multiplies the time, so it acts
    // as pulses per second: at 2, the value would peak at 0.25 s and be back at 0 at 0.5 s.
    const float value =
        (1.f - std::cos(2.f * std::numbers::pi_v<float> * G::InvulnerabilityPeriod * _ShaderEffectValue)) / 2.f;
    if (ICreatureEffectTarget* cae = CAE()) cae->SetEffectValue(value);
  }
}

// Returns the new state and leaves storing it to OnUpdate. Without a ray hit the state can stay
// true but not become true, so an airborne creature needs a hit here or a ground contact to land.
bool CoursePlayerEntity::GroundCheck() {
  const bool wasGrounded = _IsGrounded;
  engine::Collider2D* reference = nullptr;
  float lowest = 0.f;
  if (_ActiveFootColliders)
    for (const auto& c : *_ActiveFootColliders) {
      engine::Collider2D* collider = c.Get();
      if (!collider) continue;
      // Heights are compared in local space, which ranks the feet properly as long as they share a
      // parent. At equal heights the earlier one in the list stays the reference.
      const float y = collider->GetTransform().LocalPosition().y;
      if (!reference || y < lowest) {
        reference = collider;
        lowest = y;
      }
    }
  bool grounded = wasGrounded;
  if (!reference) {
    // The scene lacks its foot colliders: the flag stays as the contacts set it.
    if (!_ReportedNoFoot) engine::Console::Error("CoursePlayerEntity: no active collider tagged FootCollider");
    _ReportedNoFoot = true;
  } else {
    const engine::Vector3 p = reference->GetTransform().Position();
    const engine::Vector2 e = reference->GetBounds().extents;
    const std::uint32_t mask = engine::LayerMask::GetMask({kGroundLayer});
    bool hit = false;
    // The ray length is the same from all four corners, so the upper pair reaches less far down:
    // with half-height 0.2 and depth 1, the lower rays end 1.2 below the centre and the upper ones
    // 0.8.
    for (const engine::Vector2 corner : {engine::Vector2{p.x + e.x, p.y + e.y}, engine::Vector2{p.x + e.x, p.y - e.y},
                                         engine::Vector2{p.x - e.x, p.y + e.y}, engine::Vector2{p.x - e.x, p.y - e.y}})
      if (engine::Physics2D::Raycast(corner, {0.f, -1.f}, GroundCheckRayDepth, mask)) {
        hit = true;
        break;
      }
    if (hit) {
      grounded = true;
    } else {
      const float vy = _rig ? _rig->Velocity().y : 0.f;
      // Example with the bounds -1 and 1: a grounded creature moving at -0.4 stays grounded, one
      // falling at -3 becomes airborne. Without a rigid body the speed counts as 0.
      grounded = wasGrounded && NegativeSpeedInAir <= vy && vy <= PositiveSpeedInAir;
    }
  }
  if (engine::ParticleSystem* dust = _Dust.Get()) {
    // Goes by the state before this check, so the dust follows a change at the next check; after
    // take-off that is the next airborne check, not the next update.
    if (wasGrounded && !dust->IsPlaying()) dust->Play();
    if (!wasGrounded && dust->IsPlaying()) dust->Stop();
    static const std::string kSpeedKey(CM::SICM_CURRENT_SPEED);
    // The cache holds the speed in thousandths: 4000 gives s = 4, hence a drift of -4, a rate of 8
    // and a size factor of 1. Without the cache s is 0 and so is the emission rate.
    const float s = CS::SICM() ? static_cast<float>(CS::SICM()->Get(kSpeedKey)) / 1000.f : 0.f;
    dust->VelocityOverLifetime().x = -s;
    dust->Emission().rateOverTime = 2.f * s;
    dust->Main().startSizeMultiplier = 0.25f * s;
  }
  return grounded;
}

void CoursePlayerEntity::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (_Dead || !collision.gameObject) return;
  const engine::GameObject& other = *collision.gameObject;
  if (other.CompareTag(kTagPlatformObstacle)) {
    engine::Console::Error("Stopping");
    Dispatch(CM::SIG_STOP_MOVEMENT);
  } else if (other.CompareTag(kTagGround)) {
    _IsGrounded = true;
  } else if (other.CompareTag(kTagObstacle)) {
    if (Invulnerable) {
      // Either side of the contact may hold the tagged collider, so both are tried. If neither
      // does, the obstacle stays enabled, yet the contact still costs no heart.
      engine::Collider2D* tagged = nullptr;
      if (collision.otherCollider && collision.otherCollider->GetGameObject()->CompareTag(kTagObstacle))
        tagged = collision.otherCollider;
      else if (collision.collider && collision.collider->GetGameObject()->CompareTag(kTagObstacle))
        tagged = collision.collider;
      if (!tagged) return;
      tagged->SetEnabled(false);
      engine::Physics2D::IgnoreCollision(collision.collider, collision.otherCollider);
      return;
    }
    // Switched off before the signals go out, so this collider cannot take another heart through a
    // new contact.
    if (auto* obstacle = other.GetComponent<engine::Collider2D>()) obstacle->SetEnabled(false);
    Dispatch(CM::SIG_DECREASE_HEART);
    Dispatch(CM::SIG_STOP_MOVEMENT);
  } else if (other.CompareTag(kTagTopBottomObstacle)) {
    // Costs a heart without stopping the movement, and the collider stays enabled.
    Dispatch(CM::SIG_DECREASE_HEART);
  } else if (other.CompareTag(kTagCeiling)) {
    _IsGrounded = false;
  }
}

// Starting during a running pulse changes its colour and begins again from 0. The timer runs even
// when there is no renderer to show it.
void CoursePlayerEntity::StartShaderEffect(engine::Color color) {
  if (ICreatureEffectTarget* cae = CAE()) {
    cae->SetEffectColor(color);
    cae->SetEffectValue(0.f);
  }
  _ShaderEffectValue = 0.f;
  _RunShaderEffects = true;
}

void CoursePlayerEntity::StartShaderEffectBoost() { StartShaderEffect(G::InvulnerabilityColor_Boost); }
void CoursePlayerEntity::StartShaderEffectDamage() { StartShaderEffect(G::InvulnerabilityColor_Damage); }
void CoursePlayerEntity::StartShaderEffectHeadstart() { StartShaderEffect(G::InvulnerabilityColor_Headstart); }
void CoursePlayerEntity::StartShaderEffectDash() { StartShaderEffect(G::InvulnerabilityColor_Dash); }

void CoursePlayerEntity::StopShaderEffects() {
  _RunShaderEffects = false;
  if (ICreatureEffectTarget* cae = CAE()) cae->SetEffectValue(0.f);
  _ShaderEffectValue = 0.f;
}

void CoursePlayerEntity::StartBoostEffect() {
  if (engine::ParticleSystem* boost = _Boost.Get())
    if (!boost->IsPlaying()) boost->Play();
}

void CoursePlayerEntity::StopBoostEffect() {
  if (engine::ParticleSystem* boost = _Boost.Get()) boost->Stop();
}

// Each call overwrites all three notes, and an effect that is already stopped is noted as not
// playing. The replay in OnResume therefore relies on one pause per resume.
void CoursePlayerEntity::StopEffectsNoting() {
  auto note = [](engine::Handle<engine::ParticleSystem>& effect, bool& played) {
    engine::ParticleSystem* system = effect.Get();
    played = system && system->IsPlaying();
    if (played) system->Stop();
  };
  note(_Dust, _DustPlayed);
  note(_Sparkle, _SparklePlayed);
  note(_Boost, _BoostPlayed);
}

void CoursePlayerEntity::OnPause() {
  // The end is for good: a late pause or resume must not wake the body.
  if (_Dead) return;
  StopEffectsNoting();
  if (engine::Rigidbody2D* rig = _rig.Get()) {
    // Read before the body turns static, because a static body does not carry on moving. OnResume
    // goes the other way round: dynamic first, then the velocity, so a creature paused at (3, -2)
    // goes on at (3, -2).
    const engine::Vector2 v = rig->Velocity();
    _PauseSpeed = {v.x, v.y, 0.f};
    rig->SetBodyType(engine::RigidbodyType2D::Static);
  }
  _Paused = true;
}

void CoursePlayerEntity::OnResume() {
  if (_Dead) return;
  auto replay = [](engine::Handle<engine::ParticleSystem>& effect, bool played) {
    engine::ParticleSystem* system = effect.Get();
    if (played && system && !system->IsPlaying()) system->Play();
  };
  replay(_Dust, _DustPlayed);
  replay(_Sparkle, _SparklePlayed);
  replay(_Boost, _BoostPlayed);
  if (engine::Rigidbody2D* rig = _rig.Get()) {
    rig->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rig->SetVelocity({_PauseSpeed.x, _PauseSpeed.y});
  }
  _Paused = false;
}

// The notes taken here are not replayed, as OnResume returns early once _Dead is set. The next
// update still ends a running pulse.
void CoursePlayerEntity::OnEnd() {
  StopEffectsNoting();
  if (engine::Rigidbody2D* rig = _rig.Get()) rig->SetBodyType(engine::RigidbodyType2D::Static);
  _Dead = true;
}
