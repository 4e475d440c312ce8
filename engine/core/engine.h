#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Application;
class Input;
class Preferences;
class Random;
class Resources;
class RoutineScheduler;
class SceneLoad;

struct EngineConfig {
  std::filesystem::path dataDir;    // already resolved and existing
  std::filesystem::path assetsDir;  // root of resources by path
  std::filesystem::path fallbackAssetsDir;  // searched after assetsDir (generated stand-ins); empty for none
  bool headless = true;
  std::uint32_t randomSeed = 5489;
};

// A facility stepped by the engine at fixed points of the frame (UI events,
// physics, drawing, audio). Registered by the facility itself; the engine
// never knows what it is. Systems are called in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Once per frame after the new input is in and the start callbacks have
  // run, before any fixed step or update: work that reacts to input (the UI
  // event system) and must not depend on the order behaviours were made in.
  virtual void AfterInput() {}
  virtual void FixedStep(float dt) {}
  virtual void Render() {}
  virtual void EndFrame() {}
};

// The running engine: scene tree, frame loop, time and the platform services.
// One exists at a time; game code reaches it through the free accessors and
// static facades (Time, SceneManager, Console).
//
// Frame order (Frame):
//   1. time advances, input takes the events fed since the last frame
//   2. asynchronous scene loads requested earlier complete
//   3. start callbacks of behaviours not yet started
//   4. systems' AfterInput: UI pointer events (press, drag, click) reach
//      their handlers, so every handler has started and every update of the
//      frame sees their effects
//   5. fixed steps (0.02 s each, from the scaled time): behaviours, systems
//   6. start callbacks again (for behaviours enabled by steps 4 and 5)
//   7. frame updates
//   8. routine resumptions (next frame, seconds, conditions)
//   9. late updates
//  10. drawing
//  11. end-of-frame routines
//  12. deferred destroys (disabled and destroyed callbacks, then release)
class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Instance();
  static bool Exists();

  void Frame(float frameTime);
  void SendApplicationPause(bool paused);

  const EngineConfig& Config() const { return _config; }
  Application& App() { return *_application; }
  Input& GetInput() { return *_input; }
  Preferences& Prefs() { return *_preferences; }
  Random& Rand() { return *_random; }
  Resources& Assets() { return *_resources; }
  RoutineScheduler& Routines() { return *_routines; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Time.
  float DeltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }
  double GameTime() const { return _gameTime; }
  double UnscaledTime() const { return _unscaledTime; }
  std::uint64_t FrameCount() const { return _frameCount; }
  static constexpr float kFixedDeltaTime = 0.02f;
  // Longest stretch of scaled time one frame turns into fixed steps.
  static constexpr float kMaxFixedCatchUp = 1.f / 3.f;

  // Scene tree (used by GameObject and SceneManager).
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
  const std::string& ActiveSceneName() const { return _activeScene; }
  // Counts scene loads (LoadScene and completed asynchronous loads); raised
  // before the new scene is built, so its objects already see the new count.
  std::uint64_t SceneLoadCount() const { return _sceneLoadCount; }
  // Tells engines of one process apart, also one made at the address of an
  // earlier one; facilities that keep per-engine state compare it.
  std::uint64_t Serial() const { return _serial; }
  void BeginBuild() { ++_buildDepth; }
  void EndBuild();
  bool Building() const { return _buildDepth > 0; }
  bool LoadSceneNow(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneLater(const std::string& name);
  // Runs the deferred destroys now (used between frames and by loads).
  void ProcessDestroys();

 private:
  friend class GameObject;
  friend class Behaviour;
  friend void Destroy(Object* target);

  void AddRoot(std::unique_ptr<GameObject> root);
  std::unique_ptr<GameObject> DetachRoot(GameObject* root);
  void RegisterBehaviour(Behaviour* b);
  void QueueDestroy(Object* target);
  // Destroy was called on this very object (not only on an ancestor) and it
  // is not released yet.
  bool DestroyRequested(const Object* target) const { return _pendingDestroy.count(const_cast<Object*>(target)) != 0; }
  // Registers a behaviour again if a sweep dropped it while it read as
  // destroyed (it lives on after all).
  void EnsureRegistered(Behaviour* b);
  void NoteConstructed(GameObject* o) { _constructed.push_back(o); }
  void ForgetPending(GameObject* subtree);
  void RunStarts();
  template <class Fn>
  void ForEachLiveBehaviour(Fn fn);
  template <class Fn>
  void ForEachSystem(Fn fn);
  void DestroyScene(bool includeSurvivors);
  void CompleteLoads();

  EngineConfig _config;
  std::unique_ptr<Application> _application;
  std::unique_ptr<Input> _input;
  std::unique_ptr<Preferences> _preferences;
  std::unique_ptr<Random> _random;
  std::unique_ptr<Resources> _resources;
  std::unique_ptr<RoutineScheduler> _routines;
  std::vector<EngineSystem*> _systems;

  std::vector<std::unique_ptr<GameObject>> _roots;
  std::vector<Handle<Behaviour>> _behaviours;  // creation order
  // Reused by the per-frame passes (see ForEachLiveBehaviour).
  std::vector<Handle<Behaviour>> _behaviourSnapshot;
  std::vector<EngineSystem*> _systemSnapshot;
  int _behaviourPassDepth = 0;
  int _systemPassDepth = 0;
  std::vector<Object*> _destroyQueue;
  std::unordered_set<Object*> _pendingDestroy;
  std::vector<GameObject*> _constructed;
  std::vector<std::shared_ptr<SceneLoad>> _pendingLoads;
  std::string _activeScene;
  std::uint64_t _sceneLoadCount = 0;
  std::uint64_t _serial = 0;
  int _buildDepth = 0;
  bool _tearingDown = false;

  float _deltaTime = 0.f;
  float _unscaledDeltaTime = 0.f;
  float _timeScale = 1.f;
  double _gameTime = 0;
  double _unscaledTime = 0;
  double _fixedAccumulator = 0;
  std::uint64_t _frameCount = 0;
  bool _inFixedStep = false;
};

// Free accessors to the running engine's platform services.
Application& App();
Input& CurrentInput();
Preferences& StoredPreferences();
Random& Rand();
Resources& Assets();

// Time of the running engine.
class Time {
 public:
  static float DeltaTime() { return Engine::Instance().DeltaTime(); }
  static float UnscaledDeltaTime() { return Engine::Instance().UnscaledDeltaTime(); }
  static float TimeScale() { return Engine::Instance().TimeScale(); }
  static void SetTimeScale(float s) { Engine::Instance().SetTimeScale(s); }
  static float GameTime() { return static_cast<float>(Engine::Instance().GameTime()); }
  static float UnscaledTime() { return static_cast<float>(Engine::Instance().UnscaledTime()); }
  static std::uint64_t FrameCount() { return Engine::Instance().FrameCount(); }
  static float FixedDeltaTime() { return Engine::kFixedDeltaTime; }
};

}  // namespace engine
