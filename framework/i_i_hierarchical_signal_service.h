#pragma once
#include <string_view>
#include <vector>

#include "framework/callback.h"

// Dotted signal names in a namespace tree; parameterless callbacks attached to
// one node each. A dispatch made while another runs is queued behind it.
class IIHierarchicalSignalService {
 public:
  virtual ~IIHierarchicalSignalService() = default;

  virtual void RegisterNamespace(std::string_view ns) = 0;
  virtual void UnregisterNamespace(std::string_view ns) = 0;
  virtual void RegisterCallback(std::string_view ns, const Callback& callback) = 0;
  virtual void UnregisterCallback(std::string_view ns, const Callback& callback) = 0;
  // ns may hold "*" segments.
  virtual void Dispatch(std::string_view ns) = 0;
  // Drops the callback(s) from the running queue if they wait there.
  virtual void OnCallbackRemoved(const Callback& callback) = 0;
  virtual void OnCallbacksRemoved(const std::vector<Callback>& callbacks) = 0;
};
