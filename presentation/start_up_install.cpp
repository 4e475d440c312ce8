#include "presentation/start_up_install.h"

#include <string>

#include "engine/object.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/root.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/level_changer_entity.h"

namespace {
// The music player's class belongs to the sound side, which the root knows
// only by name; it is found among the root object's behaviours by identity
// (dynamic_cast<void*> gives the address of the whole object, which is what
// the root's pointer holds).
engine::Behaviour* MusicPlayerOf(Root& root) {
  if (!root.MusicPlayer) return nullptr;
  const void* wanted = static_cast<const void*>(root.MusicPlayer);
  for (engine::Behaviour* b : root.GetGameObject()->GetComponentsInChildren<engine::Behaviour>(true))
    if (dynamic_cast<const void*>(b) == wanted) return b;
  return nullptr;
}
}  // namespace

void InstallStartUp() {
  Root::JoinStartUp(8, [](Root& root) {
    if (root.LevelChanger) {
      root.LevelChanger->InitLevelChanger();
    } else {
      CS::LE("Root - no LevelChanger set; scene changes are not possible");
    }
  });
  Root::JoinStartUp(9, [](Root& root) {
    if (engine::Behaviour* music = MusicPlayerOf(root)) music->SetEnabled(true);
  });
  Root::JoinStartUp(10, [](Root& root) {
    if (auto* cache = CS::SSCM()) cache->AddSet(std::string(GlobalDefinitions::SSCM_LEVEL_NAME), root.FirstSceneRelease);
  });
  Root::JoinStartUp(11, [](Root&) {
    if (auto* signals = CS::NSSvc()) signals->Dispatch(GlobalDefinitions::SIG_CHANGE_LEVEL);
  });
}
