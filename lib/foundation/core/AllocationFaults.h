// A test seam for running out of memory. Once armed with n on a thread, the
// n-th allocation that thread makes after arming fails, once. Every
// allocation of the library that does not go through operator new asks
// AllocationFaultHit first (blocks through td::ReallocBlock and
// td::ZeroedBlock, bitmap pixels); the test programs' operator new asks it
// too. Other threads never count. An armed thread also adds up the bytes it
// asks for, so that a test can tell how the memory an operation takes grows.
// While no thread is armed (the normal state) it costs one load of a
// process-wide count and touches nothing per thread: the seam keeps no
// thread-local storage, so it allocates nothing.
// A few threads at once may be armed (the test threads). An armed thread
// holds a place until it is disarmed and its answer forgotten (arming with a
// negative n): a thread that armed does that before it ends, since the seam
// cannot tell that a thread has ended.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace td {

// Arms the calling thread: allocation n from now (0 = the next) fails;
// a negative n arms nothing and forgets the last answer.
void AllocationFaultArm(int32_t n) noexcept;
// Disarms the calling thread; true when the allocation armed last has
// failed (the answer stays until the next arming).
bool AllocationFaultDisarm() noexcept;
// The bytes the calling thread has asked for since it was armed, refused
// ones included; 0 when it is not armed. A block grown in place counts whole.
uint64_t AllocationFaultBytes() noexcept;

namespace allocation_faults {
// How many threads count down now.
extern std::atomic<int32_t> g_CountingThreads;
// AllocationFaultHit while some thread counts.
bool HitWhileCounting(size_t bytes) noexcept;
}  // namespace allocation_faults

// Called before each allocation of `bytes`: true when this one is to fail.
inline bool AllocationFaultHit(size_t bytes) noexcept {
  return allocation_faults::g_CountingThreads.load(std::memory_order_relaxed) != 0 &&
         allocation_faults::HitWhileCounting(bytes);
}

// std::realloc and std::calloc behind the seam: null when refused.
void* ReallocBlock(void* block, size_t bytes) noexcept;
void* ZeroedBlock(size_t count, size_t size) noexcept;

}  // namespace td
