// The object store's memory: the block pool (lowest free place first, blocks
// that never overlap) and the table of live objects by handle id, each
// checked against a plain model over seeded random runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <unordered_map>
#include <vector>

#include "core/block_pool.h"
#include "core/uid_table.h"

namespace {

struct Held {
  unsigned char* block;
  std::size_t bytes;
  unsigned char fill;
};

TEST(BlockPool, BlocksNeverOverlapAndSurviveAnyOrderOfRelease) {
  BlockPool pool;
  std::mt19937 rng(7u);
  std::vector<Held> held;
  std::uniform_int_distribution<std::size_t> size(1, BlockPool::kMaxBlockBytes + 200);
  for (int step = 0; step < 40000; ++step) {
    if (held.empty() || rng() % 100 < 55) {
      const std::size_t bytes = size(rng);
      auto* block = static_cast<unsigned char*>(pool.Allocate(bytes));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
      const auto fill = static_cast<unsigned char>(rng());
      std::memset(block, fill, bytes);
      held.push_back({block, bytes, fill});
    } else {
      const std::size_t at = rng() % held.size();
      const Held h = held[at];
      // Every byte still holds what was written: no other block was cut
      // from the same place.
      for (std::size_t i = 0; i < h.bytes; ++i) ASSERT_EQ(h.block[i], h.fill) << "step " << step;
      pool.Release(h.block, h.bytes);
      held[at] = held.back();
      held.pop_back();
    }
  }
  for (const Held& h : held) pool.Release(h.block, h.bytes);
  EXPECT_EQ(pool.LiveBlocks(), 0u);
}

TEST(BlockPool, HandsOutTheLowestFreePlace) {
  BlockPool pool;
  constexpr int kBlocks = 3000;  // several chunks of one class
  std::vector<char*> blocks;
  for (int i = 0; i < kBlocks; ++i) blocks.push_back(static_cast<char*>(pool.Allocate(100)));
  const std::size_t chunks = pool.ChunkCount();
  EXPECT_GT(chunks, 2u);
  // Release in a shuffled order: what comes back is the released places
  // again, in the order they were first handed out.
  std::vector<int> order(kBlocks);
  for (int i = 0; i < kBlocks; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(3u));
  std::vector<bool> released(kBlocks, false);
  for (int k = 0; k < kBlocks / 2; ++k) {
    pool.Release(blocks[order[k]], 100);
    released[order[k]] = true;
  }
  for (int i = 0; i < kBlocks; ++i) {
    if (!released[i]) continue;
    EXPECT_EQ(pool.Allocate(97), blocks[i]) << "block " << i;  // same class
  }
  EXPECT_EQ(pool.ChunkCount(), chunks);
  // Another class never shares a chunk with this one.
  char* other = static_cast<char*>(pool.Allocate(20));
  for (char* b : blocks) EXPECT_NE(other, b);
  EXPECT_EQ(pool.ChunkCount(), chunks + 1);
  for (char* b : blocks) pool.Release(b, 100);
  pool.Release(other, 20);
  EXPECT_EQ(pool.LiveBlocks(), 0u);
}

TEST(UidTable, AgreesWithAMapOverPagesThatComeAndGo) {
  UidTable table;
  std::unordered_map<uint64_t, GameObject*> model;
  std::mt19937_64 rng(11u);
  // Ids in runs (objects made together), far-apart ids (long-lived objects)
  // and removals in any order, so pages fill, empty and share probe runs.
  uint64_t next = 1;
  std::vector<uint64_t> ids;
  for (int step = 0; step < 60000; ++step) {
    const int what = static_cast<int>(rng() % 10);
    if (what < 5 || ids.empty()) {
      const uint64_t uid = rng() % 50 == 0 ? next + (rng() % 1000000) * 512 : next++;
      auto* object = reinterpret_cast<GameObject*>(static_cast<uintptr_t>(uid * 16));
      table.Insert(uid, object);
      if (!model.count(uid)) ids.push_back(uid);
      model[uid] = object;
    } else if (what < 8) {
      const std::size_t at = rng() % ids.size();
      table.Erase(ids[at]);
      model.erase(ids[at]);
      ids[at] = ids.back();
      ids.pop_back();
    } else {
      const uint64_t uid = rng() % 3 == 0 ? rng() % (next + 10) : ids[rng() % ids.size()];
      auto it = model.find(uid);
      ASSERT_EQ(table.Find(uid), it == model.end() ? nullptr : it->second) << "uid " << uid;
    }
  }
  for (const auto& [uid, object] : model) ASSERT_EQ(table.Find(uid), object);
  for (uint64_t uid : ids) table.Erase(uid);
  for (uint64_t uid : ids) EXPECT_EQ(table.Find(uid), nullptr);
}

}  // namespace
