#pragma once
#include <map>
#include <memory>

#include "framework/cs_entry.h"

// Registry of services keyed by the type they were registered under.
class ServiceContainer {
 public:
  // False, and the first registration stays, when T is already registered.
  template <class T>
  bool AddService(std::shared_ptr<T> service) {
    auto [it, inserted] = _ServiceList.try_emplace(TypeKey<T>());
    if (!inserted) return false;
    it->second.template Set<T>(std::move(service));
    return true;
  }

  template <class T>
  T* Get() const {
    auto it = _ServiceList.find(TypeKey<T>());
    return it == _ServiceList.end() ? nullptr : it->second.template Get<T>();
  }

 private:
  // A key per type that works for types only declared here, so the locator's
  // accessors can exist before their services do.
  template <class T>
  static const void* TypeKey() {
    static const char key = 0;
    return &key;
  }

  std::map<const void*, CSEntry> _ServiceList;
};
