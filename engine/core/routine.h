#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A timed routine: a coroutine owned by a behaviour and resumed by the engine
// on the main thread. Write it as a function returning Routine that uses
// co_await on the awaitables below (NextFrame, EndOfFrame, WaitSeconds,
// WaitSecondsRealtime, WaitUntil, or another Routine, which runs nested and
// resumes the caller when it ends).
class Routine {
 public:
  struct promise_type {
    std::uint64_t id = 0;  // the scheduler's entry, once started
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(o._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }

  // Awaiting a routine runs it nested under the awaiting one.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : _handle(h) {}
  Handle Release() { return std::exchange(_handle, {}); }
  Handle _handle;
};

// Identifies a started routine; reads as not running once it ended or stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  std::uint64_t Id() const { return _id; }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::uint64_t id) : _id(id) {}
  std::uint64_t _id = 0;
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after the frame has been drawn; suspended during the end-of-frame
// phase itself it resumes at the end of the next frame.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first later frame whose scaled game time has advanced by at
// least `seconds`.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Like WaitSeconds, on unscaled time.
struct WaitSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase, from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
