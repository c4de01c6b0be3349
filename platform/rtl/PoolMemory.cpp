#include "platform/rtl/PoolMemory.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace orvi {

namespace {
struct TChunkList {
  std::mutex Lock;
  std::vector<void*> Free;
};
TChunkList& Chunks() {
  static TChunkList* List = new TChunkList; // lives as long as the chunks
  return *List;
}
} // namespace

void MakePresent(void* Memory, size_t Bytes) {
#ifdef MADV_POPULATE_WRITE
  // Advice only: a kernel without it leaves the pages to fault in one by one.
  constexpr uintptr_t PageBytes = 4096;
  auto First = (reinterpret_cast<uintptr_t>(Memory) + PageBytes - 1) & ~(PageBytes - 1);
  auto Last = (reinterpret_cast<uintptr_t>(Memory) + Bytes) & ~(PageBytes - 1);
  if (Last > First) madvise(reinterpret_cast<void*>(First), Last - First, MADV_POPULATE_WRITE);
#else
  (void)Memory;
  (void)Bytes;
#endif
}

void* AllocatePresentChunk(size_t Bytes) {
  // From the heap, which may hand back memory freed earlier (present already); the
  // pages that are not yet present are made so in one call.
  void* Chunk = ::operator new(Bytes);
  MakePresent(Chunk, Bytes);
  return Chunk;
}

void* TChunkCache::Take() {
  TChunkList& List = Chunks();
  {
    std::lock_guard Guard(List.Lock);
    if (!List.Free.empty()) {
      void* Chunk = List.Free.back();
      List.Free.pop_back();
      return Chunk;
    }
  }
  return AllocatePresentChunk(ChunkBytes);
}

void TChunkCache::Give(void* Chunk) {
  TChunkList& List = Chunks();
  std::lock_guard Guard(List.Lock);
  if (List.Free.size() < MaxKept) {
    try {
      List.Free.push_back(Chunk);
      return;
    } catch (const std::bad_alloc&) {
    }
  }
  ::operator delete(Chunk); // not kept: it goes back to the heap
}

} // namespace orvi
