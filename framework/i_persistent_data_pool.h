#pragma once
#include "framework/i_data_pool.h"

// The type-keyed data pool kept in a file; no operations of its own yet.
// IDataPool is a virtual base so that an implementation deriving from both
// this and a plain pool implementation holds one IDataPool.
template <class T>
class IPersistentDataPool : public virtual IDataPool<T> {};
