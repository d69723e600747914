// BlockAllocator: small blocks of fourteen size classes (16 to 640 bytes)
// cut from 16 KB chunks, with one free list per class. The world's contacts
// live in it, so making and ending contacts many times a second asks the
// general heap only for a new chunk when every block is in use. Chunks are
// given back only when the allocator itself goes.
#pragma once

#include <cstddef>
#include <cstdint>

class BlockAllocator {
 public:
  static constexpr int kChunkSize = 16 * 1024;
  static constexpr int kMaxBlockSize = 640;
  static constexpr int kBlockSizeCount = 14;
  static constexpr int kChunkArrayIncrement = 128;

  static constexpr int kBlockSizes[kBlockSizeCount] = {16,  32,  64,  96,  128, 160, 192,
                                                       224, 256, 320, 384, 448, 512, 640};
  // The block size of the smallest class that holds `size` bytes (1 to
  // 640): blocks of one chunk lie this far apart.
  static constexpr int BlockSizeFor(int size) {
    for (int block : kBlockSizes) {
      if (size <= block) return block;
    }
    return size;
  }

  BlockAllocator();
  ~BlockAllocator();
  BlockAllocator(const BlockAllocator&) = delete;
  BlockAllocator& operator=(const BlockAllocator&) = delete;

  // A zeroed block of at least `size` bytes (1 to 640).
  void* Allocate(int size);
  void Free(void* block, int size);

  int ChunkCount() const { return chunkCount_; }

 private:
  struct Block {
    Block* next;
  };
  struct Chunk {
    int blockSize;
    Block* blocks;
  };
  Chunk* chunks_;
  int chunkCount_ = 0;
  int chunkSpace_ = kChunkArrayIncrement;
  Block* freeLists_[kBlockSizeCount] = {};
};
