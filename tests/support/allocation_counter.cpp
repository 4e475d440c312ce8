/*
 * Counts heap allocations per thread. Note() raises the thread's running total while at least one
 * counter lives there, and a counter reports that total minus its value at construction. In a
 * plain build the global operator new and delete are replaced by versions over malloc and free
 * that call Note(); under the address sanitizer an installed hook calls it.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread, so that a background thread (the audio device) does not count.
thread_local std::size_t t_allocations = 0;
// A number rather than a flag, so that the end of an inner counter leaves the outer one counting.
thread_local int t_counters = 0;

void Note() {
  if (t_counters > 0) ++t_allocations;
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                          void (*freeHook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) { Note(); }
void OnFree(const volatile void*) {}
void InstallHook() {
  static const bool installed = (__sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree), true);
  (void)installed;
}
}  // namespace

#else

namespace {
void InstallHook() {}
void* Allocate(std::size_t size) {
  Note();
  // malloc(0) may return null, which would look like exhausted memory here, so an empty request
  // asks for 1 byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// The plain forms only: the aligned ones stay the library's, which pairs
// them with its own deletes.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#endif

namespace test {

AllocationCounter::AllocationCounter() : _start(t_allocations) {
  // Installed before the thread starts counting, so that the installation itself is not counted.
  InstallHook();
  ++t_counters;
}

AllocationCounter::~AllocationCounter() { --t_counters; }

std::size_t AllocationCounter::Count() const { return t_allocations - _start; }

}  // namespace test
