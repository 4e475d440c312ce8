#pragma once
#include <any>
#include <memory>

// One cell of the service container: the service and the type it was stored
// as. A lookup succeeds only under that type.
class CSEntry {
 public:
  template <class T>
  void Set(std::shared_ptr<T> entry) {
    _Entry = std::move(entry);
  }
  template <class T>
  T* Get() const {
    const auto* p = std::any_cast<std::shared_ptr<T>>(&_Entry);
    return p ? p->get() : nullptr;
  }

 private:
  std::any _Entry;  // std::shared_ptr<registration type>
};
