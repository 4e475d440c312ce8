#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "framework/i_threading_base.h"

// Hands results of worker threads to the main thread: each frame, at most one
// result per registered worker, in registration order. Stops every worker when
// it is destroyed.
class MainThreadPumpDefaultImpl : public engine::Behaviour {
 public:
  ~MainThreadPumpDefaultImpl() override;

  // Adds the worker unless it is listed already (or none).
  void RegisterThread(std::shared_ptr<IThreadingBase> thread);
  // Removes it when listed.
  void UnRegisterThread(const std::shared_ptr<IThreadingBase>& thread);

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void StopAll();

  bool _Stopped = false;
  std::vector<std::shared_ptr<IThreadingBase>> _ThreadList;
};
