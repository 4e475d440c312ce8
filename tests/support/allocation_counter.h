#pragma once
#include <cstddef>

namespace test {

// Counts the heap allocations made on this thread while it lives (nested
// counters each count everything in their own span). In a normal build the
// test program's global operator new counts; under the address sanitizer,
// which keeps its own operator new to check every delete against its new,
// the sanitizer's allocation hook counts instead (malloc included).
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t Count() const;

 private:
  std::size_t _start;
};

}  // namespace test
