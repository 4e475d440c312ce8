/*
 * Adds four numbered steps to the root's start-up, whose order carries the first scene change. The
 * changer has to attach its callbacks in step 8 and the name has to be cached in step 10 before
 * step 11 dispatches.
 */
#include "presentation/start_up_install.h"

#include <string>

#include "engine/core/object.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/root.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/scene_changing/level_changer_entity.h"
#include "presentation/audio/play_music_entity.h"

void InstallStartUp() {
  Root::JoinStartUp(8, [](Root& root) {
    if (root.LevelChanger) {
      root.LevelChanger->InitLevelChanger();
    } else {
      // Only logged: the later steps stay joined and still cache and dispatch the first request.
      CS::LE("Root - no LevelChanger set; scene changes are not possible");
    }
  });
  Root::JoinStartUp(9, [](Root& root) {
    if (root.MusicPlayer) root.MusicPlayer->SetEnabled(true);
  });
  Root::JoinStartUp(10, [](Root& root) {
    if (auto* cache = CS::SSCM()) cache->AddSet(std::string(GlobalDefinitions::SSCM_LEVEL_NAME), root.FirstSceneRelease);
  });
  Root::JoinStartUp(11, [](Root&) {
    if (auto* signals = CS::NSSvc()) signals->Dispatch(GlobalDefinitions::SIG_CHANGE_LEVEL);
  });
}
