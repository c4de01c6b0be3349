#include "platform/rtl/PoolMemory.h"

#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace orvi {

void* AllocatePresentChunk(size_t Bytes) {
#ifdef MAP_POPULATE
  void* Chunk =
      mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (Chunk == MAP_FAILED) throw std::bad_alloc();
  return Chunk;
#else
#error "chunks with present pages need MAP_POPULATE"
#endif
}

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
  try {
    List.Free.push_back(Chunk);
  } catch (const std::bad_alloc&) {
    munmap(Chunk, ChunkBytes); // no room to keep it: it goes back to the system
  }
}

} // namespace orvi
