#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

class ToasterEntity;
class LevelChangerEntity;
class PlayMusicEntity;

// The behaviour on the root object: starts the services and the game, then
// counts play time and saves the profile when the app is paused. One per run;
// a second one (the root scene loaded again) does nothing at all.
class Root : public engine::Behaviour {
 public:
  // Set in the scene. Held by handle: each reads none once its behaviour is
  // destroyed.
  std::string FirstSceneRelease;
  engine::Handle<ToasterEntity> Toaster;
  engine::Handle<LevelChangerEntity> LevelChanger;
  engine::Handle<PlayMusicEntity> MusicPlayer;
  bool DebugModeActivated = false;

  static Root* Instance() { return _rootInstance.Get(); }
  static bool Initialized() { return _Initialized; }

  // Runs `action` (if any) at the end of the current frame, after drawing.
  engine::Routine ExecuteAfter1Frame(std::function<void()> action);
  void ExecuteInRoutineAfter1Frame(std::function<void()> action);

  // Start-up steps after the services exist (game-wide signals, scene changer,
  // music, the first scene request), joined by the layers that own them and
  // run in step order. Joining a taken step replaces it.
  static void JoinStartUp(int step, std::function<void(Root&)> action);

  // What a played minute and an application pause do to the loaded profile.
  // Set by the game-state layer, which owns the profile; none does nothing.
  static void SetProfileActions(std::function<void()> minutePlayed, std::function<void()> pauseSave);

  float MinutesCounter() const { return _MinutesCounter; }
  // Adds a frame's time; true when a whole minute completed (at most one per call).
  bool CountPlayTime(float frameTime);

  // Tests only: forget the root instance so a new one can start.
  static void ResetForTests();

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  bool IsTheRoot() const { return _rootInstance.Get() == this; }
  void AddPlayedMinute();
  void SaveProfile();

  static inline engine::Handle<Root> _rootInstance;
  static inline bool _Initialized = false;
  float _MinutesCounter = 0.f;
};
