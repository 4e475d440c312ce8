#include "game_state/game_state_install.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/cs.h"
#include "framework/i_loca.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/inventory_manager.h"
#include "game_state/player_manager.h"
#include "game_state/player.h"
#include "game_state/savegame_manager.h"
#include "game_state/sticker_manager.h"

void InstallGameState() {
  // Before the scratch caches in the creation order.
  CS::JoinServiceTable<StickerManager>(15, [] {
    return std::make_shared<StickerManager>(CS::LogSvc(), CS::NamedDataPoolSvc(), CS::JSONSvc(), CS::NSSvc());
  });
  // The unlocked list follows the profile just loaded or created.
  CS::JoinResetList(9, [] {
    if (auto* stm = CS::STM()) stm->Reset();
  });
  CS::JoinServiceTable<SavegameManager>(22, [] {
    return std::make_shared<SavegameManager>(CS::JSONSvc(), CS::CompressorSvc(), CS::TextFileSvc(), CS::DateSvc(),
                                             CS::LogSvc());
  });
  CS::JoinServiceTable<InventoryManager>(25, [] {
    return std::make_shared<InventoryManager>(CS::LogSvc(), CS::NamedDataPoolSvc(), CS::NSSvc());
  });
  // Built after the creature manager (row 23), which it is given.
  CS::JoinServiceTable<PlayerManager>(26, [] {
    return std::make_shared<PlayerManager>(CS::LogSvc(), CS::NamedDataPoolSvc(), CS::NSSvc(), CS::SSCM(),
                                           CS::Get<ILoca>(), CS::CRM(), CS::STM());
  });
  // The game-wide signal names must exist before any scene behaviour attaches.
  Root::JoinStartUp(7, [](Root&) { GlobalDefinitions::InitGlobalDefinitions(); });
  Root::SetProfileActions(
      // The statistics key exists only while a profile is loaded: a minute
      // played without one is counted nowhere.
      [] {
        auto* pool = CS::NamedDataPoolSvc();
        if (pool && pool->Exists(GlobalDefinitions::NS_STAT_PLAYTIME))
          NamedDataPoolIntHelper::AddOne(GlobalDefinitions::NS_STAT_PLAYTIME);
      },
      // Pausing saves the loaded profile into the slot the record names; on
      // the profile screen, before any profile is loaded, nothing is saved.
      [] {
        auto* pool = CS::NamedDataPoolSvc();
        auto* savegames = CS::SGM();
        if (!pool || !savegames || !pool->Exists(NamedDataPoolIntHelper::NS_CURRENT_ITEM)) return;
        savegames->Save(pool->Get<Player>(PlayerManager::PLAYER_NS),
                        pool->Get<std::int32_t>(GlobalDefinitions::NS_SAVEGAME_SLOT));
      });
}
