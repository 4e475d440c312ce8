/*
 * Flashes the sprite's material by moving its colour along one cosine swell, frame by frame, in a
 * routine. OnUpdate collects the material once, Damage starts or restarts Pulse, and Restore ends
 * the flash. _BaseColors links them: it is filled only during a flash, so being empty means that
 * none is under way.
 */
#include "presentation/effects/material_pulse.h"

#include <cmath>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void MaterialPulse::OnStart() { time = engine::Time::GameTime(); }

void MaterialPulse::OnUpdate() {
  if (!isCaught && engine::Time::GameTime() > time + 1.f) {
    GetMaterials();
    // Set even when no renderer was found, so the warning is not repeated every frame.
    isCaught = true;
  }
}

void MaterialPulse::GetMaterials() {
  renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer) {
    engine::Console::Warning("MaterialPulse: no sprite renderer on " + GetGameObject()->Name());
    return;
  }
  materials.push_back(renderer->GetMaterial());
}

void MaterialPulse::Damage() {
  PulseSpeed = Damage_PulseSpeed;
  PulseColor = Damage_PulseColor;
  if (materials.empty()) return;
  // The old routine must stop first, or two of them would write different strengths to the same
  // materials.
  if (_Running) StopRoutine(_Running);
  _Running = StartRoutine(Pulse());
}

engine::Routine MaterialPulse::Pulse() {
  // A flash already under way keeps the colours from before it.
  if (_BaseColors.empty())
    for (const auto& m : materials) _BaseColors.push_back(m->GetColor(engine::Material::kColorProperty));
  for (const auto& m : materials) m->SetFloat(PULSE_PROPERTY, 1.f);
  const float duration = PulseSpeed > 0.f ? 1.f / PulseSpeed : 0.f;
  for (float t = 0.f; t < duration; t += engine::Time::DeltaTime()) {
    // At speed 4 the flash lasts 0.25 s: strength is 0 at the start, 1 at 0.125 s and close to 0
    // again at the end.
    const float strength = (1.f - std::cos(kTwoPi * PulseSpeed * t)) / 2.f;
    for (std::size_t i = 0; i < materials.size(); ++i)
      materials[i]->SetColor(engine::Material::kColorProperty, Lerp(_BaseColors[i], PulseColor, strength));
    co_await engine::NextFrame{};
  }
  // The loop above did not run at all, so this wait is what keeps the pulse switched on for a
  // frame.
  if (duration <= 0.f) co_await engine::NextFrame{};
  Restore();
}

void MaterialPulse::Restore() {
  if (_BaseColors.empty()) return;
  for (std::size_t i = 0; i < materials.size() && i < _BaseColors.size(); ++i) {
    materials[i]->SetFloat(PULSE_PROPERTY, 0.f);
    materials[i]->SetColor(engine::Material::kColorProperty, _BaseColors[i]);
  }
  _BaseColors.clear();
}

// Routines stop with the object: the flash ends here instead.
void MaterialPulse::OnDisabled() { Restore(); }
