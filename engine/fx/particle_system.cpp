/*
 * Simulates particle systems on the CPU and keeps the list of existing ones that the render hook
 * reads. Play, Stop and Emit change the state flags, while Step, run from OnUpdate, ages and moves
 * the particles, then splits the frame time at cycle ends and hands each piece to EmitInterval.
 * That turns time into a particle count, and Spawn creates the particles. Positions are stored in
 * the simulation space, so Spawn and WorldPosition must agree on the transform, which both get
 * from SpaceTransform.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/fx/particle_render_hook.h"
#include "engine/core/random.h"

namespace engine {

namespace {
// Held inside a function so that it exists as soon as the first constructor needs it. Appending
// and erasing both keep creation order, on which drawing order relies.
std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
// Shortest cycle stepped: keeps a zero duration from looping forever.
constexpr float kMinDuration = 0.001f;
// Cycles one step may run through (a huge frame time with a short loop).
constexpr int kMaxCyclesPerStep = 1000;
// Rounding slack, so 8 steps of 1/8 s at 1 per 1/8 s give 8 particles, not 7.
constexpr double kEmissionSlack = 1e-4;

float Draw(const ParticleRange& range) {
  return range.min == range.max ? range.min : Rand().Range(range.min, range.max);
}

Vector3 RotateZ(Vector3 v, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

ParticleSystem::ParticleSystem() {
  ParticleRenderHook::Install();
  Registry().push_back(this);
}

ParticleSystem::~ParticleSystem() { std::erase(Registry(), this); }

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

const Transform* ParticleSystem::SpaceTransform() const {
  switch (_main.simulationSpace) {
    case ParticleSystemSimulationSpace::Local:
      return &GetTransform();
    case ParticleSystemSimulationSpace::World:
      return nullptr;
    case ParticleSystemSimulationSpace::Custom:
      if (GameObject* space = _main.customSimulationSpace.Get()) return &space->GetTransform();
      // WorldPosition comes through here for each particle drawn, so without this flag the warning
      // would flood the console.
      if (!_reportedMissingSpace) {
        _reportedMissingSpace = true;
        Console::Warning("ParticleSystem on '" + GetGameObject()->Name() +
                         "': no custom simulation space, simulating in world space");
      }
      return nullptr;
  }
  return nullptr;
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
  const Transform* space = SpaceTransform();
  return space ? space->TransformPoint(particle.position) : particle.position;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return GetGameObject()->GetComponentsInChildren<ParticleSystem>();
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) {
    if (!system->IsActiveAndEnabled()) continue;
    // Only a new start resets the clock and the carried fraction. Particles still alive from an
    // earlier run are kept.
    if (!system->_emitting) {
      system->_time = 0.f;
      system->_emissionDebt = 0;
      system->_emitting = true;
    }
    system->_playing = true;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->_emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system->_particles.clear();
    // With particles left the system goes on playing, and Step clears the flag once the last one
    // has died.
    if (system->_particles.empty()) system->_playing = false;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->_particles.clear();
    // Without emission nothing is left to play, so the system stops here and does not wait for the
    // next Step.
    if (!system->_emitting) system->_playing = false;
  }
}

void ParticleSystem::Emit(int count) {
  if (!IsActiveAndEnabled() || count <= 0) return;
  Spawn(count);
  // Spawn may create nothing when maxParticles is reached, and then a stopped system must stay
  // stopped.
  if (!_particles.empty()) _playing = true;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  auto alive = [](const ParticleSystem& s) { return s._emitting || !s._particles.empty(); };
  if (!withChildren) return alive(*this);
  const auto family = GetGameObject()->GetComponentsInChildren<ParticleSystem>();
  return alive(*this) || std::any_of(family.begin(), family.end(), [&](const ParticleSystem* s) { return alive(*s); });
}

void ParticleSystem::OnEnabled() {
  // Without children, because playOnAwake is a setting of each system and one system's choice
  // should not start the others.
  if (_main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisabled() {
  _playing = false;
  _emitting = false;
  _time = 0.f;
  _emissionDebt = 0;
  _particles.clear();
}

void ParticleSystem::OnUpdate() { Step(engine::Time::DeltaTime()); }

void ParticleSystem::Step(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative times.
  if (!(dt > 0.f)) return;

  // Ageing and moving come before emission, so particles born in this step stay at their spawn
  // point with age 0 until the next one.
  std::erase_if(_particles, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  const Vector3 drift{_velocityOverLifetime.x, _velocityOverLifetime.y, _velocityOverLifetime.z};
  for (Particle& p : _particles) p.position = p.position + (p.velocity + drift) * dt;

  const float duration = std::max(_main.duration, kMinDuration);
  float remaining = dt;
  // Splits the step at cycle ends. With a looping duration of 1, _time 0.75 and dt 0.5, the first
  // pass emits for [0.75, 1) and the second for [0, 0.25), leaving _time at 0.25. Time still left
  // after kMaxCyclesPerStep passes is dropped.
  for (int cycle = 0; _emitting && remaining > 0.f && cycle < kMaxCyclesPerStep; ++cycle) {
    const float room = duration - _time;
    const bool reachesEnd = remaining >= room;
    const float span = reachesEnd ? room : remaining;
    // The last piece ends at duration itself and not at a rounded sum, so a burst just before the
    // end is not lost.
    EmitInterval(_time, reachesEnd ? duration : _time + span);
    remaining -= span;
    if (!reachesEnd) {
      _time += span;
    } else if (_main.loop) {
      _time = 0.f;
    } else {
      _time = duration;
      _emitting = false;
    }
  }
  if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::EmitInterval(float from, float to) {
  // While emission is off the cycle clock still runs, but no fraction builds up and bursts in that
  // time are skipped.
  if (!_emission.enabled) return;
  _emissionDebt += std::max(_emission.rateOverTime, 0.f) * static_cast<double>(to - from);
  // At 10 per second, a step of 0.25 s gives 2.5: two particles now and 0.5 carried. The next such
  // step reaches 3 and emits three.
  const int fromRate = static_cast<int>(std::floor(_emissionDebt + kEmissionSlack));
  // The slack can round up a debt just below a whole number, which would leave a tiny negative
  // rest; it is cut to zero.
  _emissionDebt = std::max(_emissionDebt - fromRate, 0.0);
  int count = fromRate;
  // The interval is half open, so a burst on the border of two steps fires once. One at time 0
  // fires at the start of each cycle, one at duration or later not at all.
  for (const ParticleBurst& burst : _emission.bursts)
    if (burst.time >= from && burst.time < to) count += std::max(burst.count, 0);
  Spawn(count);
}

void ParticleSystem::Spawn(int count) {
  const Transform& own = GetTransform();
  // Room turns negative when maxParticles is lowered below the live count. The loop then does not
  // run, and the existing particles live on.
  const int room = std::max(_main.maxParticles, 0) - static_cast<int>(_particles.size());
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    Vector3 local, direction;
    switch (_shape.shapeType) {
      case ParticleSystemShapeType::Point: {
        const float angle = Rand().Range(0.f, kTwoPi);
        direction = {std::cos(angle), std::sin(angle), 0.f};
        break;
      }
      case ParticleSystemShapeType::Circle: {
        const float angle = Rand().Range(0.f, kTwoPi);
        // The square root spreads particles evenly over the disc's area.
        const float r = _shape.radius * std::sqrt(Rand().Value());
        direction = {std::cos(angle), std::sin(angle), 0.f};
        local = direction * r;
        break;
      }
      case ParticleSystemShapeType::Box: {
        const Vector3 half = _shape.boxSize * 0.5f;
        local.x = Rand().Range(-half.x, half.x);
        local.y = Rand().Range(-half.y, half.y);
        // A flat box draws no number for z, so its depth costs nothing from the shared random
        // sequence.
        if (half.z != 0.f) local.z = Rand().Range(-half.z, half.z);
        direction = {0.f, 1.f, 0.f};
        break;
      }
    }
    Particle p;
    // Lifetime, speed and size are drawn in this order after the shape's numbers. Changing the
    // order changes what a given random sequence produces.
    p.lifetime = Draw(_main.startLifetime);
    const float speed = Draw(_main.startSpeed);
    p.size = Draw(_main.startSize) * _main.startSizeMultiplier;
    p.color = _main.startColor;
    if (_main.simulationSpace == ParticleSystemSimulationSpace::Local) {
      p.position = local;
      p.velocity = direction * speed;
    } else {
      // The spawn point goes through world space into the simulation space, so the object's scale
      // applies to it.
      const Vector3 world = own.TransformPoint(local);
      const Transform* space = SpaceTransform();
      p.position = space ? space->InverseTransformPoint(world) : world;
      // The direction is only turned, never scaled, so speed does not depend on the object's
      // scale. An object at 90 degrees in a custom space at 30 turns it by 60.
      p.velocity = RotateZ(direction, own.RotationZ() - (space ? space->RotationZ() : 0.f)) * speed;
    }
    _particles.push_back(p);
  }
}

}  // namespace engine
