/*
 * Runs one button of the creature editor, turning a tap into a pool write, a change of the
 * catalogue's current path or a purchase. OnEnabled reads the mode and the goods state, then
 * DefaultRule decides whether the button acts by itself; a tap enters at OnInteract. An available
 * button goes on to ApplySelection, one for sale opens the buy popup and waits for OnBuy or
 * OnClose. Buttons share the path held by AppearanceColorManager, which forms the key an item
 * writes to, so a category has to be chosen before its items.
 */
#include "presentation/creatures/creature_editor_button_entity.h"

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
// Falls back to the number when the enum has no name for the value, so a bad scene setting still
// shows up in the error text.
template <class E>
std::string NameOf(E value) {
  if (const EnumValue* v = EnumTypeOf<E>().FindValue(static_cast<std::int64_t>(value))) return std::string(v->Name);
  return std::to_string(static_cast<std::int64_t>(value));
}
void Dispatch(std::string_view ns) {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(ns);
}
// Empty both without a manager and while no category is chosen; callers treat the two alike.
std::string CatalogPath() {
  const AppearanceColorManager* acm = CS::ACM();
  return acm ? acm->AppearancePath() : std::string();
}
}  // namespace

engine::Button* CreatureEditorButtonEntity::_BTN() const { return GetComponent<engine::Button>(); }

// The order matters: DefaultRule may call OnInteract, which depends on _IsInitial and _Available
// being fresh. A button that hides itself returns before registering, so it does not listen for
// selection changes.
void CreatureEditorButtonEntity::OnEnabled() {
  if (engine::Image* icon = IconImage.Get(); icon && Color != EColors::None) icon->SetColor(ACM::C(Color));
  _IsInitial = NamedDataPoolIntHelper::Get(NS_RACE_INITIALLY_SELECTED) == 0;
  CheckAvailablility();
  _HasUpdatet = false;
  DefaultRule();
  if (!_IsInitial && OnlyOnInitial) {
    GetGameObject()->SetActive(false);
    return;
  }
  // Checked after DefaultRule, because that may just have moved the catalogue to another path, and
  // the style is compared with the asset stored under the current one.
  if (OnlyShowIfSelected && Style != ECreatureStyle::None) {
    if (NamedDataPoolIntHelper::Get(CatalogPath() + ".Asset") != static_cast<std::int32_t>(Style)) {
      GetGameObject()->SetActive(false);
      return;
    }
  }
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(ACM::SIG_SELECTION_CHANGED,
                              Callback::Bind(this, &CreatureEditorButtonEntity::OnSelectionChanged));
}

void CreatureEditorButtonEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(ACM::SIG_SELECTION_CHANGED,
                                Callback::Bind(this, &CreatureEditorButtonEntity::OnSelectionChanged));
  // A popup still open for this button must not buy through it later.
  if (_BuyPending) UnregisterBuyPopupHandlers();
}

void CreatureEditorButtonEntity::OnUpdate() {
  if (_HasUpdatet) return;
  // Once more, when every button of the panel has been enabled: a default
  // button enabled before the category's own buttons still ends selected.
  DefaultRule();
  _HasUpdatet = true;
}

// Acts as if tapped in two cases: nothing is open (or the button has no path of its own) and it is
// the default for this mode, or the open path is its own. Example: with an empty path in the
// initial mode, a selectable IsDefault button interacts, while an IsSecondaryDefault one only
// takes its normal look.
void CreatureEditorButtonEntity::DefaultRule() {
  const std::string path = CatalogPath();
  if ((path.empty() || AppearanceAssetPath.empty()) && IsSelectable &&
      ((IsDefault && _IsInitial) || (IsSecondaryDefault && !_IsInitial))) {
    OnInteract();
  } else if (path.empty() || path != AppearanceAssetPath) {
    OnSelectionChanged();
  } else {
    OnInteract();
  }
}

// Any state other than Owned or CanBuy leaves both flags false: the buy interface shows without a
// price, and a tap gets the "earn somewhere else" notice. The state is read only here, so a change
// in the pool needs another call.
void CreatureEditorButtonEntity::CheckAvailablility() {
  if (UnlockedPath.empty()) {
    _Available = true;
    Show(BuyInterface, false);
    return;
  }
  const std::int32_t state = NamedDataPoolIntHelper::Get(UnlockedPath);
  _Available = state == static_cast<std::int32_t>(EGoodsState::Owned);
  _CanBuy = state == static_cast<std::int32_t>(EGoodsState::CanBuy);
  Show(BuyInterface, !_Available);
  Show(PriceContainer, _CanBuy);
  if (engine::Label* label = PriceLabel.Get()) label->SetText(std::to_string(Price));
}

void CreatureEditorButtonEntity::OnSelectionChanged() {
  ShowImage(NormalImageBG, true);
  ShowImage(SelectedImageBG, false);
}

