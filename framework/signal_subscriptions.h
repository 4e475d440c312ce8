#pragma once
#include <cstddef>
#include <string_view>

#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"

// A behaviour's signal handlers as one list, attached in its order when the
// behaviour is enabled and detached from the same list when it is disabled,
// so the two halves can never disagree.
template <class T>
struct SignalSubscription {
  std::string_view signal;
  void (T::*handler)();
};

// Attaches (or detaches) every handler of `list` for `owner`; nothing
// without a signal service.
template <class T, std::size_t N>
void SetSignalSubscriptions(T* owner, const SignalSubscription<T> (&list)[N], bool attach) {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  for (const SignalSubscription<T>& s : list) {
    const Callback callback = Callback::Bind(owner, s.handler);
    if (attach)
      signals->RegisterCallback(s.signal, callback);
    else
      signals->UnregisterCallback(s.signal, callback);
  }
}
