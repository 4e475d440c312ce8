#include "scenes/register_scenes.h"

#include "engine/console.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "game_state/game_state_install.h"

namespace scenes {
namespace {
// Stands where the launch check will go: proves the app runs its start scene.
class StartSceneEntity : public engine::Behaviour {
 protected:
  void OnStart() override { engine::Console::Log("Lumora started"); }
};
}  // namespace

void InstallGame() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallGameState();
}

void RegisterAllScenes() {
  InstallGame();
  engine::SceneManager::RegisterScene(std::string(kStartScene), [] {
    auto* root = engine::GameObject::Create("StartScene");
    root->AddComponent<StartSceneEntity>();
  });
}

}  // namespace scenes
