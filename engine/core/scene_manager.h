#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// A pending asynchronous scene load. Completes on a later frame; a load of an
// unknown scene is done at once and failed.
class SceneLoad {
 public:
  explicit SceneLoad(std::string name) : _name(std::move(name)) {}
  const std::string& SceneName() const { return _name; }
  bool IsDone() const { return _done; }
  bool Failed() const { return _failed; }

 private:
  friend class Engine;
  std::string _name;
  bool _done = false;
  bool _failed = false;
};

// Scenes and object templates are C++ functions that build objects and set
// their values, registered under a scene name or a resource path
// ("Prefabs/Sticker/12"). While a builder runs no callback fires; the whole
// tree is built first, then created/enabled run in tree order.
class SceneManager {
 public:
  using SceneBuilder = std::function<void()>;
  // Returns the root of the built template.
  using TemplateBuilder = std::function<GameObject*()>;

  static void RegisterScene(std::string name, SceneBuilder builder);
  static void RegisterTemplate(std::string path, TemplateBuilder builder);
  static bool HasScene(std::string_view name);
  static bool HasTemplate(std::string_view path);
  static void ClearRegistrations();

  // Replaces the scene at once: objects not marked to survive count as
  // destroyed immediately and are released at the end of the frame. False
  // (and an error on the console) for an unknown name.
  static bool LoadScene(const std::string& name);
  static std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  static const std::string& ActiveSceneName();

  // Builds a template and runs its callbacks before returning; null (and an
  // error on the console) for an unknown path.
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
  // Builds with an ad-hoc function, same rules.
  static GameObject* Instantiate(const TemplateBuilder& builder, GameObject* parent = nullptr);

 private:
  friend class Engine;
  static const SceneBuilder* FindScene(std::string_view name);
};

// Builds a subtree without running callbacks until the outermost scope ends.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
