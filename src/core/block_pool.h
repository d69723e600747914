// BlockPool: small blocks for the objects of a scene.
//
// A level makes and ends thousands of objects at a time (a load, a sweep, a
// reload after the player's death), each with its components, behaviours
// and the nodes of their maps. The general heap pays for every one of those
// blocks with its bookkeeping and with coalescing neighbours on the way out;
// here a block is one bit in its chunk's map.
//
// Blocks of 1 to kMaxBlockBytes bytes, in 16-byte classes; larger requests
// go to the general heap. Each class cuts its blocks from chunks of its own
// (64 KB, aligned to their size, so a block finds its chunk from its
// address) and always hands out the free block with the lowest place (first
// chunk, then first block in it). However objects came and went before, the
// live ones stay packed and a burst of new ones (a scene load) lies in the
// order it was made: the sweep, the frame and the next load walk memory
// front to back instead of at random. Chunks are kept until the pool goes.
//
// Not thread-safe: the program makes and ends its objects on the frame's
// thread.
//
// The test build runs under AddressSanitizer, whose use-after-free and leak
// checks see only the general heap: there the program's requests go
// straight to it (pool::Pooled() is false), and a pool of the tests' own is
// checked on its own.
//
// Called by: Component's operator new and delete (every component, behaviour
// and object), PoolAllocator (the maps of objects).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class BlockPool {
 public:
  static constexpr std::size_t kMaxBlockBytes = 1024;
  static constexpr std::size_t kChunkBytes = 64 * 1024;

  BlockPool() = default;
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Allocate(std::size_t bytes);
  // `bytes` is the size the block was asked for.
  void Release(void* block, std::size_t bytes) noexcept;

  std::size_t ChunkCount() const;
  std::size_t LiveBlocks() const { return live_; }

 private:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kClasses = kMaxBlockBytes / kGrain;
  static constexpr std::size_t kMaxBlocks = kChunkBytes / kGrain;
  static constexpr std::size_t kWords = kMaxBlocks / 64;

  struct Chunk {
    uint32_t cls;
    uint32_t index;       // in its class's chunk list
    uint32_t blockBytes;
    uint32_t blockCount;
    uint32_t freeCount;
    uint32_t firstWord;   // no free block lies in the words before it
    uint64_t used[kWords];
    char* Blocks() { return reinterpret_cast<char*>(this) + kHeaderBytes; }
  };
  static constexpr std::size_t kHeaderBytes = (sizeof(Chunk) + kGrain - 1) / kGrain * kGrain;

  struct Class {
    std::vector<Chunk*> chunks;
    std::vector<uint64_t> withFree;  // a bit per chunk that has a free block
    std::size_t firstWord = 0;       // no chunk with a free block before it
  };

  Chunk* NewChunk(std::size_t cls);

  Class classes_[kClasses];
  std::size_t live_ = 0;
};

namespace pool {
// False in the sanitised test build, where the functions below use the
// general heap.
constexpr bool Pooled() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

// The program's pool (made at first use, never destroyed: blocks may be
// released while statics are destroyed).
void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;
}  // namespace pool

// A standard allocator over the program's pool, for node-based containers.
template <typename T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(pool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool::Release(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
  template <typename U>
  bool operator!=(const PoolAllocator<U>&) const noexcept {
    return false;
  }
};
