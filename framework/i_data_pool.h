#pragma once

// Type-keyed data pool; it has no operations yet.
template <class T>
class IDataPool {
 public:
  virtual ~IDataPool() = default;
};
