/*
 * Brings the game up and then keeps its play-time clock. Other layers hand in start-up steps and
 * profile actions, which wait in function-local statics. OnStart fills the services, prepares them
 * and runs the steps in ascending key order; a step joined after that loop is stored but not run
 * by it.
 */
#include "framework/root.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "framework/cs.h"

namespace {
std::map<int, std::function<void(Root&)>>& StartUpSteps() {
  static std::map<int, std::function<void(Root&)>> steps;
  return steps;
}
std::function<void()>& MinutePlayedAction() {
  static std::function<void()> action;
  return action;
}
std::function<void()>& PauseSaveAction() {
  static std::function<void()> action;
  return action;
}
}  // namespace

void Root::SetProfileActions(std::function<void()> minutePlayed, std::function<void()> pauseSave) {
  MinutePlayedAction() = std::move(minutePlayed);
  PauseSaveAction() = std::move(pauseSave);
}

void Root::JoinStartUp(int step, std::function<void(Root&)> action) { StartUpSteps()[step] = std::move(action); }

void Root::OnStart() {
  engine::CurrentInput().SetMultiTouchEnabled(false);
  if (_rootInstance) {
    CS::LW("Tried to recreate Root instance, stopped it!");
    return;
  }
  GetGameObject()->MarkSurvivesLoads();
  // Set before the services and steps run, so they can already reach Instance(), while
  // Initialized() stays false until the last step returns.
  _rootInstance = this;
  CS::FillServices();
  CS::PrepareServices();
  for (auto& [step, action] : StartUpSteps()) action(*this);
  _Initialized = true;
}

bool Root::CountPlayTime(float frameTime) {
  _MinutesCounter += frameTime;
  if (_MinutesCounter < 60.f) return false;
  // Subtracting keeps the remainder: 59.5 plus a 1.0 frame gives 60.5, answers true and leaves 0.5
  // for the next minute.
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

void Root::AddPlayedMinute() {
  if (auto& action = MinutePlayedAction()) action();
}

void Root::SaveProfile() {
  if (auto& action = PauseSaveAction()) action();
}

engine::Routine Root::ExecuteAfter1Frame(std::function<void()> action) {
  co_await engine::EndOfFrame{};
  if (action) action();
}

void Root::ExecuteInRoutineAfter1Frame(std::function<void()> action) {
  StartRoutine(ExecuteAfter1Frame(std::move(action)));
}

// Joined steps and profile actions stay registered, so the next root runs them again.
void Root::ResetForTests() {
  _rootInstance.Reset();
  _Initialized = false;
}
