#include "game_state/game_state_install.h"

#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"

void InstallGameState() {
  // The game-wide signal names must exist before any scene behaviour attaches.
  Root::JoinStartUp(7, [](Root&) { GlobalDefinitions::InitGlobalDefinitions(); });
  // The statistics key exists only while a profile is loaded: a minute played
  // without one is counted nowhere.
  Root::SetProfileActions(
      [] {
        auto* pool = CS::NamedDataPoolSvc();
        if (pool && pool->Exists(GlobalDefinitions::NS_STAT_PLAYTIME))
          NamedDataPoolIntHelper::AddOne(GlobalDefinitions::NS_STAT_PLAYTIME);
      },
      {});
}
