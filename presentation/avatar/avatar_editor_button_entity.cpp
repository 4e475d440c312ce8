/*
 * Runs one button of the avatar editor: it shows whether its item is owned or for sale, and a tap
 * either starts a purchase or applies the button's data. A purchase spans several calls:
 * OnInteract hooks the popup signals and sets _BuyPending, and OnBuy or OnClose unhooks them and
 * clears it. Buttons share the part and field names held by the AppearanceColorManager, so what
 * one tap selects decides where the next one writes.
 */
#include "presentation/avatar/avatar_editor_button_entity.h"

#include "creatures/appearance_color_manager.h"
#include "creatures/e_goods_state.h"
#include "engine/core/console.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/record.h"
#include "game_state/global_definitions.h"
#include "presentation/popups/goods_purchase.h"

namespace {
using ACM = AppearanceColorManager;
using G = GlobalDefinitions;

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
void ShowImage(const engine::Handle<engine::Image>& image, bool shown) {
  if (engine::Image* i = image.Get()) i->GetGameObject()->SetActive(shown);
}
template <class E>
std::string NameOf(E value) {
  if (const EnumValue* v = EnumTypeOf<E>().FindValue(static_cast<std::int64_t>(value))) return std::string(v->Name);
  return std::to_string(static_cast<std::int64_t>(value));
}
void Dispatch(std::string_view ns) {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(ns);
}
}  // namespace

engine::Button* AvatarEditorButtonEntity::_BTN() const { return GetComponent<engine::Button>(); }

void AvatarEditorButtonEntity::OnEnabled() {
  if (engine::Image* icon = IconImage.Get(); icon && Color != EColors::None) icon->SetColor(ACM::C(Color));
  // Must run before the selection below, because OnInteract branches on the two flags set here.
  CheckAvailablility();
  const AppearanceColorManager* acm = CS::ACM();
  const std::string path = acm ? acm->AppearancePath() : std::string();
  // A default selectable button counts as selected while no part is chosen or when it names no
  // part itself; otherwise its path must equal the chosen one. A selected button runs OnInteract
  // as for a tap, so its data is applied along with the highlight.
  const bool selected = ((path.empty() || AppearanceAssetPath.empty()) && IsSelectable && IsDefault) ||
                        (!path.empty() && path == AppearanceAssetPath);
  if (selected) {
    OnInteract();
  } else {
    OnSelectionChanged();
  }
  if (OnlyShowIfSelected && Style != EAvatarStyle::None) {
    // Read again, since OnInteract may have changed the path. With Game.Player.Appearance.Haare
    // chosen, the number under Game.Player.Appearance.Haare.Asset must equal Style, or the button
    // hides itself and skips the registration.
    const std::string current = acm ? acm->AppearancePath() : std::string();
    if (NamedDataPoolIntHelper::Get(current + ".Asset") != static_cast<std::int32_t>(Style)) {
      GetGameObject()->SetActive(false);
      return;
    }
  }
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(ACM::SIG_SELECTION_CHANGED,
                              Callback::Bind(this, &AvatarEditorButtonEntity::OnSelectionChanged));
}

void AvatarEditorButtonEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(ACM::SIG_SELECTION_CHANGED,
                                Callback::Bind(this, &AvatarEditorButtonEntity::OnSelectionChanged));
}

void AvatarEditorButtonEntity::CheckAvailablility() {
  if (UnlockedPath.empty()) {
    _Available = true;
    _CanBuy = false;
    Show(BuyInterface, false);
    return;
  }
  // Three outcomes: Owned hides the buy interface, CanBuy shows it with the price, and any other
  // state shows it without the price.
  const std::int32_t state = NamedDataPoolIntHelper::Get(UnlockedPath);
  _Available = state == static_cast<std::int32_t>(EGoodsState::Owned);
  _CanBuy = state == static_cast<std::int32_t>(EGoodsState::CanBuy);
  Show(BuyInterface, !_Available);
  Show(PriceContainer, _CanBuy);
  if (engine::Label* label = PriceLabel.Get()) label->SetText(std::to_string(Price));
}

void AvatarEditorButtonEntity::OnSelectionChanged() {
  ShowImage(NormalImageBG, true);
  ShowImage(SelectedImageBG, false);
}

