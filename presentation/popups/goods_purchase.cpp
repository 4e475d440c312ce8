/*
 * Conducts a purchase through the string cache, popup signals and the named data pool, and keeps
 * no state of its own between calls. A caller asks with AskToBuy, tests an incoming answer with
 * AnswerIsForBuyPopup, and then calls Pay, with UnlockSticker following a successful payment.
 * Functions that open a popup write its texts first and dispatch last, because a popup request
 * takes its parameters from the cache.
 */
#include "presentation/popups/goods_purchase.h"

#include "creatures/e_goods_state.h"
#include "engine/core/object.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/sticker_manager.h"
#include "presentation/localisation/loca.h"
#include "presentation/popups/popups_controller.h"

namespace goods_purchase {
namespace {
using G = GlobalDefinitions;

std::string TRWithValue(std::string_view key, const std::string& value) {
  // Without the service the key still goes through CS::TR, but the value is not passed on.
  if (::Loca* loca = CS::Loca()) return loca->TR(std::string(key), LocaReplacement{{"VALUE", value}});
  return CS::TR(std::string(key));
}
void SetString(std::string_view key, const std::string& value) {
  if (SimpleStringCacheManager* strings = CS::SSCM()) strings->AddSet(std::string(key), value);
}
void Dispatch(std::string_view ns) {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(ns);
}
}  // namespace

void ShowNotice(std::string_view messageKey) {
  SetString(G::SSCM_POPUP_TITLE, CS::TR(std::string(TR_ERROR_TITLE)));
  SetString(G::SSCM_POPUP_TEXT, CS::TR(std::string(messageKey)));
  Dispatch(G::SIG_OPEN_POPUP_INFO);
}

void AskToBuy(const std::string& nameTR, std::int32_t price) {
  // The name is itself a translation key: it is translated first and then put into the question as
  // VALUE.
  SetString(G::SSCM_POPUP_TEXT, TRWithValue(TR_BUY_ITEM, CS::TR(nameTR)));
  SetString(G::SSCM_POPUP_COUNT, std::to_string(price));
  Dispatch(G::SIG_OPEN_POPUP_BUY);
}

bool AnswerIsForBuyPopup() {
  engine::GameObject* tagged = engine::GameObject::FindWithTag(PopupsController::TAG);
  PopupsController* controller = tagged ? tagged->GetComponent<PopupsController>() : nullptr;
  // A missing tagged object or component gives false, so the answer is not taken for a purchase.
  return controller && controller->TakesAnswerFor(controller->BuyPopup.Get());
}

bool Pay(std::int32_t price, const std::string& unlockedPath) {
  const std::int32_t gems = NamedDataPoolIntHelper::Get(G::NS_GEMS);
  // A balance equal to the price is enough: 50 gems pay a price of 50 and leave 0, while 49 gems
  // change nothing and bring the notice.
  if (gems < price) {
    ShowNotice(TR_NOT_ENOUGH_GEMS);
    return false;
  }
  NamedDataPoolIntHelper::Set(G::NS_GEMS, gems - price);
  NamedDataPoolIntHelper::Set(unlockedPath, static_cast<std::int32_t>(EGoodsState::Owned));
  return true;
}

void UnlockSticker(std::int32_t stickerId) {
  StickerManager* stickers = CS::STM();
  if (stickerId <= 0 || !stickers || stickers->IsUnlocked(stickerId) || !stickers->GetSticker(stickerId)) return;
  stickers->Unlock(stickerId);
  SetString(G::SSCM_POPUP_TITLE, CS::TR(std::string(TR_STICKER_FOUND_TITLE)));
  // Sticker 7 has its name under the key "sticker:title:7"; that translated name becomes the VALUE
  // of the text.
  SetString(G::SSCM_POPUP_TEXT, TRWithValue(TR_STICKER_FOUND_TEXT, CS::TR("sticker:title:" + std::to_string(stickerId))));
  SetString(G::SSCM_POPUP_STICKER_ID, std::to_string(stickerId));
  Dispatch(G::SIG_OPEN_POPUP_STICKER_FOUND);
}

}  // namespace goods_purchase
