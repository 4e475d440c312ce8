#pragma once
#include <functional>
#include <memory>

// A finished result of a worker thread, with the action that receives it on
// the main thread.
class IThreadingData {
 public:
  using Action = std::function<void(const std::shared_ptr<IThreadingData>& result)>;

  virtual ~IThreadingData() = default;
  // Called with the result itself; may be empty.
  virtual Action CallBack() const = 0;
};
