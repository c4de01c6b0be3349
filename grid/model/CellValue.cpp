/*
 * Makes and frees the block behind a string too long to store in place. The length at the start of
 * the block tells FreeBlock which allocator it came from.
 */
#include "grid/model/CellValue.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PoolMemory.h"

#include <cstdlib>

namespace orvi {

namespace {
// Most texts of a grid are short, so blocks of up to TextBlockSize bytes come from a pool.
constexpr size_t TextBlockSize = 32;

size_t BlockSize(uint32_t Length) { return sizeof Length + Length + 1; }
} // namespace

void TCellValue::SetLongText(std::string_view S) {
  uint32_t Length = static_cast<uint32_t>(S.size());
  size_t Size = BlockSize(Length);
  // With PoolBlocks on, 27 bytes of text make 4 + 27 + 1 = 32 and still fit the pool; 28 go to
  // malloc.
  void* Memory = PoolBlocks && Size <= TextBlockSize
                     ? TBlockPool<TextBlockSize>::Instance().Allocate()
                     : std::malloc(Size);
  if (!Memory) throw EOutOfMemory("Out of memory");
  auto* Block = static_cast<char*>(Memory);
  std::memcpy(Block, &Length, sizeof Length);
  std::memcpy(Block + sizeof Length, S.data(), S.size());
  Block[sizeof Length + S.size()] = '\0';
  // S may view the old block, so that is freed only after the copy.
  Clear();
  FData.Block = Block;
  FType = zvtString;
}

void TCellValue::FreeBlock(char* Block) {
  uint32_t Length;
  std::memcpy(&Length, Block, sizeof Length);
  if (PoolBlocks && BlockSize(Length) <= TextBlockSize)
    TBlockPool<TextBlockSize>::Instance().Free(Block);
  else
    std::free(Block);
}

} // namespace orvi
