#pragma once
#include <memory>

#include "engine/core/object.h"

struct CreatureAppearance;
struct PlayerAppearance;

// Counts real look changes in the avatar and creature editing scenes: the
// avatar's look and jewellery compared between enabling and disabling (one
// editor visit), the current creature's between "Global.Creature.
// Manipulation.Allow" and "Global.Creature.Manipulation.Forbid" (the stable
// screen zooming into the creature editor and back out). A change undone
// before the end counts as none. The counters are the player statistics'
// Avatar and Creature AppearanceChanged and JewelleryChanged, read by the
// quest steps.
//
// A Forbid without an Allow before it counts nothing, so a repeated zoom-out
// signal cannot count one edit twice. Without a loaded profile the tracker
// reports once and counts nothing.
class AppearanceChangeTrackerEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view NS_APPEARANCE = "Game.Player.Appearance";
  static constexpr std::string_view NS_CURRENT_CREATURE = "Game.Player.CurrentCreature";
  static constexpr std::string_view NS_CURRENT_CREATURE_APPEARANCE = "Game.Player.CurrentCreature.Appearance";
  static constexpr std::string_view NS_AVATAR_APPEARANCE_CHANGED =
      "Game.Player.PlayerStatistics.Avatar.AppearanceChanged";
  static constexpr std::string_view NS_AVATAR_JEWELLERY_CHANGED =
      "Game.Player.PlayerStatistics.Avatar.JewelleryChanged";
  static constexpr std::string_view NS_CREATURE_APPEARANCE_CHANGED =
      "Game.Player.PlayerStatistics.Creature.AppearanceChanged";
  static constexpr std::string_view NS_CREATURE_JEWELLERY_CHANGED =
      "Game.Player.PlayerStatistics.Creature.JewelleryChanged";

  // The avatar's appearance record; none without a profile.
  std::shared_ptr<PlayerAppearance> _PA() const;
  // The current creature's appearance record; none when there is no current
  // creature.
  std::shared_ptr<CreatureAppearance> _CA() const;

  void OnEditCreature();
  void OnStopEditCreature();

  std::shared_ptr<PlayerAppearance> _AvatarOrig;
  std::shared_ptr<CreatureAppearance> _CreatureOrig;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool _EditingCreature = false;
};
