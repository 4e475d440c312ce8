#include <string>

#include "engine/core/scene_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/scene_changing/level_changer_entity.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
// The light scene between the old and the new scene of every change: the
// old scene is released before the target loads. The advertising side's
// interstitial behaviour, which answers "ads.InterstitialShow", joins it.
void BuildInBetween() { ui::BackgroundCamera(GlobalDefinitions::C_White()); }
}  // namespace

void RegisterInBetweenScene() {
  engine::SceneManager::RegisterScene(std::string(LevelChangerEntity::IN_BETWEEN_SCENE), BuildInBetween);
}

}  // namespace scenes
