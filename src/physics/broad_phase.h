// The broad phase: which pairs of objects get a contact.
//
// Each search builds a uniform CollisionGrid over the Factory's live objects
// (width and height = the camera's view width, cells of
// CollisionGridCellSize units), tests the pairs of neighbouring cells with a
// shape test that looks one frame (the Timer's dt) ahead along the relative
// velocity, and records every hit in CollisionPairMap. Records age: new (1),
// continuing (2), ended (3) after one miss, erased after the second.
// With the default cell size the grid has one cell and every pair of live
// objects is tested.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class GameObject;

struct Collision2D {
  enum State : int32_t { kNew = 1, kContinuing = 2, kEnded = 3 };
  int32_t state = kNew;
  uint64_t seenInSearch = 0;  // the fast search's mark of the last search that hit the pair
  GameObject* objectA = nullptr;
  GameObject* objectB = nullptr;
};

// The pair key: the object numbers of the tested object and the other,
// compared in that order. Copies of an object share its number, so the
// objects' handle ids break ties and distinct pairs never merge.
struct CollisionPairKey {
  int64_t numberA = 0;
  int64_t numberB = 0;
  uint64_t uidA = 0;
  uint64_t uidB = 0;
  CollisionPairKey() = default;
  CollisionPairKey(const GameObject& a, const GameObject& b);
  bool operator<(const CollisionPairKey& o) const;
  bool operator==(const CollisionPairKey& o) const;
};

using CollisionPairTree = std::map<CollisionPairKey, std::shared_ptr<Collision2D>>;

// One record of the pair map as a flat entry: the map node, the record and
// its two objects (which a record never changes).
struct CollisionPairEntry {
  CollisionPairKey key;
  CollisionPairTree::iterator node;
  Collision2D* record;
  GameObject* objectA;
  GameObject* objectB;
};

// The pair map: an ordered map of the records by key, which also keeps the
// records in key order as a flat list (Ordered()) for the walks of every
// step, so they run over an array instead of the tree. Every call that adds
// or removes a record marks the list stale; it is rebuilt on the next
// Ordered(). Records are changed in place through the map, never replaced.
class CollisionPairMapType : public CollisionPairTree {
 public:
  CollisionPairMapType() = default;
  CollisionPairMapType(const CollisionPairMapType& other) : CollisionPairTree(other) {}
  CollisionPairMapType& operator=(const CollisionPairMapType& other) {
    CollisionPairTree::operator=(other);
    stale_ = true;
    return *this;
  }

  void clear() noexcept {
    stale_ = true;
    CollisionPairTree::clear();
  }
  iterator erase(iterator it) {
    stale_ = true;
    return CollisionPairTree::erase(it);
  }
  iterator erase(const_iterator it) {
    stale_ = true;
    return CollisionPairTree::erase(it);
  }
  size_type erase(const key_type& key) {
    stale_ = true;
    return CollisionPairTree::erase(key);
  }
  template <typename... Args>
  std::pair<iterator, bool> emplace(Args&&... args) {
    stale_ = true;
    return CollisionPairTree::emplace(std::forward<Args>(args)...);
  }
  template <typename... Args>
  iterator emplace_hint(const_iterator hint, Args&&... args) {
    stale_ = true;
    return CollisionPairTree::emplace_hint(hint, std::forward<Args>(args)...);
  }

  // Every record in key order. Valid until the next record is added or
  // removed.
  const std::vector<CollisionPairEntry>& Ordered() {
    if (stale_) Rebuild();
    return ordered_;
  }
  // Replaces the flat list with `entries`, which the caller has built in
  // key order to match the map exactly (the sweep search, which knows what
  // it added and removed, merges instead of walking the tree).
  void AdoptOrdered(std::vector<CollisionPairEntry>& entries) {
    ordered_.swap(entries);
    stale_ = false;
  }
  bool OrderedIsCurrent() const { return !stale_; }

 private:
  // Adding records only through emplace, removing them only through erase
  // and clear, keeps the list honest.
  using CollisionPairTree::extract;
  using CollisionPairTree::insert;
  using CollisionPairTree::insert_or_assign;
  using CollisionPairTree::merge;
  using CollisionPairTree::operator[];
  using CollisionPairTree::swap;
  using CollisionPairTree::try_emplace;

  void Rebuild();

  std::vector<CollisionPairEntry> ordered_;
  bool stale_ = true;
};
extern CollisionPairMapType CollisionPairMap;

// Layer pairs that never get a contact: [a][b] non-zero. Layers outside
// 0 .. 31 are never looked up (they are never ignored).
constexpr int kLayerCount = 32;
extern uint8_t CollisionLayerIgnoreMatrix[kLayerCount][kLayerCount];
extern uint32_t CollisionLayerMask;  // set by gameplay, read by nothing
bool LayersIgnored(int32_t layerA, int32_t layerB);

// Cell size in world units; 128 at start, only the editor changes it. The
// grid treats values below 1 as 1.
extern int32_t CollisionGridCellSize;

class CollisionGrid {
 public:
  // Without cells the grid only tells which cell an object falls in.
  CollisionGrid(float width, float height, bool withCells = true);
  void Insert(GameObject* object);
  // The column and row `object` is inserted at.
  void CellOf(const GameObject& object, int32_t& x, int32_t& y) const;
  // Tests every object against the rest of its cell and the neighbouring
  // cells to the left and below, updating CollisionPairMap.
  void TestAllPairs();
  void TestCell(GameObject* a, const std::vector<GameObject*>& cell, size_t first);
  void Clear();

  int32_t Columns() const { return columns_; }
  int32_t Rows() const { return rows_; }
  const std::vector<GameObject*>& Cell(int32_t x, int32_t y) const { return cells_[x + columns_ * y]; }

 private:
  float width_, height_;
  int32_t cellSize_;
  int32_t columns_, rows_;
  std::vector<std::vector<GameObject*>> cells_;
};

// The grid search over the Factory's live list: fills and ages
// CollisionPairMap. Kept callable on its own so a faster search can be
// checked against it.
void SearchPairsWithGrid();

// Which search the contact manager runs; the sweep (physics/pair_search.h)
// unless a test or the editor asks for the grid.
enum class PairSearch { kGrid, kSweep };
extern PairSearch CollisionPairSearch;
// The selected search.
void SearchPairs();

// The shape test of two objects with bodies and colliders; true on a hit.
bool TestCollisionPair(const GameObject& a, const GameObject& b);
bool TestBoxBox(const GameObject& a, const GameObject& b);
bool TestCircleCircle(const GameObject& a, const GameObject& b);
bool TestCircleBox(const GameObject& circle, const GameObject& box);

// Removes the record under `key`; returns how many were removed (0 or 1).
size_t EraseCollisionRecord(const CollisionPairKey& key);
