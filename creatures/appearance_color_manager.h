#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/e_appearance_materials.h"
#include "creatures/e_avatar_style.h"
#include "creatures/e_colors.h"
#include "creatures/e_creature_race.h"
#include "creatures/e_creature_style.h"
#include "engine/core/math.h"
#include "framework/triple.h"

class IIHierarchicalSignalService;

// The catalogue of the appearance model: turns the numbers of an appearance
// part into tint colours and the names the renderers load (sprites, masks,
// materials, skeleton skins and slots), and holds the appearance editors'
// shared selection with its ten "acm." signals. It has no reset: the
// selection survives scene and profile changes, and each editor empties it
// when it opens.
class AppearanceColorManager {
 public:
  static constexpr std::string_view SIG_APPEARANCE_PATH_CHANGED = "acm.appearance.path.changed";
  static constexpr std::string_view SIG_APPEARANCE_COLOR_CHANGED = "acm.appearance.color.changed";
  static constexpr std::string_view SIG_APPEARANCE_MATERIAL_CHANGED = "acm.appearance.material.changed";
  static constexpr std::string_view SIG_SELECTION_CHANGED = "acm.selection.changed";
  static constexpr std::string_view SIG_EDITOR_SELECT_COLOR = "acm.select.color";
  static constexpr std::string_view SIG_EDITOR_SELECT_MATERIAL = "acm.select.material";
  static constexpr std::string_view SIG_EDITOR_BACK = "acm.editor.back";
  static constexpr std::string_view SIG_EDITOR_LEAVE = "acm.editor.leave";
  static constexpr std::string_view SIG_EDITOR_COLOR_MODE = "acm.editor.color";
  static constexpr std::string_view SIG_RACE_CHANGED = "acm.race.changed";

  // Registers the ten namespaces; sig may be none (nothing is registered or
  // dispatched then).
  explicit AppearanceColorManager(IIHierarchicalSignalService* sig);

  // The tint of a colour value; any value outside the table, negative ones
  // included, gives opaque magenta (#EF21FF) so a bad number shows.
  static engine::Color C(EColors idx);

  // Sprite path, mask path (empty where the part has none) and material path
  // of an avatar part. Styles without art give two empty strings and no
  // material.
  Triple<std::string, std::string, std::optional<std::string>> GetAssetNameAvatar(EAvatarStyle st,
                                                                                    EAppearanceMaterials mt) const;
  // Material path, skeleton skin and the slots taking the material of a
  // creature part; the race does not change the result. Styles without art
  // give empty names and an empty slot list.
  Triple<std::string, std::string, std::vector<std::string>> GetAssetNamesCreature(ECreatureStyle st,
                                                                                   EAppearanceMaterials mt,
                                                                                   ECreatureRace r) const;
  // The rider drawn on a creature: hair by the avatar's hair style, body, and
  // wings by the avatar's wing material.
  Triple<std::string, std::string, std::vector<std::string>> GetAssetNamesRidingAvatarHair(EAvatarStyle st) const;
  Triple<std::string, std::string, std::vector<std::string>> GetAssetNamesRidingAvatarBody(EAvatarStyle st) const;
  Triple<std::string, std::string, std::vector<std::string>> GetAssetNamesRidingAvatarWings(
      EAvatarStyle st, EAppearanceMaterials wt) const;
  // The 25 creature and rider slots, a new list on every call.
  static std::vector<std::string> GetAllCreatureSlotNames();

  // The editors' selection: the pool key of the part the editor buttons
  // write, and the names of its colour and material fields; empty for
  // nothing chosen. A setter dispatches its signal only when the value
  // changes.
  const std::string& AppearancePath() const { return _AppearancePath; }
  void SetAppearancePath(const std::string& value);
  const std::string& AppearanceColor() const { return _AppearanceColor; }
  void SetAppearanceColor(const std::string& value);
  const std::string& AppearanceMaterial() const { return _AppearanceMaterial; }
  void SetAppearanceMaterial(const std::string& value);

 private:
  // folder + prefix + kind + variant + "_mat"; the variant is empty for a
  // configuration outside the enumeration.
  std::string MaterialName(std::string_view folder, std::string_view prefix, std::string_view kind,
                           EAppearanceMaterials mt) const;
  void SetAndDispatch(std::string& field, const std::string& value, std::string_view signal);

  std::string _AppearancePath;
  std::string _AppearanceColor;
  std::string _AppearanceMaterial;
  std::string _AvatarAssetPathTexture = "Art/Avatar/gfx/base/";
  std::string _AvatarAssetPathMask = "Art/Avatar/gfx/mask/";
  std::string _AvatarAssetPathMaterial = "Art/Avatar/materials/";
  std::string _CreatureAssetPathMaterial = "Art/Creature/materials/";
  std::string _AvatarMaterialPrefix = "avatar_";
  std::string _CreatureMaterialPrefix = "creature_";
  std::string _MaterialSuffix = "_mat";
  std::string _MaterialDefault = "_default";
  std::string _MaterialHorizontal = "_horizontal";
  std::string _MaterialVertical = "_vertical";
  std::string _MaterialRainbow = "_rainbow";
  std::string _MaterialRainbowTips = "_rainbowTips";
  IIHierarchicalSignalService* _SIG;
};
