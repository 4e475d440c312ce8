#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/callback.h"
#include "framework/hierarchical_signal_service_default_impl_entry.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"

// The game's signal service. Main thread only. Callbacks may dispatch, attach,
// detach, register and unregister while a dispatch runs: a dispatch made then
// is appended to the running queue (each callback at most once per outermost
// dispatch), attaching does not reach the running queue, detaching drops a
// waiting callback from it.
class HierarchicalSignalServiceDefaultImpl : public IIHierarchicalSignalService {
 public:
  // logger may be null: messages are then dropped.
  explicit HierarchicalSignalServiceDefaultImpl(ILogger* logger);
  HierarchicalSignalServiceDefaultImpl(const HierarchicalSignalServiceDefaultImpl&) = delete;
  HierarchicalSignalServiceDefaultImpl& operator=(const HierarchicalSignalServiceDefaultImpl&) = delete;

  void RegisterNamespace(std::string_view ns) override;
  void UnregisterNamespace(std::string_view ns) override;
  void RegisterCallback(std::string_view ns, const Callback& callback) override;
  void UnregisterCallback(std::string_view ns, const Callback& callback) override;
  void Dispatch(std::string_view ns) override;
  void OnCallbackRemoved(const Callback& callback) override;
  void OnCallbacksRemoved(const std::vector<Callback>& callbacks) override;

  ILogger* Logger() const { return _Logger; }
  const HierarchicalSignalServiceDefaultImplEntry& RootEntry() const { return _RootEntry; }
  bool IsDispatching() const { return _currentActionIndex >= 0; }
  // Every namespace without children, full name + "<br/>\n", in tree order.
  std::string ToString() const;

 private:
  // Splits ns into _segments; false for an empty name or (when refused) one
  // that holds '*', which is logged.
  bool SplitName(std::string_view ns, bool refuseWildcard);
  void RunQueue();
  // Position of an equal callback in the running queue, or -1.
  int QueueFind(const Callback& callback);
  void QueueAppend(const Callback& callback);
  void QueueErase(int position);
  void BuildQueueIndex();
  void LogException(const std::string& description, const std::string& inner);

  HierarchicalSignalServiceDefaultImplEntry _RootEntry;
  ILogger* _Logger;
  // The running queue; empty and _currentActionIndex -1 while idle. Its
  // capacity is kept between dispatches.
  std::vector<Callback> _currentActions;
  int _currentActionIndex = -1;
  // Nested dispatches test each callback against the whole queue; past a
  // few entries an open-addressing index of queue positions (-1 empty,
  // power-of-two size) keeps that test constant. Rebuilt on demand.
  std::vector<int> _queueIndex;
  bool _queueIndexValid = false;
  // The outermost name, owned here because the caller's text may not outlive
  // the callbacks it starts.
  std::string _currentSignal;
  // Segments of the name in hand; no callback runs while they are in use,
  // so nested calls may reuse them.
  std::vector<std::string_view> _segments;
  // Spare list for nested dispatches, kept for its capacity.
  std::vector<Callback> _collected;
};
