/*
 * Picks the sticker to search for and shows the one hiding place that matches it. Enabling first
 * settles the current id with the sticker manager and then switches the scene's entities by that
 * id. A tapped entity calls back into the controller, which unlocks the sticker, fills the string
 * cache for the popup and dispatches its signal.
 */
#include "presentation/stickers/location_sticker_controller.h"

#include <string>

#include "engine/core/console.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "game_state/sticker.h"
#include "game_state/sticker_manager.h"
#include "presentation/localisation/loca.h"
#include "presentation/stickers/location_sticker_entity.h"

namespace {
using G = GlobalDefinitions;

// A profile counts as loaded when the pool holds both entries the draw depends on: the search
// sticker and the playtime used to stamp it.
bool ProfileLoaded() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  return pool && pool->Exists(StickerManager::NS_SEARCH_STICKER) && pool->Exists(G::NS_STAT_PLAYTIME);
}
}  // namespace

void LocationStickerController::OnEnabled() {
  if (!CS::STM() || !ProfileLoaded()) {
    engine::Console::Warning("LocationStickerController: no profile loaded, no sticker hides in " +
                             GetGameObject()->Name());
    HideAll();
    return;
  }
  ChooseSearchSticker();
  CheckEnableSticker();
}

std::int32_t LocationStickerController::ChooseSearchSticker() {
  StickerManager* stm = CS::STM();
  std::int32_t current = stm->CurrentSearchSticker();
  // Ids start at 1. If sticker 7 is stored but already unlocked, current becomes -1 and falls into
  // the draw below.
  if (current >= 1 && stm->IsUnlocked(current)) {
    engine::Console::Warning("LocationStickerController: search sticker " + std::to_string(current) +
                             " is already unlocked, a new one is drawn");
    current = -1;
  }
  if (current <= 0) {
    // The draw may yield an id without a sticker; the null result then becomes -1, which is stored
    // as "none".
    const Sticker* drawn = stm->GetSticker(stm->GetRandomAvailableSticker(EStickerGroup::LOCATION));
    current = drawn ? drawn->InternalID : -1;
    stm->SetCurrentSearchSticker(current);
    // Only a successful draw stamps the playtime, so an empty one leaves the earlier stamp in
    // place.
    if (current >= 1) stm->SetStickerTime(NamedDataPoolIntHelper::Get(G::NS_STAT_PLAYTIME));
  }
  return current;
}

void LocationStickerController::CheckEnableSticker() {
  if (Entities.empty()) return;
  StickerManager* stm = CS::STM();
  // The manager and profile are checked again because this method is public and can be called
  // without the checks in OnEnabled. With -1 no entity matches, so they are all hidden.
  const std::int32_t current = stm && ProfileLoaded() ? stm->CurrentSearchSticker() : -1;
  for (const auto& handle : Entities) {
    LocationStickerEntity* entity = handle.Get();
    if (!entity) continue;
    if (current >= 1 && entity->InternalID == current) {
      entity->GetGameObject()->SetActive(true);
      // Only the matching entity gets the controller and loads its picture; the hidden ones load
      // nothing here.
      entity->SetControllerAndLoadImage(this);
    } else {
      entity->GetGameObject()->SetActive(false);
    }
  }
}

void LocationStickerController::HideAll() {
  for (const auto& handle : Entities)
    if (LocationStickerEntity* entity = handle.Get()) entity->GetGameObject()->SetActive(false);
}

void LocationStickerController::HasCollected(std::int32_t InternalStickerID) {
  StickerManager* stm = CS::STM();
  // An unknown id ends here, before any unlock or popup.
  if (!stm || !stm->GetSticker(InternalStickerID)) return;
  if (stm->IsUnlocked(InternalStickerID)) engine::Console::Error(std::string(MSG_ALREADY_UNLOCKED));
  stm->Unlock(InternalStickerID);

  const std::string id = std::to_string(InternalStickerID);
  // The plain translation serves as the text when there is no Loca service; otherwise it is
  // replaced by one with the sticker's title filled in for VALUE.
  std::string text = CS::TR(std::string(PlayerManager::TR_STICKER_FOUND_TEXT));
  if (::Loca* loca = CS::Loca())
    text = loca->TR(std::string(PlayerManager::TR_STICKER_FOUND_TEXT),
                    LocaReplacement{{"VALUE", CS::TR(Sticker::TitleKey(InternalStickerID))}});
  if (SimpleStringCacheManager* strings = CS::SSCM()) {
    strings->AddSet(std::string(G::SSCM_POPUP_TITLE), CS::TR(std::string(PlayerManager::TR_STICKER_FOUND_TITLE)));
    strings->AddSet(std::string(G::SSCM_POPUP_TEXT), text);
    strings->AddSet(std::string(G::SSCM_POPUP_STICKER_ID), id);
  }
  // Dispatched last, so title, text and id are already in the cache when the popup opens.
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(G::SIG_OPEN_POPUP_STICKER_FOUND);
}
