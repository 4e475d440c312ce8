/*
 * Stores the track id and then sends the start signal; the order matters because the signal's
 * handler takes the id out of the cache.
 */
#include "presentation/audio/music_entity.h"

#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"

void MusicEntity::OnEnabled() {
  SimpleStringCacheManager* cache = CS::SSCM();
  IIHierarchicalSignalService* signals = CS::NSSvc();
  // Both services are checked first, so no id is left behind without a signal.
  if (!cache || !signals) return;
  cache->AddSet(std::string(GlobalDefinitions::SSCM_MUSIC_TRACK), MusicID);
  signals->Dispatch(GlobalDefinitions::SIG_START_MUSIC);
}
