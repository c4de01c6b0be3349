// Memory for pools of many small blocks and for stores of many records.
//
// Fresh pages are costly to touch one at a time: every first touch faults, and on a
// virtual machine a fault costs microseconds, so a grid of millions of cells can
// spend more on faults than on its cells. Chunks are taken from the heap, which may
// hand back memory freed earlier and present already; the pages that are not present
// yet are made so in one call. Pool chunks are kept for the life of the process (memory
// that held millions of cells once is likely to hold them again); record chunks up to
// a limit.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>

namespace orvi {

// Bytes with their pages present, from the heap; std::bad_alloc when there is none.
void* AllocatePresentChunk(size_t Bytes);
// Makes the pages of memory the caller owns present in one call (a large buffer about
// to be filled).
void MakePresent(void* Memory, size_t Bytes);

// Chunks of ChunkBytes that go back to a process-wide list when given back, for stores
// that are built and dropped again and again (a file loaded once more). The list keeps
// at most MaxKept chunks; more go back to the heap.
class TChunkCache {
public:
  static constexpr size_t ChunkBytes = size_t(1) << 20;
  static constexpr size_t MaxKept = 64;
  static void* Take();
  static void Give(void* Chunk);
};

// Sanitizer builds allocate every block on its own, so that each block's life is seen.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool PoolBlocks = false;
#else
inline constexpr bool PoolBlocks = true;
#endif

// A lock for sections of a few instructions, taken millions of times in a row: a
// mutex's calls would cost more than the work it guards.
class TSpinLock {
public:
  void lock() {
    while (FFlag.test_and_set(std::memory_order_acquire))
      while (FFlag.test(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { FFlag.clear(std::memory_order_release); }

private:
  std::atomic_flag FFlag;
};

// Blocks of one size for objects that a grid holds by the million, carved from present
// chunks that are kept and reused; one per size and process, guarded by a lock.
template <size_t Size> class TBlockPool {
public:
  static constexpr size_t BlockSize = Size;
  static constexpr size_t BlocksPerChunk = 16384;

  static TBlockPool& Instance() {
    static TBlockPool* Pool = new TBlockPool;
    return *Pool;
  }
  void* Allocate() {
    std::lock_guard Guard(FLock);
    if (!FFree) Refill();
    void* Block = FFree;
    FFree = *static_cast<void**>(FFree);
    return Block;
  }
  void Free(void* Block) {
    std::lock_guard Guard(FLock);
    *static_cast<void**>(Block) = FFree;
    FFree = Block;
  }

private:
  TSpinLock FLock;
  void* FFree = nullptr;
  void Refill() {
    auto* Chunk = static_cast<char*>(AllocatePresentChunk(BlockSize * BlocksPerChunk));
    for (size_t I = BlocksPerChunk; I-- > 0;) {
      void* Block = Chunk + I * BlockSize;
      *static_cast<void**>(Block) = FFree;
      FFree = Block;
    }
  }
};

// The class operators new and delete of a pooled class T: blocks of T's own size come
// from the pool, a derived class of another size from the global heap.
template <class T> void* PooledNew(size_t Size) {
  if (PoolBlocks && Size == sizeof(T)) return TBlockPool<sizeof(T)>::Instance().Allocate();
  return ::operator new(Size);
}

template <class T> void PooledDelete(void* P, size_t Size) {
  if (!P) return;
  if (PoolBlocks && Size == sizeof(T))
    TBlockPool<sizeof(T)>::Instance().Free(P);
  else
    ::operator delete(P);
}

} // namespace orvi
