/*
 * Runs the game's frame loop and owns the scene tree, the list of behaviours and the platform
 * services. Frame advances the clocks, then calls behaviours and systems phase by phase, each
 * phase working from a snapshot so that callbacks may add or remove things. Destroying is split in
 * two: requests are queued as they come, and ProcessDestroys later runs the callbacks and releases
 * the objects. Building is bracketed by BeginBuild and EndBuild, which hold back activation until
 * the outermost bracket closes.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/console.h"
#include "engine/core/input.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
constexpr const char* kPreferencesFile = "preferences.dat";
}  // namespace

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
  static std::uint64_t lastSerial = 0;
  _serial = ++lastSerial;
  if (g_engine) Console::Error("A second engine was created; the first one is no longer reachable");
  g_engine = this;
  _application = std::make_unique<Application>();
  _application->SetHeadless(_config.headless);
  _input = std::make_unique<Input>();
  _preferences = std::make_unique<Preferences>(_config.dataDir / kPreferencesFile);
  _random = std::make_unique<Random>(_config.randomSeed);
  _resources = std::make_unique<Resources>(_config.assetsDir);
  _resources->SetFallbackRoot(_config.fallbackAssetsDir);
  _routines = std::make_unique<RoutineScheduler>();
}

// The order matters: disabled and destroyed callbacks run while the services and Instance() still
// work, and preferences are saved after them, so values stored by a last callback are kept.
Engine::~Engine() {
  _tearingDown = true;
  DestroyScene(true);
  ProcessDestroys();
  _routines->StopAll();
  _preferences->Save();
  _routines.reset();
  // A newer engine may have taken the pointer, and then it must stay.
  if (g_engine == this) g_engine = nullptr;
}

// Needs a living engine, as the pointer is not checked; Exists() tells.
Engine& Engine::Instance() { return *g_engine; }
bool Engine::Exists() { return g_engine != nullptr; }

Application& App() { return Engine::Instance().App(); }
Input& CurrentInput() { return Engine::Instance().GetInput(); }
Preferences& StoredPreferences() { return Engine::Instance().Prefs(); }
Random& Rand() { return Engine::Instance().Rand(); }
Resources& Assets() { return Engine::Instance().Assets(); }

void Engine::AddSystem(EngineSystem* system) {
  // Adding a system twice has no effect, so each is called once per pass.
  if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}
void Engine::RemoveSystem(EngineSystem* system) { std::erase(_systems, system); }

// ---- tree bookkeeping ----

void Engine::AddRoot(std::unique_ptr<GameObject> root) { _roots.push_back(std::move(root)); }

// Ownership goes to the caller, so ignoring the result destroys the object. An object that is not
// a root gives null.
std::unique_ptr<GameObject> Engine::DetachRoot(GameObject* root) {
  auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == root; });
  if (it == _roots.end()) return nullptr;
  auto owned = std::move(*it);
  _roots.erase(it);
  return owned;
}

void Engine::RegisterBehaviour(Behaviour* b) {
  // Drop handles of released behaviours once they are a large share.
  if (_behaviours.size() > 64 && _behaviours.size() == _behaviours.capacity()) {
    // Sweeping only when the vector is full, just before it would have to grow, spares most
    // registrations the walk.
    std::erase_if(_behaviours, [](const Handle<Behaviour>& h) { return !h; });
  }
  _behaviours.emplace_back(b);
}

// A second handle to the same behaviour would make each pass call it twice, hence the search. One
// that was dropped comes back at the end of the order.
void Engine::EnsureRegistered(Behaviour* b) {
  const Handle<Behaviour> handle(b);
  for (const auto& h : _behaviours)
    if (h.SameTarget(handle)) return;
  _behaviours.push_back(handle);
}

template <class Fn>
void Engine::ForEachLiveBehaviour(Fn fn) {
  // A snapshot: behaviours added during the pass wait for the next one. The
  // buffer is kept so that a frame allocates nothing; a pass inside a pass (a
  // callback sending a pause notice) takes its own.
  std::vector<Handle<Behaviour>> own;
  // A nested pass must not refill the shared buffer, because the outer loop is still iterating
  // over it.
  std::vector<Handle<Behaviour>>& snapshot = _behaviourPassDepth == 0 ? _behaviourSnapshot : own;
  snapshot.assign(_behaviours.begin(), _behaviours.end());
  ++_behaviourPassDepth;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{_behaviourPassDepth};
  // Each handle is resolved just before its call, so a behaviour released or disabled by an
  // earlier callback of the pass is skipped.
  for (const auto& h : snapshot)
    if (Behaviour* b = h.Get(); b && b->_enabledState) fn(*b);
}

template <class Fn>
void Engine::ForEachSystem(Fn fn) {
  // As above; a system removed by an earlier one in the same pass (and
  // perhaps deleted) is not called.
  std::vector<EngineSystem*> own;
  std::vector<EngineSystem*>& snapshot = _systemPassDepth == 0 ? _systemSnapshot : own;
  snapshot.assign(_systems.begin(), _systems.end());
  ++_systemPassDepth;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{_systemPassDepth};
  // The search compares addresses only and never reads through a pointer that may be stale.
  for (EngineSystem* s : snapshot)
    if (std::find(_systems.begin(), _systems.end(), s) != _systems.end()) fn(*s);
}

void Engine::EndBuild() {
  if (--_buildDepth > 0) return;
  // Only the outermost scope activates: the whole tree exists before the first
  // created callback runs.
  std::vector<Handle<GameObject>> built(_constructed.begin(), _constructed.end());
  // Emptied before any callback runs, because a callback may open a build of its own and note new
  // objects here.
  _constructed.clear();
  std::function<void(GameObject&)> finish = [&](GameObject& o) {
    o._underConstruction = false;
    for (auto& c : o._children) finish(*c);
  };
  // The marks are cleared on all trees first, so that no callback of the next loop meets a
  // finished object still marked as under construction.
  for (auto& h : built)
    if (GameObject* o = h.Get()) finish(*o);
  // Handles are resolved again, since refreshing one object may release a later one.
  for (auto& h : built)
    if (GameObject* o = h.Get(); o && (!o->_parent || !o->_parent->_underConstruction)) o->RefreshSubtree();
}

// ---- destroy ----

void Engine::QueueDestroy(Object* target) {
  // The set decides whether a request still counts and the queue keeps the order; a repeated
  // request adds nothing.
  if (_pendingDestroy.insert(target).second) _destroyQueue.push_back(target);
}

// Queue entries for the subtree become dangling pointers once it is released. Taking them out of
// the set lets ProcessDestroys skip them unread: with a parent and its child both queued, the
// child goes with the parent and its own entry is passed over.
void Engine::ForgetPending(GameObject* subtree) {
  _pendingDestroy.erase(subtree);
  for (auto& c : subtree->_components) _pendingDestroy.erase(c.get());
  for (auto& child : subtree->_children) ForgetPending(child.get());
}

void Engine::ProcessDestroys() {
  // Callbacks below may destroy more; loop until nothing is pending.
  while (!_destroyQueue.empty()) {
    std::vector<Object*> batch;
    // Requests made by callbacks land in the emptied queue and not in the vector being looped
    // over; the outer loop takes them up next.
    batch.swap(_destroyQueue);
    for (Object* target : batch) {
      if (!_pendingDestroy.count(target)) continue;  // released with an ancestor
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        // Disabled callbacks for the whole subtree, then destroyed callbacks.
        // A callback may move objects out of the subtree (they live on, see
        // SetParent) or into it (they go with it), so each pass walks the
        // tree as it is now and the passes repeat until no behaviour is left
        // to tell; a walk stops at an object that lives on again.
        bool again = true;
        std::function<void(GameObject&, const std::function<void(Behaviour&)>&)> walk =
            [&](GameObject& o, const std::function<void(Behaviour&)>& fn) {
              // Indexes with the size read afresh, because a callback may add or remove components
              // and children during the walk.
              for (std::size_t i = 0; i < o._components.size() && o.IsDestroyed(); ++i) fn(*o._components[i]);
              for (std::size_t i = 0; i < o._children.size() && o.IsDestroyed(); ++i) walk(*o._children[i], fn);
            };
        while (again) {
          again = false;
          walk(*go, [&](Behaviour& b) {
            if (!b._enabledState) return;
            // Cleared before the call, so a later walk does not tell the behaviour again.
            b._enabledState = false;
            b.OnDisabled();
            again = true;
          });
          // Destroyed callbacks wait until a full walk finds nothing left to disable. If
          // OnDisabled moves an enabled object into the subtree, the next round disables it first.
          if (again) continue;
          walk(*go, [&](Behaviour& b) {
            // A behaviour that was never created gets no destroyed callback.
            if (!b._created || b._destroyedNotified) return;
            b._destroyedNotified = true;
            b.OnDestroyed();
            again = true;
          });
        }
        // Must come before the release, as it walks the subtree.
        ForgetPending(go);
        if (go->_parent) {
          auto& siblings = go->_parent->_children;
          auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == go; });
          if (it != siblings.end()) {
            // Held in a local so that the entry is already out of the list when the destructor
            // runs at the end of the block.
            auto owned = std::move(*it);
            siblings.erase(it);
          }
        } else {
          // Dropping the returned pointer releases the tree.
          DetachRoot(go);
        }
      } else if (auto* b = static_cast<Behaviour*>(target)) {
        _pendingDestroy.erase(b);
        if (b->_enabledState) {
          b->_enabledState = false;
          b->OnDisabled();
        }
        if (b->_created && !b->_destroyedNotified) {
          b->_destroyedNotified = true;
          b->OnDestroyed();
        }
        auto& comps = b->_gameObject->_components;
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& c) { return c.get() == b; });
        if (it != comps.end()) {
          auto owned = std::move(*it);
          comps.erase(it);
        }
      }
    }
  }
}

// ---- scenes ----

void Engine::DestroyScene(bool includeSurvivors) {
  // Only requests the destroys; the roots stay in the tree until ProcessDestroys.
  for (auto& root : _roots)
    if (includeSurvivors || !root->_survivesLoads) Destroy(root.get());
}

// An unknown name is refused before anything is touched, so the current scene stays. Called
// directly, the old roots are only queued and still exist while the builder runs; CompleteLoads
// has released them by then.
bool Engine::LoadSceneNow(const std::string& name) {
  const auto* builder = SceneManager::FindScene(name);
  if (!builder) {
    Console::Error("Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
    return false;
  }
  DestroyScene(false);
  _activeScene = name;
  ++_sceneLoadCount;
  BeginBuild();
  (*builder)();
  EndBuild();
  return true;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneLater(const std::string& name) {
  auto load = std::make_shared<SceneLoad>(name);
  if (!SceneManager::FindScene(name)) {
    Console::Error("Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
    // A failed request still gives a handle, already marked done, so a caller waiting on it does
    // not hang.
    load->_done = true;
    load->_failed = true;
    return load;
  }
  _pendingLoads.push_back(load);
  return load;
}

void Engine::CompleteLoads() {
  // Taken out first, so a load requested by a callback during this loop waits for the next frame.
  auto loads = std::move(_pendingLoads);
  _pendingLoads.clear();
  for (auto& load : loads) {
    // The old scene is gone before the new one's callbacks run.
    DestroyScene(false);
    ProcessDestroys();
    load->_failed = !LoadSceneNow(load->_name);
    load->_done = true;
  }
}

// ---- frame ----

void Engine::RunStarts() {
  // Disabled behaviours are passed over and start in a later call, once enabled. Those made by a
  // start callback wait for the next call too, as they are not in the snapshot.
  ForEachLiveBehaviour([](Behaviour& b) {
    if (!b._started) {
      b._started = true;
      b.OnStart();
    }
  });
}

void Engine::Frame(float frameTime) {
  // The negated test also catches NaN, which fails every comparison; a negative or infinite time
  // becomes 0 as well.
  if (!(frameTime >= 0.f) || !std::isfinite(frameTime)) frameTime = 0.f;
  ++_frameCount;
  _unscaledDeltaTime = frameTime;
  _deltaTime = frameTime * _timeScale;
  // At a time scale of 0.5, a frame of 0.016 s adds 0.008 s here and the full 0.016 s to the
  // unscaled clock.
  _gameTime += _deltaTime;
  _unscaledTime += frameTime;
  _routines->SetClock(_frameCount, _gameTime, _unscaledTime);
  _input->BeginFrame();

  CompleteLoads();
  RunStarts();
  ForEachSystem([](EngineSystem& s) { s.AfterInput(); });

  // Time above the cap is never made up in fixed steps, though the game clock has counted it. From
  // an empty accumulator, a 1 s frame adds a third of a second: 16 steps, with about 0.013 s
  // carried over.
  _fixedAccumulator += std::min(_deltaTime, kMaxFixedCatchUp);
  // The epsilon keeps 0.02 s frames at exactly one step each despite rounding.
  while (_fixedAccumulator + 1e-6 >= kFixedDeltaTime) {
    _fixedAccumulator -= kFixedDeltaTime;
    // While this is set, DeltaTime() gives the fixed step instead of the frame's time.
    _inFixedStep = true;
    ForEachLiveBehaviour([](Behaviour& b) {
      if (b._started) b.OnFixedStep();
    });
    ForEachSystem([](EngineSystem& s) { s.FixedStep(kFixedDeltaTime); });
    _inFixedStep = false;
  }
  // A step taken thanks to the epsilon can leave a tiny negative rest: 0.0199995 - 0.02 is
  // -0.0000005.
  if (_fixedAccumulator < 0) _fixedAccumulator = 0;

  RunStarts();
  ForEachLiveBehaviour([](Behaviour& b) {
    if (b._started) b.OnUpdate();
  });
  _routines->RunRoutinePhase(_frameCount, _gameTime, _unscaledTime);
  ForEachLiveBehaviour([](Behaviour& b) {
    // A behaviour made during the updates is in this snapshot but not yet started, so its first
    // late update comes after its start in a later frame.
    if (b._started) b.OnLateUpdate();
  });
  ForEachSystem([](EngineSystem& s) { s.Render(); });
  _routines->RunEndOfFramePhase(_frameCount);
  // Follows drawing and the routines, so objects destroyed during the frame stay in memory until
  // both are done; EndFrame then sees the tree without them.
  ProcessDestroys();
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::SendApplicationPause(bool paused) {
  // Has no check for having started, so an enabled behaviour can hear of a pause before its
  // OnStart.
  ForEachLiveBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
  // Saving after the callbacks includes what they stored; resuming saves nothing.
  if (paused) _preferences->Save();
}

}  // namespace engine
