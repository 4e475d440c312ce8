/*
 * Delivers named signals to callbacks kept in a tree of dot-separated namespaces. An outermost
 * Dispatch collects the matching callbacks into one queue and RunQueue calls them in order; a
 * Dispatch made by a running callback only appends to that queue. Callbacks removed from the tree
 * are also reported to OnCallbackRemoved, which drops those still waiting. _currentActionIndex
 * tells idle from running, and every entry point splits its name into _segments before it walks
 * the tree.
 */
#include "framework/hierarchical_signal_service_default_impl.h"

#include <algorithm>
#include <exception>

namespace {
constexpr std::string_view kAsterixError = "Namespaces may not contain an asterix (*)!";
constexpr std::string_view kUnknownException = "unknown exception";
// Up to this queue length a scan beats hashing.
constexpr std::size_t kQueueScanLimit = 16;

std::string DescribeNested(const std::exception& e) {
  try {
    // Throws the exception carried inside e, if there is one, so that the handlers below can read
    // it. Without one it returns and the answer is an empty text. One level is unwrapped, not the
    // whole chain.
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    return inner.what();
  } catch (...) {
    return std::string(kUnknownException);
  }
  return {};
}
}  // namespace

HierarchicalSignalServiceDefaultImpl::HierarchicalSignalServiceDefaultImpl(ILogger* logger)
    : _RootEntry("", nullptr, this), _Logger(logger) {}

// The segments are views into ns, so its text must stay alive while they are used. On false
// _segments still holds an earlier name, so callers must stop there.
bool HierarchicalSignalServiceDefaultImpl::SplitName(std::string_view ns, bool refuseWildcard) {
  if (ns.empty()) return false;
  // Dispatch passes false, because a "*" is a legal pattern when sending; the calls that change
  // the tree pass true.
  if (refuseWildcard && ns.find('*') != std::string_view::npos) {
    if (_Logger) _Logger->LogError(std::string(kAsterixError));
    return false;
  }
  _segments.clear();
  // Empty segments are kept: "a..b" is a, "", b.
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = ns.find('.', start);
    if (dot == std::string_view::npos) {
      _segments.push_back(ns.substr(start));
      return true;
    }
    _segments.push_back(ns.substr(start, dot - start));
    start = dot + 1;
  }
}

void HierarchicalSignalServiceDefaultImpl::RegisterNamespace(std::string_view ns) {
  if (!SplitName(ns, true)) return;
  _RootEntry.CreateNSByPath(_segments, 0);
}

void HierarchicalSignalServiceDefaultImpl::UnregisterNamespace(std::string_view ns) {
  if (!SplitName(ns, true)) return;
  HierarchicalSignalServiceDefaultImplEntry* node = _RootEntry.Get(_segments, 0);
  // A split name has at least one segment, so a node found here is not the root and has a parent.
  if (!node) return;
  // Take it out of the tree first, then let its callbacks leave the queue.
  auto removed = node->Parent()->RemoveChild(node->NS());
  removed->Destroy();
}

// The namespace has to be registered beforehand; for an unknown one the callback is dropped
// without a log message.
void HierarchicalSignalServiceDefaultImpl::RegisterCallback(std::string_view ns, const Callback& callback) {
  if (!SplitName(ns, true) || !callback) return;
  if (auto* node = _RootEntry.Get(_segments, 0)) node->AddCallback(callback);
}

void HierarchicalSignalServiceDefaultImpl::UnregisterCallback(std::string_view ns, const Callback& callback) {
  if (!SplitName(ns, true)) return;
  auto* node = _RootEntry.Get(_segments, 0);
  if (node && node->RemoveCallback(callback)) OnCallbackRemoved(callback);
}

void HierarchicalSignalServiceDefaultImpl::Dispatch(std::string_view ns) {
  if (ns.empty()) return;

  if (IsDispatching()) {
    // Made by a running callback: queue behind everything waiting, never run
    // here, so the sender continues first.
    SplitName(ns, false);
    // Borrowed, so that a logger sink that dispatches cannot pull the list
    // away under the loop; handed back to keep its capacity.
    std::vector<Callback> collected;
    collected.swap(_collected);
    collected.clear();
    _RootEntry.GetCallbacksByNSPath(_segments, 0, collected);
    for (const Callback& c : collected) {
      // The search also covers entries that have already run and the running one, so a callback
      // that dispatches its own signal is not queued again.
      if (QueueFind(c) >= 0) {
        if (_Logger) _Logger->LogWarning("Event-Callback for " + std::string(ns) + " was already in Dispatch-Queue!!!!");
        continue;
      }
      QueueAppend(c);
    }
    collected.clear();
    collected.swap(_collected);
    return;
  }

  _currentSignal.assign(ns);
  SplitName(_currentSignal, false);
  _currentActions.clear();
  _RootEntry.GetCallbacksByNSPath(_segments, 0, _currentActions);
  if (_currentActions.empty()) return;
  RunQueue();
}

