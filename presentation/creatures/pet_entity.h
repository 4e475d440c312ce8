#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioClip;
class Collider2D;
class ParticleSystem;
}  // namespace engine
class TouchClick;

// The petting target on the stable's creature, in the pet game view. While
// the finger strokes the creature it asks the animation driver for the
// petting clip ("creature.pet"), plays the stroking sound and sparkles; one
// uninterrupted stroke of at least GlobalDefinitions::MIN_PET_TIME counts
// one pet in the statistics, once per load of the stable, and then tells the
// quests ("assignment.update"). Later strokes still animate and sound.
//
// Needs a TouchClick and a 2D collider on its object. Switched on by
// "Global.Creature.Interaction.Allow" and off by
// "Global.Creature.Interaction.Forbid" (the collider with it, so an
// untouchable creature reports no touches).
class PetEntity : public engine::Behaviour {
 public:
  // The quests' cue to look at their counters again.
  static constexpr std::string_view SIG_ASSIGNMENT_UPDATE = "assignment.update";

  // Set in the scene.
  std::string CreaturePetNS = "Game.Player.PlayerStatistics.Creature.Pet";
  std::string SelectedItemNS = "Game.Player.SelectedItemID";
  std::shared_ptr<engine::AudioClip> PetSFX;
  engine::Handle<engine::ParticleSystem> Effect_Hearts;
  // Follows the finger.
  engine::Handle<engine::ParticleSystem> Effect_Fondle;

  // The recogniser's down, hold and up, with the touch in world space.
  void OnDown(engine::Vector3 position);
  void OnHold(engine::Vector3 position);
  void OnUp(engine::Vector3 position);
  void OnInteract();
  void OnAllowInteraction();
  void OnForbidInteraction();

  bool InteractionAllowed() const { return _InteractionAllowed; }
  // This load's pet has been counted.
  bool Pet() const { return _Pet; }
  // Seconds of stroking in the present touch.
  float PetTime() const { return _PetTime; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void MoveFondle(engine::Vector3 position);

  engine::Handle<TouchClick> _TC;
  engine::Handle<engine::Collider2D> _BC;
  bool _InteractionAllowed = false;
  bool _Pet = false;
  float _PetTime = 0.f;
  engine::Event<engine::Vector3>::Id _downId = 0;
  engine::Event<engine::Vector3>::Id _holdId = 0;
  engine::Event<engine::Vector3>::Id _upId = 0;
};
