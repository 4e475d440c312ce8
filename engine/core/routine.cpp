#include <string>
#include <utility>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/routine_scheduler.h"

namespace engine {
namespace {
RoutineScheduler* g_current = nullptr;
// Frame times are summed in floating point; a wait of 0.3 s at 0.1 s frames
// must resume on the third frame, not the fourth.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler() : _previous(g_current) { g_current = this; }

RoutineScheduler::~RoutineScheduler() {
  StopAll();
  g_current = _previous;
}

RoutineScheduler& RoutineScheduler::Current() { return *g_current; }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  return StartEntry(owner, std::move(routine), 0);
}

RoutineHandle RoutineScheduler::StartEntry(Behaviour* owner, Routine routine, std::uint64_t parent) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const std::uint64_t id = ++_nextId;
  Entry& e = _entries[id];
  e.id = id;
  e.owner = owner;
  e.ownerKey = owner;
  e.handle = h;
  e.parent = parent;
  h.promise().id = id;
  Resume(id);
  return RoutineHandle(id);
}

void RoutineScheduler::Resume(std::uint64_t id) {
  auto it = _entries.find(id);
  if (it == _entries.end() || it->second.running) return;
  Routine::Handle h = it->second.handle;
  it->second.running = true;
  it->second.kind = WaitKind::None;
  h.resume();
  // The entry may have moved in the map? No: std::map nodes are stable, but it
  // may have been erased by a nested Finish only if it was not running, which
  // it is, so it is still here.
  it = _entries.find(id);
  Entry& e = it->second;
  e.running = false;
  if (e.stopped) {
    Finish(id, false);
  } else if (h.done()) {
    if (auto error = h.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& ex) {
        Console::Error(std::string("Routine ended by an exception: ") + ex.what());
      } catch (...) {
        Console::Error("Routine ended by an unknown exception");
      }
    }
    Finish(id, true);
  }
}

void RoutineScheduler::Finish(std::uint64_t id, bool completed) {
  auto it = _entries.find(id);
  if (it == _entries.end()) return;
  Entry e = std::move(it->second);
  _entries.erase(it);
  if (e.handle) e.handle.destroy();
  if (!e.parent) return;
  auto p = _entries.find(e.parent);
  if (p == _entries.end() || p->second.kind != WaitKind::Child || p->second.child != id) return;
  p->second.child = 0;
  p->second.kind = WaitKind::None;
  // A parent that is still on the stack (the child ended in its first step)
  // simply continues; AwaitChild sees that.
  if (completed && !p->second.running) Resume(e.parent);
}

void RoutineScheduler::Stop(std::uint64_t id) {
  auto it = _entries.find(id);
  if (it == _entries.end()) return;
  if (it->second.child) Stop(it->second.child);
  it = _entries.find(id);
  if (it == _entries.end()) return;
  if (it->second.running) {
    it->second.stopped = true;  // released when it suspends
  } else {
    Finish(id, false);
  }
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
  std::vector<std::uint64_t> ids;
  for (auto& [id, e] : _entries)
    if (e.ownerKey == owner) ids.push_back(id);
  for (auto id : ids) Stop(id);
}

void RoutineScheduler::StopAll() {
  std::vector<std::uint64_t> ids;
  for (auto& [id, e] : _entries) ids.push_back(id);
  for (auto id : ids) Stop(id);
}

void RoutineScheduler::Wait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition) {
  auto it = _entries.find(h.promise().id);
  if (it == _entries.end()) return;
  Entry& e = it->second;
  e.kind = kind;
  ++e.waitSeq;
  e.frame = _frame;
  e.condition = std::move(condition);
  if (kind == WaitKind::Seconds) e.until = _gameTime + seconds;
  if (kind == WaitKind::Realtime) e.until = _unscaledTime + seconds;
}

bool RoutineScheduler::AwaitChild(Routine::Handle parent, Routine child) {
  const std::uint64_t parentId = parent.promise().id;
  auto it = _entries.find(parentId);
  if (it == _entries.end()) return false;
  it->second.kind = WaitKind::Child;
  ++it->second.waitSeq;
  Behaviour* owner = it->second.owner.Get();
  // Reserve the child's id so the parent knows it before its first step runs.
  const std::uint64_t childId = _nextId + 1;
  it->second.child = childId;
  StartEntry(owner, std::move(child), parentId);
  it = _entries.find(parentId);
  if (it == _entries.end()) return true;
  // A parent stopped by the child's first step (its owner disabled or
  // destroyed, or stopped by name) suspends so that Resume releases it; going
  // on would run the code after the co_await on a stopped routine.
  if (it->second.stopped) return true;
  // Suspend only while the child is still running.
  return it->second.kind == WaitKind::Child && _entries.count(childId) != 0;
}

bool RoutineScheduler::Due(const Entry& e, std::uint64_t frame, double gameTime, double unscaledTime) const {
  if (e.running || e.frame >= frame) return false;
  switch (e.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      return gameTime + kTimeEpsilon >= e.until;
    case WaitKind::Realtime:
      return unscaledTime + kTimeEpsilon >= e.until;
    case WaitKind::Until:
      return !e.condition || e.condition();
    default:
      return false;
  }
}

template <class Pred>
void RoutineScheduler::ResumeSnapshot(Pred due) {
  // The buffer is kept so that waiting routines cost no allocation a frame;
  // a phase run from inside a routine (never done by the engine) takes its
  // own.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> own;
  auto& snapshot = _inPhase ? own : _snapshot;
  snapshot.clear();
  for (auto& [id, e] : _entries) snapshot.emplace_back(id, e.waitSeq);
  const bool outer = !_inPhase;
  _inPhase = true;
  struct Leave {
    bool& flag;
    bool outer;
    ~Leave() {
      if (outer) flag = false;
    }
  } leave{_inPhase, outer};
  for (auto [id, seq] : snapshot) {
    auto it = _entries.find(id);
    if (it == _entries.end() || it->second.waitSeq != seq) continue;  // resumed meanwhile
    Entry& e = it->second;
    Behaviour* owner = e.owner.Get();
    if (e.ownerKey && (!owner || !owner->IsActiveAndEnabled())) {
      Stop(id);
      continue;
    }
    if (due(e)) Resume(id);
  }
}

void RoutineScheduler::RunRoutinePhase(std::uint64_t frame, double gameTime, double unscaledTime) {
  SetClock(frame, gameTime, unscaledTime);
  ResumeSnapshot([&](const Entry& e) { return Due(e, frame, gameTime, unscaledTime); });
}

void RoutineScheduler::RunEndOfFramePhase(std::uint64_t frame) {
  ResumeSnapshot([&](const Entry& e) { return e.kind == WaitKind::EndOfFrame && !e.running; });
}

// ---- awaitables ----

bool Routine::await_suspend(Handle awaiting) {
  return RoutineScheduler::Current().AwaitChild(awaiting, std::move(*this));
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current().Wait(h, RoutineScheduler::WaitKind::NextFrame);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current().Wait(h, RoutineScheduler::WaitKind::EndOfFrame);
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current().Wait(h, RoutineScheduler::WaitKind::Seconds, seconds);
}
void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current().Wait(h, RoutineScheduler::WaitKind::Realtime, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current().Wait(h, RoutineScheduler::WaitKind::Until, 0, condition);
}

bool RoutineHandle::IsRunning() const { return _id && RoutineScheduler::Current().IsRunning(_id); }

}  // namespace engine
