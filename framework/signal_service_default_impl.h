#pragma once
#include <map>
#include <type_traits>

#include "framework/i_signal.h"
#include "framework/signal_service_default_impl_entry.h"

template <class T>
class SignalServiceDefaultImpl : public ISignal<T> {
  // A key type that is no enumeration is a programming error, caught when the
  // service is compiled rather than when it is created.
  static_assert(std::is_enum_v<T>, "SignalServiceDefaultImpl: T must be of type enum!");

 public:
  SignalServiceDefaultImpl() = default;

 private:
  std::map<T, SignalServiceDefaultImplEntry> _SignalContainer;
};
