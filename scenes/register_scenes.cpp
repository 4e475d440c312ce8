#include "scenes/register_scenes.h"

#include "engine/console.h"
#include "engine/object.h"
#include "engine/scene_manager.h"

namespace scenes {
namespace {
// Stands where the launch check will go: proves the app runs its start scene.
class StartSceneEntity : public engine::Behaviour {
 protected:
  void OnStart() override { engine::Console::Log("Lumora started"); }
};
}  // namespace

void RegisterAllScenes() {
  engine::SceneManager::RegisterScene(std::string(kStartScene), [] {
    auto* root = engine::GameObject::Create("StartScene");
    root->AddComponent<StartSceneEntity>();
  });
}

}  // namespace scenes
