#include "engine/render/fill_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace engine {
namespace {
// A forked child has none of the workers (and maybe a lock one held): it
// fills everything itself.
long ProcessId() {
#if defined(__unix__) || defined(__APPLE__)
  return static_cast<long>(::getpid());
#else
  return 0;
#endif
}
}  // namespace

struct FillWorkers::State {
  std::mutex mutex;
  std::condition_variable wake;  // a new round of jobs, or stop
  std::condition_variable idle;  // a worker left its round, or the last job finished
  std::vector<std::thread> threads;
  bool stop = false;
  std::uint64_t round = 0;
  Job job = nullptr;
  void* context = nullptr;
  int count = 0;
  int busy = 0;  // workers inside a round
  std::atomic<int> next{0};
  std::atomic<int> finished{0};
  long owner = ProcessId();

  // Runs jobs of the current round until none are left.
  void Work(Job j, void* c, int n) {
    for (int i; (i = next.fetch_add(1)) < n;) {
      j(c, i);
      if (finished.fetch_add(1) + 1 == n) {
        std::lock_guard lock(mutex);
        idle.notify_all();
      }
    }
  }

  void Loop() {
    std::unique_lock lock(mutex);
    std::uint64_t seen = round;
    for (;;) {
      wake.wait(lock, [&] { return stop || round != seen; });
      if (stop) return;
      seen = round;
      const Job j = job;
      void* const c = context;
      const int n = count;
      ++busy;
      lock.unlock();
      Work(j, c, n);
      lock.lock();
      --busy;
      idle.notify_all();
    }
  }
};

FillWorkers& FillWorkers::Shared() {
  static FillWorkers workers;
  return workers;
}

FillWorkers::FillWorkers() : _state(new State) {
  // A handful is plenty for one surface, and leaves the rest of the machine alone.
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const unsigned workers = std::min(hardware, 4u) - 1;
  for (unsigned i = 0; i < workers; ++i) _state->threads.emplace_back([state = _state] { state->Loop(); });
}

FillWorkers::~FillWorkers() {
  if (_state->owner != ProcessId()) return;  // a forked child: the threads are not its own
  {
    std::lock_guard lock(_state->mutex);
    _state->stop = true;
  }
  _state->wake.notify_all();
  for (std::thread& t : _state->threads) t.join();
  delete _state;
}

int FillWorkers::Threads() const { return static_cast<int>(_state->threads.size()) + 1; }

void FillWorkers::Run(int count, Job job, void* context) {
  if (count <= 0) return;
  State& s = *_state;
  if (s.threads.empty() || count == 1 || s.owner != ProcessId()) {
    for (int i = 0; i < count; ++i) job(context, i);
    return;
  }
  {
    std::unique_lock lock(s.mutex);
    // A worker still leaving the last round must not see this round's counters.
    s.idle.wait(lock, [&] { return s.busy == 0; });
    s.job = job;
    s.context = context;
    s.count = count;
    s.next = 0;
    s.finished = 0;
    ++s.round;
  }
  s.wake.notify_all();
  s.Work(job, context, count);
  std::unique_lock lock(s.mutex);
  s.idle.wait(lock, [&] { return s.finished.load() == count; });
}

}  // namespace engine
