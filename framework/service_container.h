#pragma once
#include <map>
#include <memory>
#include <vector>

#include "framework/cs_entry.h"

// Registry of services keyed by the type they were registered under.
class ServiceContainer {
 public:
  ServiceContainer() = default;
  ServiceContainer(const ServiceContainer&) = delete;
  ServiceContainer& operator=(const ServiceContainer&) = delete;
  // Newest first: a service is built from the ones registered before it and
  // may still use them on its way out (to detach its handlers).
  ~ServiceContainer() {
    for (auto it = _Order.rbegin(); it != _Order.rend(); ++it) _ServiceList.erase(*it);
  }

  // False, and the first registration stays, when T is already registered.
  template <class T>
  bool AddService(std::shared_ptr<T> service) {
    auto [it, inserted] = _ServiceList.try_emplace(TypeKey<T>());
    if (!inserted) return false;
    it->second.template Set<T>(std::move(service));
    _Order.push_back(TypeKey<T>());
    return true;
  }

  template <class T>
  T* Get() const {
    auto it = _ServiceList.find(TypeKey<T>());
    return it == _ServiceList.end() ? nullptr : it->second.template Get<T>();
  }

  // Whether an entry exists under T.
  template <class T>
  bool Has() const {
    return _ServiceList.contains(TypeKey<T>());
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
  // Keys in registration order.
  std::vector<const void*> _Order;
};
