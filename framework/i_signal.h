#pragma once

// Enum-keyed signal service; it has no operations yet.
template <class T>
class ISignal {
 public:
  virtual ~ISignal() = default;
};
