#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {
class AudioClip;
class Collider2D;
class ParticleSystem;
}  // namespace engine

// The feeding target on the stable's creature, in the pet game view. The
// inventory panel calls OnInteract when a dragged item is let go over the
// creature: the creature starts eating ("creature.feed"), and a food (55 to
// 59) is counted in the statistics, taken from its stock, sounded (drinking
// for crystal water) and reported to the quests ("assignment.update"). The
// next item is taken only once the eating clip has ended
// ("creature.feed.done" or "Global.CreatureAnimFinished").
//
// A food whose stock is used up is refused: nothing changes (the panel sees
// the stock unchanged and sends the icon back) and a warning says so. A
// stock never goes below zero.
//
// Needs a 2D collider on its object; switched on by
// "Global.Creature.Interaction.Allow" (only while a creature is current)
// and off by "Global.Creature.Interaction.Forbid".
class GiveFoodEntity : public engine::Behaviour {
 public:
  // Set in the scene: pool keys of the counters and stocks.
  std::string FoodGivenNS = "Game.Player.PlayerStatistics.Creature.FoodGiven";
  std::string WaterGivenNS = "Game.Player.PlayerStatistics.Creature.WaterGiven";
  std::string BlaubeerenGivenNS = "Game.Player.PlayerStatistics.Creature.Given_Blaubeeren";
  std::string BlaubeerenUsedNS = "Game.Player.PlayerStatistics.FoodUsed.Blaubeeren";
  std::string BlaubeerenNS = "Game.Player.Food.Blaubeeren";
  std::string KristallwasserGivenNS = "Game.Player.PlayerStatistics.Creature.Given_Kristallwasser";
  std::string KristallwasserUsedNS = "Game.Player.PlayerStatistics.FoodUsed.Kristallwasser";
  std::string KristallwasserNS = "Game.Player.Food.Kristallwasser";
  std::string MeeresbluetenGivenNS = "Game.Player.PlayerStatistics.Creature.Given_Meeresblueten";
  std::string MeeresbluetenUsedNS = "Game.Player.PlayerStatistics.FoodUsed.Meeresblueten";
  std::string MeeresbluetenNS = "Game.Player.Food.Meeresblueten";
  std::string PilzeGivenNS = "Game.Player.PlayerStatistics.Creature.Given_Pilze";
  std::string PilzeUsedNS = "Game.Player.PlayerStatistics.FoodUsed.Pilze";
  std::string PilzeNS = "Game.Player.Food.Pilze";
  std::string GlanzbirneGivenNS = "Game.Player.PlayerStatistics.Creature.Given_Glanzbirne";
  std::string GlanzbirneUsedNS = "Game.Player.PlayerStatistics.FoodUsed.Glanzbirne";
  std::string GlanzbirneNS = "Game.Player.Food.Glanzbirne";
  std::string SelectedItemNS = "Game.Player.SelectedItemID";
  std::shared_ptr<engine::AudioClip> EatSFX;
  std::shared_ptr<engine::AudioClip> DrinkSFX;
  engine::Handle<engine::ParticleSystem> Effect_Hearts;

  // The held item was let go over the creature.
  void OnInteract();
  void OnCreatureAnimFinished();
  void OnAllowInteraction();
  void OnForbidInteraction();
  // One more / one less at an int key; SubOne stops at zero.
  static void AddOne(std::string_view ns);
  static void SubOne(std::string_view ns);

  bool CreatureReady() const { return _CreatureReady; }
  bool InteractionAllowed() const { return _InteractionAllowed; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // The keys of one food.
  struct Food {
    const std::string* general;
    const std::string* given;
    const std::string* used;
    const std::string* stock;
    const char* name;
  };
  std::optional<Food> FoodOf(std::int32_t item) const;

  bool _CreatureReady = true;
  bool _InteractionAllowed = false;
  engine::Handle<engine::Collider2D> _BC;
};