void HierarchicalSignalServiceDefaultImpl::RunQueue() {
  // Back to idle however the loop ends.
  struct Idle {
    HierarchicalSignalServiceDefaultImpl& s;
    // Runs on the early returns below as well. If the index stayed at 0 or more, later signals
    // would be queued as nested ones and no loop would run them.
    ~Idle() {
      s._currentActionIndex = -1;
      s._currentActions.clear();
      s._queueIndexValid = false;
    }
  } idle{*this};

  // The size is read again on each pass, because nested dispatches append to the queue and
  // removals shorten it.
  for (_currentActionIndex = 0; _currentActionIndex < static_cast<int>(_currentActions.size());
       ++_currentActionIndex) {
    const Callback& queued = _currentActions[static_cast<std::size_t>(_currentActionIndex)];
    // Skips this entry alone; the rest of the queue still runs.
    if (!queued.OwnerAllowsRun()) continue;
    // Taken out first: the queue grows (and may move) while the callback
    // runs, but the running entry itself stays until the dispatch ends.
    const Callback::Call call = queued.Prepare();
    try {
      call();
    } catch (const std::exception& e) {
      LogException(e.what(), DescribeNested(e));
      // The first exception ends the whole dispatch: callbacks still waiting, including those
      // added by nested dispatches, are not run.
      return;
    } catch (...) {
      LogException(std::string(kUnknownException), {});
      return;
    }
  }
}

void HierarchicalSignalServiceDefaultImpl::LogException(const std::string& description, const std::string& inner) {
  if (!_Logger) return;
  _Logger->LogError("Exception while dispatching the signal [" + _currentSignal + "]:\nException is:\n" +
                    description + "\nInner Exception is:\n" + inner);
}

void HierarchicalSignalServiceDefaultImpl::OnCallbackRemoved(const Callback& callback) {
  if (!IsDispatching()) return;
  // The queue holds no duplicates, so the one match decides.
  const int position = QueueFind(callback);
  // Entries up to the running one stay, since erasing them would shift the positions under the
  // loop in RunQueue. With entry 2 running, a match at 4 is erased and one at 1 or 2 is left; a
  // result of -1 fails the test too.
  if (position > _currentActionIndex) QueueErase(position);
}

int HierarchicalSignalServiceDefaultImpl::QueueFind(const Callback& callback) {
  if (_currentActions.size() <= kQueueScanLimit) {
    auto it = std::find(_currentActions.begin(), _currentActions.end(), callback);
    return it == _currentActions.end() ? -1 : static_cast<int>(it - _currentActions.begin());
  }
  if (!_queueIndexValid) BuildQueueIndex();
  const std::size_t mask = _queueIndex.size() - 1;
  // Linear probing: with 64 slots, a hash of 130 starts at slot 2 and goes on to 3 if another
  // callback sits there. An empty slot ends the search and its -1 is the "not found" answer; the
  // half-full limit guarantees that one exists.
  for (std::size_t slot = callback.Hash() & mask;; slot = (slot + 1) & mask) {
    const int position = _queueIndex[slot];
    if (position < 0 || _currentActions[static_cast<std::size_t>(position)] == callback) return position;
  }
}

void HierarchicalSignalServiceDefaultImpl::QueueAppend(const Callback& callback) {
  _currentActions.push_back(callback);
  // A stale index is left alone; QueueFind rebuilds it when it next needs it.
  if (!_queueIndexValid) return;
  // Keep the index at most half full.
  if (_currentActions.size() * 2 > _queueIndex.size()) {
    // The new entry is already in the queue, so the rebuild includes it. The 33rd entry triggers
    // this for 64 slots, as 66 exceeds 64.
    BuildQueueIndex();
    return;
  }
  const std::size_t mask = _queueIndex.size() - 1;
  std::size_t slot = callback.Hash() & mask;
  while (_queueIndex[slot] >= 0) slot = (slot + 1) & mask;
  _queueIndex[slot] = static_cast<int>(_currentActions.size() - 1);
}

void HierarchicalSignalServiceDefaultImpl::QueueErase(int position) {
  _currentActions.erase(_currentActions.begin() + position);
  _queueIndexValid = false;  // positions after it moved up
}

void HierarchicalSignalServiceDefaultImpl::BuildQueueIndex() {
  // Doubles until there are two slots per entry, so 33 entries get 128. Keeping to powers of two
  // lets a mask wrap the slot number.
  std::size_t size = 64;
  while (size < _currentActions.size() * 2) size *= 2;
  _queueIndex.assign(size, -1);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < _currentActions.size(); ++i) {
    std::size_t slot = _currentActions[i].Hash() & mask;
    while (_queueIndex[slot] >= 0) slot = (slot + 1) & mask;
    _queueIndex[slot] = static_cast<int>(i);
  }
  _queueIndexValid = true;
}

void HierarchicalSignalServiceDefaultImpl::OnCallbacksRemoved(const std::vector<Callback>& callbacks) {
  for (const Callback& c : callbacks) OnCallbackRemoved(c);
}

std::string HierarchicalSignalServiceDefaultImpl::ToString() const {
  std::string out;
  // The lambda receives itself as `self` because it cannot call itself by name. With nothing
  // registered the root counts as childless and yields one line with an empty name.
  auto visit = [&out](const HierarchicalSignalServiceDefaultImplEntry& node, auto& self) -> void {
    if (node.Children().empty()) {
      out += node.NSToString();
      out += "<br/>\n";
      return;
    }
    for (const auto& child : node.Children()) self(*child, self);
  };
  visit(_RootEntry, visit);
  return out;
}
