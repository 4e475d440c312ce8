#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners for UI and device events. A listener may disconnect
// itself (or others) while the event is being invoked.
template <class... Args>
class Event {
 public:
  using Id = std::uint64_t;

  Id Connect(std::function<void(Args...)> fn) {
    Id id = ++_nextId;
    _listeners.push_back({id, std::move(fn)});
    return id;
  }
  void Disconnect(Id id) {
    for (auto& l : _listeners)
      if (l.id == id) l.fn = nullptr;
    Compact();
  }
  void DisconnectAll() {
    for (auto& l : _listeners) l.fn = nullptr;
    Compact();
  }
  bool HasListeners() const {
    for (const auto& l : _listeners)
      if (l.fn) return true;
    return false;
  }
  void Invoke(Args... args) {
    ++_invoking;
    // Listeners added during the invocation wait for the next one.
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count && i < _listeners.size(); ++i) {
      auto fn = _listeners[i].fn;  // copy: the listener may disconnect itself
      if (fn) fn(args...);
    }
    --_invoking;
    Compact();
  }

 private:
  struct Listener {
    Id id;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    if (_invoking) return;
    std::erase_if(_listeners, [](const Listener& l) { return !l.fn; });
  }
  std::vector<Listener> _listeners;
  Id _nextId = 0;
  int _invoking = 0;
};

}  // namespace engine
