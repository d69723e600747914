/*
 * Hands out zeroed blocks by looking up the size class of a request and taking the head of that
 * class's free list. An empty list is refilled by cutting a new chunk into linked blocks; requests
 * above the largest class go straight to the heap. Blocks carry no record of their size, so Free
 * depends on the caller giving it.
 */
#include "physics/block_allocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
constexpr const int* kBlockSizes = BlockAllocator::kBlockSizes;

// From every request size 1 .. 640 to the smallest class that holds it.
struct SizeMap {
  uint8_t values[BlockAllocator::kMaxBlockSize + 1];
  SizeMap() {
    int j = 0;
    values[0] = 0;
    for (int i = 1; i <= BlockAllocator::kMaxBlockSize; ++i) {
      // One step is enough, as i grows by one and the sizes keep rising: at 17, j moves from the
      // 16-byte class to the 32-byte one.
      if (i > kBlockSizes[j]) ++j;
      values[i] = static_cast<uint8_t>(j);
    }
  }
};
const SizeMap& Sizes() {
  static const SizeMap map;
  return map;
}

void* HeapAlloc(size_t bytes) {
  void* p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

BlockAllocator::BlockAllocator() {
  Sizes();
  chunks_ = static_cast<Chunk*>(HeapAlloc(sizeof(Chunk) * chunkSpace_));
  std::memset(chunks_, 0, sizeof(Chunk) * chunkSpace_);
}

BlockAllocator::~BlockAllocator() {
  // Blocks still in use go with their chunks, but requests above kMaxBlockSize are not tracked
  // here and need their own Free.
  for (int i = 0; i < chunkCount_; ++i) std::free(chunks_[i].blocks);
  std::free(chunks_);
}

void* BlockAllocator::Allocate(int size) {
  if (size <= 0) return nullptr;
  if (size > kMaxBlockSize) {
    void* p = HeapAlloc(static_cast<size_t>(size));
    std::memset(p, 0, static_cast<size_t>(size));
    return p;
  }
  const int index = Sizes().values[size];
  if (Block* block = freeLists_[index]) {
    freeLists_[index] = block->next;
    std::memset(block, 0, static_cast<size_t>(size));
    return block;
  }
  // Only the array of chunk records moves; the chunks stay put, so pointers already handed out
  // remain valid.
  if (chunkCount_ == chunkSpace_) {
    Chunk* old = chunks_;
    chunkSpace_ += kChunkArrayIncrement;
    chunks_ = static_cast<Chunk*>(HeapAlloc(sizeof(Chunk) * chunkSpace_));
    std::memcpy(chunks_, old, sizeof(Chunk) * chunkCount_);
    std::memset(chunks_ + chunkCount_, 0, sizeof(Chunk) * kChunkArrayIncrement);
    std::free(old);
  }
  Chunk* chunk = chunks_ + chunkCount_;
  chunk->blocks = static_cast<Block*>(HeapAlloc(kChunkSize));
  const int blockSize = kBlockSizes[index];
  chunk->blockSize = blockSize;
  // The division rounds down: 96-byte blocks fit 170 times, leaving 64 bytes unused.
  const int blockCount = kChunkSize / blockSize;
  char* base = reinterpret_cast<char*>(chunk->blocks);
  for (int i = 0; i < blockCount - 1; ++i) {
    reinterpret_cast<Block*>(base + blockSize * i)->next = reinterpret_cast<Block*>(base + blockSize * (i + 1));
  }
  reinterpret_cast<Block*>(base + blockSize * (blockCount - 1))->next = nullptr;
  // The first block goes to the caller and the list starts at the second. The list was empty, so
  // nothing is lost by overwriting it.
  freeLists_[index] = chunk->blocks->next;
  ++chunkCount_;
  std::memset(chunk->blocks, 0, static_cast<size_t>(size));
  return chunk->blocks;
}

// The size must fall in the class used for Allocate, or the block joins the wrong list. The link
// overwrites the block's first bytes.
void BlockAllocator::Free(void* p, int size) {
  if (!p || size <= 0) return;
  if (size > kMaxBlockSize) {
    std::free(p);
    return;
  }
  const int index = Sizes().values[size];
  Block* block = static_cast<Block*>(p);
  block->next = freeLists_[index];
  freeLists_[index] = block;
}
