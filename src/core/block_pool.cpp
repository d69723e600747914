/*
 * Hands out small blocks by searching bitmaps. Allocate turns a size into a class, finds its first
 * chunk with room through the withFree bits, then the first zero bit in that chunk's used map;
 * Release undoes both. The firstWord values let searches skip full words, so they must drop
 * whenever something before them becomes free.
 */
#include "core/block_pool.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr uint64_t kAllUsed = ~uint64_t{0};
// The word must not be 0, for which __builtin_ctzll is undefined; callers rule that out first.
unsigned LowestSet(uint64_t word) { return static_cast<unsigned>(__builtin_ctzll(word)); }
}  // namespace

BlockPool::~BlockPool() {
  for (Class& c : classes_) {
    for (Chunk* chunk : c.chunks) std::free(chunk);
  }
}

std::size_t BlockPool::ChunkCount() const {
  std::size_t n = 0;
  for (const Class& c : classes_) n += c.chunks.size();
  return n;
}

BlockPool::Chunk* BlockPool::NewChunk(std::size_t cls) {
  Class& c = classes_[cls];
  auto* chunk = static_cast<Chunk*>(std::aligned_alloc(kChunkBytes, kChunkBytes));
  if (!chunk) throw std::bad_alloc();
  const std::size_t blockBytes = (cls + 1) * kGrain;
  chunk->cls = static_cast<uint32_t>(cls);
  chunk->index = static_cast<uint32_t>(c.chunks.size());
  chunk->blockBytes = static_cast<uint32_t>(blockBytes);
  chunk->blockCount = static_cast<uint32_t>((kChunkBytes - kHeaderBytes) / blockBytes);
  chunk->freeCount = chunk->blockCount;
  chunk->firstWord = 0;
  std::memset(chunk->used, 0, sizeof chunk->used);
  // The places past the last block read as taken, so no search stops there.
  for (std::size_t i = chunk->blockCount; i < kMaxBlocks; ++i) chunk->used[i / 64] |= uint64_t{1} << (i % 64);
  c.chunks.push_back(chunk);
  const std::size_t word = chunk->index / 64;
  // A class's 65th chunk has index 64 and opens a second word.
  if (word >= c.withFree.size()) c.withFree.push_back(0);
  c.withFree[word] |= uint64_t{1} << (chunk->index % 64);
  if (word < c.firstWord) c.firstWord = word;
  return chunk;
}

void* BlockPool::Allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kMaxBlockBytes) return ::operator new(bytes);
  // Sizes 1 to 16 give class 0, 17 gives class 1 and 1024 gives class 63.
  const std::size_t cls = (bytes - 1) / kGrain;
  Class& c = classes_[cls];
  Chunk* chunk = nullptr;
  std::size_t w = c.firstWord;
  for (; w < c.withFree.size(); ++w) {
    if (c.withFree[w] != 0) {
      chunk = c.chunks[w * 64 + LowestSet(c.withFree[w])];
      break;
    }
  }
  // Without a free chunk this is the size of withFree; NewChunk lowers it if the new chunk's bit
  // falls in an existing word.
  c.firstWord = w;
  if (!chunk) chunk = NewChunk(cls);
  // The chunk has a free block, at or after firstWord, so the scan below needs no bounds check.
  std::size_t u = chunk->firstWord;
  while (chunk->used[u] == kAllUsed) ++u;
  chunk->firstWord = static_cast<uint32_t>(u);
  const unsigned bit = LowestSet(~chunk->used[u]);
  chunk->used[u] |= uint64_t{1} << bit;
  if (--chunk->freeCount == 0) c.withFree[chunk->index / 64] &= ~(uint64_t{1} << (chunk->index % 64));
  ++live_;
  return chunk->Blocks() + (u * 64 + bit) * chunk->blockBytes;
}

void BlockPool::Release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  // Must mirror Allocate, because the size decides whether the block goes to the heap or back to a
  // chunk.
  if (bytes == 0) bytes = 1;
  if (bytes > kMaxBlockBytes) {
    ::operator delete(block);
    return;
  }
  auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kChunkBytes - 1});
  // With 32-byte blocks, offset 2080 is index 65: word 1, bit 1.
  const std::size_t index = static_cast<std::size_t>(static_cast<char*>(block) - chunk->Blocks()) / chunk->blockBytes;
  const std::size_t u = index / 64;
  chunk->used[u] &= ~(uint64_t{1} << (index % 64));
  if (u < chunk->firstWord) chunk->firstWord = static_cast<uint32_t>(u);
  // A count of 0 before this release means the chunk was full and its withFree bit was off.
  if (chunk->freeCount++ == 0) {
    Class& c = classes_[chunk->cls];
    const std::size_t word = chunk->index / 64;
    c.withFree[word] |= uint64_t{1} << (chunk->index % 64);
    if (word < c.firstWord) c.firstWord = word;
  }
  --live_;
}

namespace pool {
namespace {
BlockPool* program = nullptr;
BlockPool& Program() {
  if (!program) program = new BlockPool();
  return *program;
}
}  // namespace

void* Allocate(std::size_t bytes) {
  if constexpr (!Pooled()) return ::operator new(bytes);
  return Program().Allocate(bytes);
}

void Release(void* block, std::size_t bytes) noexcept {
  if constexpr (!Pooled()) {
    ::operator delete(block);
    return;
  }
  Program().Release(block, bytes);
}
}  // namespace pool
