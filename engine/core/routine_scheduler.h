#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

// Owns every started routine and resumes them in the engine's frame phases.
// Internal to the engine: game code uses Behaviour::StartRoutine and the
// awaitables.
class RoutineScheduler {
 public:
  enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, Child };

  RoutineScheduler();
  ~RoutineScheduler();
  static RoutineScheduler& Current();

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(std::uint64_t id);
  void StopAllOf(const Behaviour* owner);
  void StopAll();
  bool IsRunning(std::uint64_t id) const { return _entries.count(id) != 0; }
  std::size_t Count() const { return _entries.size(); }

  // Frame phases; `frame` is the engine's frame count of the running frame.
  void RunRoutinePhase(std::uint64_t frame, double gameTime, double unscaledTime);
  void RunEndOfFramePhase(std::uint64_t frame);

  // Called by the awaitables of the routine that is suspending.
  void Wait(Routine::Handle h, WaitKind kind, double seconds = 0, std::function<bool()> condition = {});
  bool AwaitChild(Routine::Handle parent, Routine child);

  // Clock used by the seconds waits; set by the engine each frame.
  void SetClock(std::uint64_t frame, double gameTime, double unscaledTime) {
    _frame = frame;
    _gameTime = gameTime;
    _unscaledTime = unscaledTime;
  }

 private:
  struct Entry {
    std::uint64_t id = 0;
    Handle<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;
    Routine::Handle handle;
    WaitKind kind = WaitKind::None;
    std::uint64_t waitSeq = 0;
    std::uint64_t frame = 0;  // frame in which it suspended
    double until = 0;
    std::function<bool()> condition;
    std::uint64_t parent = 0;
    std::uint64_t child = 0;
    bool running = false;
    bool stopped = false;
  };

  RoutineHandle StartEntry(Behaviour* owner, Routine routine, std::uint64_t parent);
  void Resume(std::uint64_t id);
  void Finish(std::uint64_t id, bool completed);
  bool Due(const Entry& e, std::uint64_t frame, double gameTime, double unscaledTime) const;
  template <class Pred>
  void ResumeSnapshot(Pred due);

  std::map<std::uint64_t, Entry> _entries;  // ordered by start
  std::uint64_t _nextId = 0;
  std::uint64_t _frame = 0;
  double _gameTime = 0;
  double _unscaledTime = 0;
  RoutineScheduler* _previous = nullptr;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> _snapshot;  // id, wait sequence
  bool _inPhase = false;
};

}  // namespace engine
