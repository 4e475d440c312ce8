#include "framework/hierarchical_signal_service_default_impl.h"

#include <algorithm>
#include <exception>

namespace {
constexpr std::string_view kAsterixError = "Namespaces may not contain an asterix (*)!";
constexpr std::string_view kUnknownException = "unknown exception";

std::string DescribeNested(const std::exception& e) {
  try {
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

bool HierarchicalSignalServiceDefaultImpl::SplitName(std::string_view ns, bool refuseWildcard) {
  if (ns.empty()) return false;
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
  if (!node) return;
  // Take it out of the tree first, then let its callbacks leave the queue.
  auto removed = node->Parent()->RemoveChild(node->NS());
  removed->Destroy();
}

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
    _collected.clear();
    _RootEntry.GetCallbacksByNSPath(_segments, 0, _collected);
    for (const Callback& c : _collected) {
      if (std::find(_currentActions.begin(), _currentActions.end(), c) != _currentActions.end()) {
        if (_Logger) _Logger->LogWarning("Event-Callback for " + std::string(ns) + " was already in Dispatch-Queue!!!!");
        continue;
      }
      _currentActions.push_back(c);
    }
    _collected.clear();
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
    ~Idle() {
      s._currentActionIndex = -1;
      s._currentActions.clear();
    }
  } idle{*this};

  for (_currentActionIndex = 0; _currentActionIndex < static_cast<int>(_currentActions.size());
       ++_currentActionIndex) {
    // A copy: the queue grows (and may move) while the callback runs.
    const Callback callback = _currentActions[static_cast<std::size_t>(_currentActionIndex)];
    if (!callback.OwnerAllowsRun()) continue;
    try {
      callback.Invoke();
    } catch (const std::exception& e) {
      LogException(e.what(), DescribeNested(e));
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
  auto waiting = _currentActions.begin() + (_currentActionIndex + 1);
  auto it = std::find(waiting, _currentActions.end(), callback);
  if (it != _currentActions.end()) _currentActions.erase(it);
}

void HierarchicalSignalServiceDefaultImpl::OnCallbacksRemoved(const std::vector<Callback>& callbacks) {
  for (const Callback& c : callbacks) OnCallbackRemoved(c);
}

std::string HierarchicalSignalServiceDefaultImpl::ToString() const {
  std::string out;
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
