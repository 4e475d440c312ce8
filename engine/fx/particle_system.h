#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

enum class ParticleSystemShapeType {
  Point,   // from the object's position, in a random direction
  Circle,  // anywhere inside Radius, moving outwards from the centre
  Box,     // anywhere inside BoxSize (centred), moving along the object's +y
};

enum class ParticleSystemSimulationSpace {
  Local,   // particles move with the object
  World,   // once emitted, particles ignore the object
  Custom,  // particles move with the customSimulationSpace object
};

enum class ParticleSystemStopBehavior {
  StopEmitting,          // live particles run to the end of their lifetime
  StopEmittingAndClear,  // live particles vanish too
};

// A value drawn uniformly between two constants for each particle (one
// constant: always that value, and no random number is drawn).
struct ParticleRange {
  float min = 0.f;
  float max = 0.f;
  ParticleRange(float constant = 0.f) : min(constant), max(constant) {}  // NOLINT: a constant reads as a range
  ParticleRange(float low, float high) : min(low), max(high) {}
};

struct ParticleBurst {
  float time = 0.f;  // seconds into the cycle
  int count = 0;
};

// The settings, grouped as the effect is described: main, emission, shape,
// velocity over lifetime. Scene builders set the fields directly.
struct ParticleMainSettings {
  float duration = 5.f;  // one cycle, in seconds
  bool loop = true;      // cycles repeat; otherwise emission ends after one
  bool playOnAwake = false;
  ParticleRange startLifetime{5.f};  // seconds
  ParticleRange startSpeed{5.f};     // units per second, along the shape's direction
  ParticleRange startSize{1.f};      // world units (the drawn square's side)
  float startSizeMultiplier = 1.f;   // scales startSize
  Color startColor;
  int maxParticles = 1000;  // emission beyond this many live particles is dropped
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  // For Custom: the object whose transform particles follow. A missing one
  // is reported once and treated as World.
  Handle<GameObject> customSimulationSpace;
};

struct ParticleEmissionSettings {
  bool enabled = true;
  float rateOverTime = 10.f;  // particles per second of system time
  std::vector<ParticleBurst> bursts;
};

struct ParticleShapeSettings {
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Circle;
  float radius = 1.f;
  Vector3 boxSize{1.f, 1.f, 0.f};
};

// A constant velocity added to every particle's own, in the simulation
// space (off while zero).
struct ParticleVelocitySettings {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
};

struct Particle {
  Vector3 position;  // in the simulation space (see ParticleSystem::WorldPosition)
  Vector3 velocity;  // start velocity, in the simulation space
  float age = 0.f;
  float lifetime = 1.f;
  float size = 1.f;
  Color color;
};

// A simple CPU particle effect on its object, stepped once per frame update
// with the scaled frame time, and deterministic: every random number comes
// from engine::Rand(), drawn in emission order.
//
// States: stopped; playing and emitting; playing and not emitting (after Stop
// with StopEmitting, or at the end of a cycle that does not loop) until the
// last live particle dies, when the system is stopped again. Each step first
// ages and moves the live particles (a particle dies at age >= lifetime),
// then emits for the system time the step covers: rateOverTime per second
// (fractions carry over to later steps) plus the bursts whose time falls in
// it, all at age 0.
//
// Only while enabled and active in the hierarchy: disabling stops the system
// and clears its particles; enabling plays it when playOnAwake is set.
//
// Drawing (ParticleRenderHook): a square of `size` world units per particle
// at WorldPosition(), in its colour, after the camera's sprites;
// SortingLayer/SortingOrder order the systems among themselves.
class ParticleSystem : public Behaviour {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  ParticleMainSettings& Main() { return _main; }
  const ParticleMainSettings& Main() const { return _main; }
  ParticleEmissionSettings& Emission() { return _emission; }
  const ParticleEmissionSettings& Emission() const { return _emission; }
  ParticleShapeSettings& Shape() { return _shape; }
  const ParticleShapeSettings& Shape() const { return _shape; }
  ParticleVelocitySettings& VelocityOverLifetime() { return _velocityOverLifetime; }
  const ParticleVelocitySettings& VelocityOverLifetime() const { return _velocityOverLifetime; }

  int SortingLayer() const { return _sortingLayer; }
  void SetSortingLayer(int layer) { _sortingLayer = layer; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // Starts emitting: a system that was not emitting begins a new cycle at
  // time 0; an emitting one goes on unchanged; one that is not active and
  // enabled ignores it (playOnAwake starts it when it is enabled). With
  // children: also every particle system on the active objects below.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes the live particles (the playing state is left as it is).
  void Clear(bool withChildren = true);
  // Emits `count` particles at once, playing or not (a stopped system then
  // plays, without emitting, until they die).
  void Emit(int count);

  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _emitting; }
  bool IsStopped() const { return !_playing; }
  // Live particles, or more to come (emitting); with children, in any of them.
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current cycle.
  float Time() const { return _time; }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& Particles() const { return _particles; }
  Vector3 WorldPosition(const Particle& particle) const;

  // Every live particle system, in creation order (enabled or not).
  static const std::vector<ParticleSystem*>& All();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  // The transform particle positions are relative to; none for World.
  const Transform* SpaceTransform() const;
  std::vector<ParticleSystem*> Family(bool withChildren);
  void Step(float dt);
  // Emits for the system time [from, to) of the current cycle.
  void EmitInterval(float from, float to);
  void Spawn(int count);

  ParticleMainSettings _main;
  ParticleEmissionSettings _emission;
  ParticleShapeSettings _shape;
  ParticleVelocitySettings _velocityOverLifetime;
  int _sortingLayer = 0;
  int _sortingOrder = 0;

  bool _playing = false;
  bool _emitting = false;
  float _time = 0.f;
  double _emissionDebt = 0;  // fraction of a particle carried to the next step
  mutable bool _reportedMissingSpace = false;
  std::vector<Particle> _particles;
};

}  // namespace engine
