/*
 * Stores the target's name before dispatching, because the changer looks it up in the cache when
 * the signal reaches it.
 */
#include "presentation/scene_changing/scene_request.h"

#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"

void RequestScene(const std::string& sceneName) {
  auto* cache = CS::SSCM();
  auto* signals = CS::NSSvc();
  // Both services are checked up front, so a name is never stored without its signal following.
  if (!cache || !signals) {
    CS::LE("Scene request for '" + sceneName + "' before the services exist");
    return;
  }
  cache->AddSet(std::string(GlobalDefinitions::SSCM_LEVEL_NAME), sceneName);
  signals->Dispatch(GlobalDefinitions::SIG_CHANGE_LEVEL);
}
