#pragma once

namespace engine {

// A few threads that fill parts of the software renderer's surface while
// the calling thread fills its own part. Run hands out job numbers 0..count-1
// to the workers and the caller and returns when every job is done; jobs must
// touch separate memory. Made on first use, joined at exit; with a single
// hardware thread there are no workers and Run does every job itself, as
// it does in a forked child (which has none of the threads).
class FillWorkers {
 public:
  using Job = void (*)(void* context, int job);

  static FillWorkers& Shared();
  // Threads that run jobs, the caller included.
  int Threads() const;
  void Run(int count, Job job, void* context);

  FillWorkers(const FillWorkers&) = delete;
  FillWorkers& operator=(const FillWorkers&) = delete;
  ~FillWorkers();

 private:
  FillWorkers();
  struct State;
  State* _state;
};

}  // namespace engine
