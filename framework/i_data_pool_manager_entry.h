#pragma once

// An entry of the type-keyed data pool; it has no members yet.
class IDataPoolManagerEntry {
 public:
  virtual ~IDataPoolManagerEntry() = default;
};