void AvatarEditorButtonEntity::OnInteract() {
  if (!_Available) {
    if (!_CanBuy) {
      goods_purchase::ShowNotice(TR_EARN_SOMEWHERE_ELSE);
      return;
    }
    // One purchase at a time: a second tap must not queue a second popup
    // that would buy the item twice.
    if (_BuyPending) return;
    // Holding exactly the price is enough: at a price of 50, 50 gems lead to the popup and 49 to
    // the notice.
    if (NamedDataPoolIntHelper::Get(G::NS_GEMS) < Price) {
      goods_purchase::ShowNotice(TR_NOT_ENOUGH_GEMS);
      return;
    }
    if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
      signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, &AvatarEditorButtonEntity::OnBuy));
      signals->RegisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, &AvatarEditorButtonEntity::OnClose));
    }
    _BuyPending = true;
    goods_purchase::AskToBuy(NameTR, Price);
    return;
  }
  if (IsSelectable) {
    // Sent before the highlight is set: once enabled, this button listens to the signal as well,
    // and its own OnSelectionChanged would otherwise put the normal background back.
    Dispatch(ACM::SIG_SELECTION_CHANGED);
    ShowImage(NormalImageBG, false);
    ShowImage(SelectedImageBG, true);
  }
  ApplySelection();
}

// The first matching branch wins, in the order style, colour, material, part, colour field,
// material field. Values need a chosen part, so a button with both a Style and an
// AppearanceAssetPath chooses its part while none is chosen and writes its style once one is. With
// the part Game.Player.Appearance.Haare and the field Color2, a colour goes to
// Game.Player.Appearance.Haare.Color2.
void AvatarEditorButtonEntity::ApplySelection() {
  AppearanceColorManager* acm = CS::ACM();
  if (!acm) {
    CS::LE("AvatarEditorButtonEntity - no appearance catalogue");
    return;
  }
  const std::string path = acm->AppearancePath();
  const std::string colorField = acm->AppearanceColor();
  const std::string materialField = acm->AppearanceMaterial();
  if (Style != NoStyle && !path.empty()) {
    NamedDataPoolIntHelper::Set(path + ".Asset", static_cast<std::int32_t>(Style));
  } else if (Color != EColors::None && !path.empty() && !colorField.empty()) {
    NamedDataPoolIntHelper::Set(path + "." + colorField, static_cast<std::int32_t>(Color));
  } else if (MaterialConfig != EAppearanceMaterials::None && !path.empty() && !materialField.empty()) {
    NamedDataPoolIntHelper::Set(path + "." + materialField, static_cast<std::int32_t>(MaterialConfig));
  } else if (!AppearanceAssetPath.empty()) {
    acm->SetAppearancePath(AppearanceAssetPath);
    if (!AppearanceColorPath.empty()) acm->SetAppearanceColor(AppearanceColorPath);
    if (!AppearanceMaterialPath.empty()) acm->SetAppearanceMaterial(AppearanceMaterialPath);
  } else if (!AppearanceColorPath.empty()) {
    // The field is stored before the signal that opens the colour list, so a colour tapped there
    // is written to this field.
    acm->SetAppearanceColor(AppearanceColorPath);
    Dispatch(ACM::SIG_EDITOR_SELECT_COLOR);
  } else if (!AppearanceMaterialPath.empty()) {
    acm->SetAppearanceMaterial(AppearanceMaterialPath);
    Dispatch(ACM::SIG_EDITOR_SELECT_MATERIAL);
  } else {
    engine::Console::Error("AvatarEditorButtonEntity - OnInteract called but no data given [Style=" + NameOf(Style) +
                           "] [Color=" + NameOf(Color) + "] [Material=" + NameOf(MaterialConfig) +
                           "] [AAP=" + AppearanceAssetPath + "] [ACP=" + AppearanceColorPath +
                           "] [AMP=" + AppearanceMaterialPath + "]");
  }
}

void AvatarEditorButtonEntity::OnBuy() {
  // The confirmation of another queued popup buys nothing; this one waits on.
  if (!goods_purchase::AnswerIsForBuyPopup()) return;
  // Done before paying, so a failed payment also clears _BuyPending and a later tap can ask again.
  UnregisterBuyPopupHandlers();
  if (!goods_purchase::Pay(Price, UnlockedPath)) return;
  CheckAvailablility();
  goods_purchase::UnlockSticker(InternalStickerID);
}

void AvatarEditorButtonEntity::OnClose() {
  // Closing another queued popup leaves the buy popup still to be answered.
  if (goods_purchase::AnswerIsForBuyPopup()) UnregisterBuyPopupHandlers();
}

void AvatarEditorButtonEntity::UnregisterBuyPopupHandlers() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, &AvatarEditorButtonEntity::OnBuy));
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, &AvatarEditorButtonEntity::OnClose));
  }
  _BuyPending = false;
}
