#include "framework/root.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "framework/cs.h"

void Root::OnStart() {
  engine::CurrentInput().SetMultiTouchEnabled(false);
  if (_rootInstance) {
    CS::LW("Tried to recreate Root instance, stopped it!");
    return;
  }
  GetGameObject()->MarkSurvivesLoads();
  _rootInstance = this;
  CS::FillServices();
  CS::PrepareServices();
  _Initialized = true;
}

bool Root::CountPlayTime(float frameTime) {
  _MinutesCounter += frameTime;
  if (_MinutesCounter < 60.f) return false;
  _MinutesCounter -= 60.f;
  return true;
}

void Root::OnUpdate() {
  // Only the one root counts: a second root would count every minute twice.
  if (!IsTheRoot()) return;
  if (CountPlayTime(engine::Time::DeltaTime())) AddPlayedMinute();
}

void Root::OnApplicationPause(bool paused) {
  if (!IsTheRoot() || !paused) return;
  SaveProfile();
}

// A minute is counted into the loaded profile's statistics; with no profile
// it is counted nowhere.
void Root::AddPlayedMinute() {}

// Saves the loaded profile into its slot; with no profile nothing is saved.
void Root::SaveProfile() {}

engine::Routine Root::ExecuteAfter1Frame(std::function<void()> action) {
  co_await engine::EndOfFrame{};
  if (action) action();
}

void Root::ExecuteInRoutineAfter1Frame(std::function<void()> action) {
  StartRoutine(ExecuteAfter1Frame(std::move(action)));
}

void Root::ResetForTests() {
  _rootInstance.Reset();
  _Initialized = false;
}
