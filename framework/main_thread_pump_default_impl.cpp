#include "framework/main_thread_pump_default_impl.h"

#include <algorithm>
#include <utility>

void MainThreadPumpDefaultImpl::RegisterThread(std::shared_ptr<IThreadingBase> thread) {
  if (!thread) return;
  if (std::find(_ThreadList.begin(), _ThreadList.end(), thread) != _ThreadList.end()) return;
  _ThreadList.push_back(std::move(thread));
}

void MainThreadPumpDefaultImpl::UnRegisterThread(const std::shared_ptr<IThreadingBase>& thread) {
  std::erase(_ThreadList, thread);
}

void MainThreadPumpDefaultImpl::OnUpdate() {
  // A callback may register or unregister workers: walk a copy of the list,
  // skip workers unregistered meanwhile, and let new ones wait for the next
  // frame.
  const auto workers = _ThreadList;
  for (const auto& worker : workers) {
    if (std::find(_ThreadList.begin(), _ThreadList.end(), worker) == _ThreadList.end()) continue;
    const std::shared_ptr<IThreadingData> result = worker->ExtractNextFinishedData();
    if (!result) continue;
    if (const IThreadingData::Action callBack = result->CallBack()) callBack(result);
  }
}

void MainThreadPumpDefaultImpl::OnDestroyed() { StopAll(); }

// The engine reports destruction only to behaviours that were created; a pump
// released without that still stops its workers, so no thread outlives it.
MainThreadPumpDefaultImpl::~MainThreadPumpDefaultImpl() { StopAll(); }

void MainThreadPumpDefaultImpl::StopAll() {
  if (_Stopped) return;
  _Stopped = true;
  const auto workers = _ThreadList;
  for (const auto& worker : workers) worker->Stop();
}
