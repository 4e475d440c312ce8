/*
 * Holds a map from type to shared entry, at most one entry per type; SetDataPool replaces the
 * whole map.
 */
#pragma once
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "framework/i_data_pool.h"

template <class T>
class DataPoolManagerDefaultImpl : public virtual IDataPool<T> {
 public:
  using Pool = std::map<std::type_index, std::shared_ptr<T>>;

  DataPoolManagerDefaultImpl() = default;

  void SetDataPool(Pool pool) { _DataPool = std::move(pool); }

 private:
  Pool _DataPool;
};
