#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "creatures/e_creature_race.h"
#include "engine/core/object.h"

namespace engine {
class Label;
class RectTransform;
class Scrollbar;
}  // namespace engine

// The creature editor panel of the stable: which category group, item lists,
// colour selector and colour or material lists are shown, the race rules
// that keep a creature's tattoo and wings fitting its race, and renaming. It
// works only through the catalogue's selection and signals and through pool
// writes below "Game.Player.CurrentCreature", which is the box's creature
// itself, so the box's renderer redraws every change while the stable has
// the creature under manipulation.
//
// A new creature is edited in the initial mode (race choice, its own
// category groups and horn and wing lists) until the panel is disabled once
// for it; from then on its race is fixed.
//
// Race rules, on enabling and on every race change: the tattoo must be one of
// the race's own, else it becomes the first owned tattoo of the race, else
// none; only an air creature has wings (a wingless one gets the free
// Fluegel5, wings it already wears stay), the others lose theirs. Items of
// other kinds are not bound to a race and stay as chosen.
class CreatureEditorEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view TR_RENAME_TITLE = "lbl:rename:creature:title";
  static constexpr std::string_view TR_RENAME_DESCRIPTION = "lbl:rename:creature:description";
  static constexpr std::string_view NS_CURRENT_NAME = "Game.Player.CurrentCreature.Name";
  static constexpr std::string_view NS_RACE_INITIALLY_SELECTED = "Game.Player.CurrentCreature.RaceInitiallySelected";
  static constexpr std::string_view NS_TATTOO_ASSET = "Game.Player.CurrentCreature.Appearance.Tattoo.Asset";
  static constexpr std::string_view NS_WINGS_ASSET = "Game.Player.CurrentCreature.Appearance.Fluegel.Asset";
  static constexpr std::string_view NS_HORN_ASSET = "Game.Player.CurrentCreature.Appearance.Horn.Asset";

  // Set in the scene.
  engine::Handle<engine::Label> NameLabel;
  engine::Handle<engine::GameObject> LandIcon;
  engine::Handle<engine::GameObject> AirIcon;
  engine::Handle<engine::GameObject> WaterIcon;
  engine::Handle<engine::RectTransform> NameContainer;
  engine::Handle<engine::GameObject> ColorButton;
  engine::Handle<engine::GameObject> BackButton;
  engine::Handle<engine::GameObject> LeaveEditorButton;
  std::string BackSceneName;
  engine::Handle<engine::GameObject> Category_Initial_Land;
  engine::Handle<engine::GameObject> Category_Initial_Air;
  engine::Handle<engine::GameObject> Category_Initial_Water;
  engine::Handle<engine::GameObject> Category_Land;
  engine::Handle<engine::GameObject> Category_Water;
  engine::Handle<engine::GameObject> Category_Air;
  engine::Handle<engine::GameObject> Category_Land_NoHorn;
  engine::Handle<engine::GameObject> Category_Water_NoHorn;
  engine::Handle<engine::GameObject> Category_Air_NoHorn;
  engine::Handle<engine::GameObject> BodyColorSelector;
  engine::Handle<engine::GameObject> TattooLandColorSelector;
  engine::Handle<engine::GameObject> TattooAirColorSelector;
  engine::Handle<engine::GameObject> TattooWaterColorSelector;
  engine::Handle<engine::GameObject> TailColorSelector;
  engine::Handle<engine::GameObject> ManeColorSelector;
  engine::Handle<engine::GameObject> HornColorSelector;
  engine::Handle<engine::GameObject> WingColorSelector;
  engine::Handle<engine::GameObject> HeadJewelleryColorSelector;
  engine::Handle<engine::GameObject> FootJewelleryColorSelector;
  engine::Handle<engine::GameObject> Races;
  engine::Handle<engine::GameObject> Bodies;
  engine::Handle<engine::GameObject> TattoosLand;
  engine::Handle<engine::GameObject> TattoosAir;
  engine::Handle<engine::GameObject> TattoosWater;
  engine::Handle<engine::GameObject> Tails;
  engine::Handle<engine::GameObject> Manes;
  engine::Handle<engine::GameObject> Horns;
  engine::Handle<engine::GameObject> Wings;
  engine::Handle<engine::GameObject> HornsInitial;
  engine::Handle<engine::GameObject> WingsInitial;
  engine::Handle<engine::GameObject> HeadJewelleries;
  engine::Handle<engine::GameObject> FootJewelleries;
  engine::Handle<engine::GameObject> MaterialsBody;
  engine::Handle<engine::GameObject> MaterialsTattoo;
  engine::Handle<engine::GameObject> MaterialsTail;
  engine::Handle<engine::GameObject> MaterialsMane;
  engine::Handle<engine::GameObject> MaterialsWings;
  engine::Handle<engine::GameObject> Colors;
  engine::Handle<engine::Scrollbar> LeftScrollbar;
  engine::Handle<engine::Scrollbar> RightScrollbar;
  std::string NDP_FULL_Race = "Game.Player.CurrentCreature.Race";
  std::string NDP_BIT_Koerper = "Koerper";
  std::string NDP_BIT_TattooLand = "TattooLand";
  std::string NDP_BIT_TattooWater = "TattooWasser";
  std::string NDP_BIT_TattooAir = "TattooLuft";
  std::string NDP_BIT_Tail = "Schweif";
  std::string NDP_BIT_Mane = "Maehne";
  std::string NDP_BIT_Horn = "Horn";
  std::string NDP_BIT_Wings = "Fluegel";
  std::string NDP_BIT_HeadJewellery = "Kopfschmuck";
  std::string NDP_BIT_FootJewellery = "Fesselschmuck";

  // Signal handlers, attached while enabled.
  void OnRaceChanged();
  void OnCategoryChanged();
  void OnColorMode();
  void OnBack();
  void OnLeave();
  void OnSelectColor();
  void OnSelectMaterial();
  void OnBodyColor1Changed();
  void OnBodyColor2Changed();
  // The category view of the current mode, scrolled to the top.
  void SetInitialState();
  void ScrollToTop();
  // Bound to the scene's rename and reset buttons.
  void OnChangeName();
  void OnReset();
  // Answers of the rename popup.
  void OnRenameCreatureYes();
  void OnRenameCreatureNo();

  ECreatureRace _Race() const;
  bool IsInitial() const { return _IsInitial; }
  std::int32_t LayoutRebuildFrames() const { return _LayoutRebuildFrames; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  // Whether the catalogue's current key names this part.
  bool Names(std::string_view part) const;
  bool Horned() const;
  void ShowCategoryGroups();
  void ShowItemPanels();
  void HideMaterialPanels();
  void HideColorSelectors();
  void Attach(bool attach);
  void AttachRenameAnswers(bool attach);
  void RebuildName();
  // The rename popup's answer, not another queued popup's.
  static bool AnswerIsForRenamePopup();

  bool _IsInitial = false;
  bool _ShallScrollToTop = false;
  std::int32_t _LayoutRebuildFrames = 0;
};
