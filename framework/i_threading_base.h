#pragma once
#include <memory>

#include "framework/i_threading_data.h"

// A worker whose results the main thread collects. ExtractNextFinishedData is
// called on the main thread while the worker runs, so an implementation
// guards its own result queue.
class IThreadingBase {
 public:
  virtual ~IThreadingBase() = default;
  // The next finished result, taken out of the worker; none when there is none.
  virtual std::shared_ptr<IThreadingData> ExtractNextFinishedData() = 0;
  virtual bool Stop() = 0;
};
