#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "creatures/e_appearance_materials.h"
#include "creatures/e_colors.h"
#include "creatures/e_creature_race.h"
#include "creatures/e_creature_style.h"
#include "engine/core/object.h"
#include "presentation/popups/goods_purchase.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

// Every button of the creature editor: a category (chooses the part the
// others write), an item (writes a style), a race, a colour field or
// colour, a material field or material. Items may be owned, for sale for
// gems, or neither; buying goes through the scene's buy popup and does not
// put the item on: the player taps it again to wear it.
//
// While the creature's race is still to be chosen (a new creature) the
// IsDefault buttons open their category by themselves, afterwards the
// IsSecondaryDefault ones; OnlyOnInitial buttons (the race choice) are
// offered only then.
//
// The scene binds OnInteract to the click of the button on the same object.
class CreatureEditorButtonEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view TR_BUY_ITEM = goods_purchase::TR_BUY_ITEM;
  static constexpr std::string_view TR_NOT_ENOUGH_GEMS = goods_purchase::TR_NOT_ENOUGH_GEMS;
  static constexpr std::string_view TR_EARN_SOMEWHERE_ELSE = "lbl:error:earn:somewhere:else";
  static constexpr std::string_view TR_ERROR_TITLE = goods_purchase::TR_ERROR_TITLE;
  static constexpr std::string_view TR_STICKER_FOUND_TITLE = goods_purchase::TR_STICKER_FOUND_TITLE;
  static constexpr std::string_view TR_STICKER_FOUND_TEXT = goods_purchase::TR_STICKER_FOUND_TEXT;
  // 0 while the current creature's race is still to be chosen.
  static constexpr std::string_view NS_RACE_INITIALLY_SELECTED = "Game.Player.CurrentCreature.RaceInitiallySelected";

  // Set in the scene.
  bool IsSelectable = false;
  bool IsDefault = false;
  bool IsSecondaryDefault = false;
  ECreatureStyle Style = ECreatureStyle::None;
  ECreatureRace Race = ECreatureRace::None;
  EColors Color = EColors::None;
  EAppearanceMaterials MaterialConfig = EAppearanceMaterials::None;
  std::string AppearanceAssetPath;
  std::string AppearanceColorPath;
  std::string AppearanceMaterialPath;
  // Pool key of the item's goods state; empty: always available.
  std::string UnlockedPath;
  std::string NameTR;
  std::int32_t Price = 0;
  engine::Handle<engine::Image> IconImage;
  engine::Handle<engine::Image> NormalImageBG;
  engine::Handle<engine::Image> SelectedImageBG;
  engine::Handle<engine::GameObject> BuyInterface;
  engine::Handle<engine::GameObject> PriceContainer;
  engine::Handle<engine::Label> PriceLabel;
  std::int32_t InternalStickerID = 0;
  bool OnlyShowIfSelected = false;
  bool OnlyOnInitial = false;
  ECreatureStyle NoStyle = ECreatureStyle::None;

  void OnInteract();
  void OnSelectionChanged();
  void CheckAvailablility();
  // Answers of the buy popup.
  void OnBuy();
  void OnClose();
  void UnregisterBuyPopupHandlers();

  bool IsAvailable() const { return _Available; }
  bool CanBuy() const { return _CanBuy; }
  bool IsInitial() const { return _IsInitial; }
  engine::Button* _BTN() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  // Opens the button's category when it is the default one, or the one open.
  void DefaultRule();
  void ApplySelection();

  bool _CanBuy = false;
  bool _Available = false;
  bool _IsInitial = false;
  bool _HasUpdatet = false;
  bool _BuyPending = false;
};
