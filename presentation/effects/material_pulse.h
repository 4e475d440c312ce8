#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Material;
class SpriteRenderer;
}  // namespace engine

// A damage flash on the materials of its object's sprite renderer. The
// materials are collected one second after the behaviour started (a damage
// before then changes nothing). Damage() switches "_Pulse" on in each and,
// since the renderer can only multiply a sprite by one colour, plays the
// pulse itself on "_Color": one swell towards Damage_PulseColor and back
// over 1 / Damage_PulseSpeed seconds (one frame when the speed is 0 or
// less). Then "_Pulse" is switched off and each material gets back the exact
// colour it had before the flash, so a hit never leaves the creature tinted;
// a second damage during a flash starts it again from those same colours,
// and disabling the object ends a flash the same way.
//
// Without a sprite renderer it reports once and does nothing.
class MaterialPulse : public engine::Behaviour {
 public:
  static constexpr std::string_view PULSE_PROPERTY = "_Pulse";

  std::vector<std::shared_ptr<engine::Material>> materials;
  std::shared_ptr<engine::Material> mat;  // kept for the scenes that set it
  engine::Handle<engine::SpriteRenderer> renderer;
  bool isCaught = false;
  float time = 0.f;
  float PulseSpeed = 1.f;
  engine::Color PulseColor{1.f, 1.f, 1.f, 1.f};
  // ---- set in the scene ----
  float Damage_PulseSpeed = 4.f;
  engine::Color Damage_PulseColor{1.f, 0.f, 0.f, 1.f};

  void Damage();
  void GetMaterials();
  engine::Routine Pulse();

  // A flash is under way.
  bool IsPulsing() const { return !_BaseColors.empty(); }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDisabled() override;

 private:
  void Restore();
  // "_Color" of each material before the flash, in the order of materials.
  std::vector<engine::Color> _BaseColors;
  engine::RoutineHandle _Running;
};
