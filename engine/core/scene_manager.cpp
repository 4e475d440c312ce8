/*
 * Keeps scene and template builders in one shared registry and runs the template builders. Scene
 * loads are passed on to the Engine, while instantiating calls a builder inside a BuildScope,
 * which brackets the work with the Engine's BeginBuild and EndBuild.
 */
#include "engine/core/scene_manager.h"

#include <map>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {
struct Registry {
  std::map<std::string, SceneManager::SceneBuilder, std::less<>> scenes;
  std::map<std::string, SceneManager::TemplateBuilder, std::less<>> templates;
};
Registry& Reg() {
  // Constructed on the first call, so registering from a static initializer in another source file
  // works in whatever order those run.
  static Registry registry;
  return registry;
}
}  // namespace

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its earlier builder.
  Reg().scenes[std::move(name)] = std::move(builder);
}

void SceneManager::RegisterTemplate(std::string path, TemplateBuilder builder) {
  Reg().templates[std::move(path)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) { return Reg().scenes.find(name) != Reg().scenes.end(); }
bool SceneManager::HasTemplate(std::string_view path) {
  return Reg().templates.find(path) != Reg().templates.end();
}

void SceneManager::ClearRegistrations() {
  Reg().scenes.clear();
  Reg().templates.clear();
}

const SceneManager::SceneBuilder* SceneManager::FindScene(std::string_view name) {
  auto it = Reg().scenes.find(name);
  // The pointer leads into the map: adding other scenes leaves it valid, but ClearRegistrations
  // ends its life.
  return it == Reg().scenes.end() ? nullptr : &it->second;
}

bool SceneManager::LoadScene(const std::string& name) { return Engine::Instance().LoadSceneNow(name); }

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Instance().LoadSceneLater(name);
}

const std::string& SceneManager::ActiveSceneName() { return Engine::Instance().ActiveSceneName(); }

GameObject* SceneManager::Instantiate(std::string_view path, GameObject* parent) {
  auto it = Reg().templates.find(path);
  if (it == Reg().templates.end()) {
    Console::Error("Template '" + std::string(path) + "' couldn't be instantiated: nothing is registered at that path");
    return nullptr;
  }
  // Copy: the builder may register further templates.
  const TemplateBuilder builder = it->second;
  return Instantiate(builder, parent);
}

GameObject* SceneManager::Instantiate(const TemplateBuilder& builder, GameObject* parent) {
  Handle<GameObject> root;
  {
    BuildScope scope;
    root = builder();
    // Parented while the scope is still open, so the callbacks already see the object in its final
    // place.
    if (root && parent) root->SetParent(parent);
  }
  // Read only after the inner block has closed the scope, because callbacks may run there and
  // affect the root; hence a Handle rather than a raw pointer.
  return root.Get();
}

BuildScope::BuildScope() { Engine::Instance().BeginBuild(); }
BuildScope::~BuildScope() { Engine::Instance().EndBuild(); }

}  // namespace engine
