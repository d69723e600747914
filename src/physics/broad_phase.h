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

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/transform.h"
#include "core/vec2.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

class GameObject;

struct Collision2D {
  enum State : int32_t { kNew = 1, kContinuing = 2, kEnded = 3 };
  int32_t state = kNew;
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

// One entry of the pair map: the record, the object numbers its key was made
// with (the objects' handle ids, which never change, complete the key),
// the two objects' slots in the world's body table as the sweep search
// last found them, and the place of the contact that joined them when the
// contact manager last looked (hints, checked before use; -1 for none).
struct CollisionPairEntry {
  int64_t numberA = 0;
  int64_t numberB = 0;
  Collision2D record;
  int32_t bodyA = -1;
  int32_t bodyB = -1;
  int32_t contact = -1;

  CollisionPairKey Key() const;
};

// Key order of an entry against a key, and of two entries.
bool EntryBefore(const CollisionPairEntry& e, const CollisionPairKey& key);
bool EntryBefore(const CollisionPairEntry& x, const CollisionPairEntry& y);

// The pair map: its entries in one array in key order, so the walks of every
// step run straight through memory and a record costs no allocation of its
// own. Single records are found by halving and added or removed in place;
// the sweep search updates the array in a pass or two (MutableEntries()),
// keeping the order.
class CollisionPairMapType {
 public:
  using Entries = std::vector<CollisionPairEntry>;
  using iterator = Entries::iterator;
  using const_iterator = Entries::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  // The entry under `key`, or null. Valid until an entry is added or removed.
  CollisionPairEntry* Find(const CollisionPairKey& key);
  size_t count(const CollisionPairKey& key) const;
  // Adds a record {kNew, a, b} under `key`, which must have none.
  void Add(const CollisionPairKey& key, GameObject* a, GameObject* b);
  void Erase(CollisionPairEntry* entry);
  size_t Erase(const CollisionPairKey& key);
  // Removes every record whose A or B is `object`; returns how many.
  size_t EraseRecordsOf(const GameObject& object);

  // The array itself, for a caller that keeps it in key order.
  Entries& MutableEntries() { return entries_; }

 private:
  // The index of the entry under `key`, or size() when there is none.
  size_t IndexOf(const CollisionPairKey& key) const;

  Entries entries_;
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
  // The column and row `object` is inserted at, and those of a position.
  void CellOf(const GameObject& object, int32_t& x, int32_t& y) const;
  void CellOf(const Vec2& position, int32_t& x, int32_t& y) const;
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

class BodyTable;

// Which search the contact manager runs; the sweep (physics/pair_search.h)
// unless a test or the editor asks for the grid.
enum class PairSearch { kGrid, kSweep };
extern PairSearch CollisionPairSearch;
// The selected search, the sweep reading the bodies from `bodies` as the
// last gather left it. True when the sweep ran: every record then names its
// objects' slots, which the contact manager's walk right after reads in
// place of the objects; false after the grid search.
bool SearchPairs(const BodyTable& bodies);

// What the shape tests read of a body: its collider's bounds, its Transform
// position and its velocity (units per second).
struct PairTestBody {
  Vec2 centre;
  Vec2 halfExtents;
  Vec2 min;
  Vec2 max;
  Vec2 position;
  Vec2 velocity;
  bool box = true;
};
PairTestBody PairTestBodyOf(const GameObject& o);
// The same, written into `shape` field by field.
inline void FillPairTestBody(const Collider2D& collider, const Transform& transform, const RigidBody2D& body,
                             PairTestBody& shape) {
  shape.centre = collider.centre;
  shape.halfExtents = collider.halfExtents;
  shape.min = collider.min;
  shape.max = collider.max;
  shape.position = transform.position;
  shape.velocity = body.velocity;
  shape.box = collider.IsBox();
}
// The shape test of two objects with bodies and colliders; true on a hit.
// The objects' forms read the Timer's dt; the others take it.
bool TestCollisionPair(const GameObject& a, const GameObject& b);
bool TestCollisionPair(const PairTestBody& a, const PairTestBody& b, float dt);
bool TestBoxBox(const PairTestBody& a, const PairTestBody& b, float dt);
bool TestCircleCircle(const PairTestBody& a, const PairTestBody& b, float dt);
bool TestCircleBox(const PairTestBody& circle, const PairTestBody& box, float dt);

// Removes the record under `key`; returns how many were removed (0 or 1).
size_t EraseCollisionRecord(const CollisionPairKey& key);
