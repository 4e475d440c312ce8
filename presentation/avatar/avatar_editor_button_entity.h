#pragma once
#include <cstdint>
#include <string>

#include "creatures/e_appearance_materials.h"
#include "creatures/e_avatar_style.h"
#include "creatures/e_colors.h"
#include "engine/core/object.h"
#include "presentation/popups/goods_purchase.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

// Every button of the avatar editor: a category (chooses the part the others
// write), an item (writes a style), a colour field or colour, a material
// field or material. Items and colours may be owned, for sale for gems, or
// neither; buying goes through the scene's buy popup and does not put the
// item on: the player taps it again to wear it.
//
// The scene binds OnInteract to the click of the button on the same object.
class AvatarEditorButtonEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view TR_BUY_ITEM = goods_purchase::TR_BUY_ITEM;
  static constexpr std::string_view TR_NOT_ENOUGH_GEMS = goods_purchase::TR_NOT_ENOUGH_GEMS;
  static constexpr std::string_view TR_EARN_SOMEWHERE_ELSE = "lbl:error:earn:somewhere:else";
  static constexpr std::string_view TR_ERROR_TITLE = goods_purchase::TR_ERROR_TITLE;
  static constexpr std::string_view TR_STICKER_FOUND_TITLE = goods_purchase::TR_STICKER_FOUND_TITLE;
  static constexpr std::string_view TR_STICKER_FOUND_TEXT = goods_purchase::TR_STICKER_FOUND_TEXT;

  // Set in the scene.
  bool IsSelectable = false;
  bool IsDefault = false;
  EAvatarStyle Style = EAvatarStyle::None;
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
  EAvatarStyle NoStyle = EAvatarStyle::None;

  void OnInteract();
  void OnSelectionChanged();
  void CheckAvailablility();
  // Answers of the buy popup.
  void OnBuy();
  void OnClose();
  void UnregisterBuyPopupHandlers();

  bool IsAvailable() const { return _Available; }
  bool CanBuy() const { return _CanBuy; }
  engine::Button* _BTN() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ApplySelection();

  bool _Available = false;
  bool _CanBuy = false;
  bool _BuyPending = false;
};