void CreatureEditorButtonEntity::OnInteract() {
  if (_Available) {
    if (IsSelectable) {
      // Dispatched before the images are switched, since this button may be listening too and its
      // own OnSelectionChanged would otherwise undo the selected look.
      Dispatch(ACM::SIG_SELECTION_CHANGED);
      ShowImage(NormalImageBG, false);
      ShowImage(SelectedImageBG, true);
    }
    ApplySelection();
    return;
  }
  if (!_CanBuy) {
    goods_purchase::ShowNotice(TR_EARN_SOMEWHERE_ELSE);
    return;
  }
  // Having exactly the price is enough: at a price of 80, 79 gems bring the notice and 80 go on to
  // the popup.
  if (NamedDataPoolIntHelper::Get(G::NS_GEMS) < Price) {
    goods_purchase::ShowNotice(TR_NOT_ENOUGH_GEMS);
    return;
  }
  // A free or unnamed item is not offered; and one purchase at a time: a
  // second tap must not queue a second popup that would buy the item twice.
  if (Price < 1 || NameTR.empty() || _BuyPending) return;
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, &CreatureEditorButtonEntity::OnBuy));
    signals->RegisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, &CreatureEditorButtonEntity::OnClose));
  }
  _BuyPending = true;
  goods_purchase::AskToBuy(NameTR, Price);
}

// The first branch that fits wins, so a button with both a Style and a Color writes the style.
// Values go below the current path: with a path ending in "Koerper" and the colour field "Color1",
// the key ends in "Koerper.Color1". The later branches change the catalogue's selection and write
// no creature data here.
void CreatureEditorButtonEntity::ApplySelection() {
  AppearanceColorManager* acm = CS::ACM();
  if (!acm) {
    CS::LE("CreatureEditorButtonEntity - no appearance catalogue");
    return;
  }
  const std::string path = acm->AppearancePath();
  const std::string colorField = acm->AppearanceColor();
  const std::string materialField = acm->AppearanceMaterial();
  if (Style != NoStyle && !path.empty()) {
    // Remove is a request, not a style to store; the pool gets NoStyle, which the scene can set
    // per button.
    const ECreatureStyle written = Style == ECreatureStyle::Remove ? NoStyle : Style;
    NamedDataPoolIntHelper::Set(path + ".Asset", static_cast<std::int32_t>(written));
  } else if (Color != EColors::None && !path.empty() && !colorField.empty()) {
    NamedDataPoolIntHelper::Set(path + "." + colorField, static_cast<std::int32_t>(Color));
  } else if (MaterialConfig != EAppearanceMaterials::None && !path.empty() && !materialField.empty()) {
    NamedDataPoolIntHelper::Set(path + "." + materialField, static_cast<std::int32_t>(MaterialConfig));
  } else if (Race != ECreatureRace::None && !path.empty()) {
    // A race is stored at the path itself, without a suffix, and before the signal, so that
    // listeners reading the pool find the new race.
    NamedDataPoolIntHelper::Set(path, static_cast<std::int32_t>(Race));
    Dispatch(ACM::SIG_RACE_CHANGED);
  } else if (!AppearanceAssetPath.empty()) {
    acm->SetAppearancePath(AppearanceAssetPath);
    if (!AppearanceColorPath.empty()) acm->SetAppearanceColor(AppearanceColorPath);
    if (!AppearanceMaterialPath.empty()) acm->SetAppearanceMaterial(AppearanceMaterialPath);
  } else if (!AppearanceColorPath.empty()) {
    acm->SetAppearanceColor(AppearanceColorPath);
    Dispatch(ACM::SIG_EDITOR_SELECT_COLOR);
  } else if (!AppearanceMaterialPath.empty()) {
    acm->SetAppearanceMaterial(AppearanceMaterialPath);
    Dispatch(ACM::SIG_EDITOR_SELECT_MATERIAL);
  } else {
    engine::Console::Error("CreatureEditorButtonEntity - OnInteract called but no data given [Style=" +
                           NameOf(Style) + "] [Color=" + NameOf(Color) + "] [AAP=" + AppearanceAssetPath +
                           "] [ACP=" + AppearanceColorPath + "]");
  }
}

void CreatureEditorButtonEntity::OnBuy() {
  // The confirmation of another queued popup buys nothing; this one waits on.
  if (!goods_purchase::AnswerIsForBuyPopup()) return;
  // Detached before paying, so a failed payment also ends this attempt and a later tap can ask
  // again. The goods state is reread and the sticker unlocked only once Pay has succeeded.
  UnregisterBuyPopupHandlers();
  if (!goods_purchase::Pay(Price, UnlockedPath)) return;
  CheckAvailablility();
  goods_purchase::UnlockSticker(InternalStickerID);
}

void CreatureEditorButtonEntity::OnClose() {
  // Closing another queued popup leaves the buy popup still to be answered.
  if (goods_purchase::AnswerIsForBuyPopup()) UnregisterBuyPopupHandlers();
}

void CreatureEditorButtonEntity::UnregisterBuyPopupHandlers() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE,
                                Callback::Bind(this, &CreatureEditorButtonEntity::OnBuy));
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, &CreatureEditorButtonEntity::OnClose));
  }
  // Cleared even without a signal service, otherwise OnInteract would refuse every further
  // purchase.
  _BuyPending = false;
}
