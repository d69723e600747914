/*
 * Decides which live objects touch now or may touch within the frame, and ages a sorted array of
 * records from one search to the next. SearchPairs hands the work to the sweep or to a grid built
 * for that one search; the grid feeds neighbouring objects to the shape tests, and TestCell
 * applies the answers to CollisionPairMap. The map outlives the grid, and its key order lets
 * records be found by halving. That order rests partly on handle ids read through the records'
 * object pointers, so a record must go before either object is destroyed.
 */
#include "physics/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/collider.h"
#include "physics/pair_search.h"
#include "physics/rigid_body.h"

CollisionPairMapType CollisionPairMap;
uint8_t CollisionLayerIgnoreMatrix[kLayerCount][kLayerCount] = {};
uint32_t CollisionLayerMask = 0;
int32_t CollisionGridCellSize = 128;
PairSearch CollisionPairSearch = PairSearch::kSweep;

CollisionPairKey::CollisionPairKey(const GameObject& a, const GameObject& b)
    : numberA(a.objectNumber), numberB(b.objectNumber), uidA(a.Uid()), uidB(b.Uid()) {}

bool CollisionPairKey::operator<(const CollisionPairKey& o) const {
  if (numberA != o.numberA) return numberA < o.numberA;
  if (numberB != o.numberB) return numberB < o.numberB;
  if (uidA != o.uidA) return uidA < o.uidA;
  return uidB < o.uidB;
}

bool CollisionPairKey::operator==(const CollisionPairKey& o) const {
  return numberA == o.numberA && numberB == o.numberB && uidA == o.uidA && uidB == o.uidB;
}

bool LayersIgnored(int32_t a, int32_t b) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  // Either order is enough: a non-zero [3][7] ignores layers 3 and 7 whichever way round they are
  // asked for, so the matrix need not be symmetric.
  return CollisionLayerIgnoreMatrix[b][a] != 0 || CollisionLayerIgnoreMatrix[a][b] != 0;
}

CollisionPairKey CollisionPairEntry::Key() const {
  CollisionPairKey key;
  key.numberA = numberA;
  key.numberB = numberB;
  key.uidA = record.objectA->Uid();
  key.uidB = record.objectB->Uid();
  return key;
}

// The handle ids are looked up only when the numbers tie.
bool EntryBefore(const CollisionPairEntry& e, const CollisionPairKey& key) {
  if (e.numberA != key.numberA) return e.numberA < key.numberA;
  if (e.numberB != key.numberB) return e.numberB < key.numberB;
  const uint64_t uidA = e.record.objectA->Uid();
  if (uidA != key.uidA) return uidA < key.uidA;
  return e.record.objectB->Uid() < key.uidB;
}

bool EntryBefore(const CollisionPairEntry& x, const CollisionPairEntry& y) {
  if (x.numberA != y.numberA) return x.numberA < y.numberA;
  if (x.numberB != y.numberB) return x.numberB < y.numberB;
  // The numbers tie here, so only now is it worth building y's key, which follows both of its
  // object pointers.
  return EntryBefore(x, y.Key());
}

namespace {
bool EntryIs(const CollisionPairEntry& e, const CollisionPairKey& key) {
  return e.numberA == key.numberA && e.numberB == key.numberB && e.record.objectA->Uid() == key.uidA &&
         e.record.objectB->Uid() == key.uidB;
}
}  // namespace

size_t CollisionPairMapType::IndexOf(const CollisionPairKey& key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const CollisionPairEntry& e, const CollisionPairKey& k) { return EntryBefore(e, k); });
  // lower_bound stops at the first entry not before the key, which may belong to another pair, so
  // the match is checked before the index counts as found.
  if (it == entries_.end() || !EntryIs(*it, key)) return entries_.size();
  return static_cast<size_t>(it - entries_.begin());
}

CollisionPairEntry* CollisionPairMapType::Find(const CollisionPairKey& key) {
  const size_t index = IndexOf(key);
  return index == entries_.size() ? nullptr : &entries_[index];
}

size_t CollisionPairMapType::count(const CollisionPairKey& key) const { return IndexOf(key) == entries_.size() ? 0 : 1; }

// The entry takes its numbers from the key but its handle ids from a and b, so these must be the
// objects the key was made from or the order breaks. The insertion may move the array, which ends
// the use of earlier entry pointers.
void CollisionPairMapType::Add(const CollisionPairKey& key, GameObject* a, GameObject* b) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const CollisionPairEntry& e, const CollisionPairKey& k) { return EntryBefore(e, k); });
  CollisionPairEntry entry;
  entry.numberA = key.numberA;
  entry.numberB = key.numberB;
  entry.record.state = Collision2D::kNew;
  entry.record.objectA = a;
  entry.record.objectB = b;
  entries_.insert(it, entry);
}

void CollisionPairMapType::Erase(CollisionPairEntry* entry) {
  entries_.erase(entries_.begin() + (entry - entries_.data()));
}

size_t CollisionPairMapType::Erase(const CollisionPairKey& key) {
  CollisionPairEntry* entry = Find(key);
  if (!entry) return 0;
  Erase(entry);
  return 1;
}

size_t CollisionPairMapType::EraseRecordsOf(const GameObject& object) {
  const size_t before = entries_.size();
  // An object can be the B of a record anywhere in the order, so the whole array is scanned. Only
  // addresses are compared, and remove_if keeps the rest in key order.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const CollisionPairEntry& e) {
                                  return e.record.objectA == &object || e.record.objectB == &object;
                                }),
                 entries_.end());
  return before - entries_.size();
}

size_t EraseCollisionRecord(const CollisionPairKey& key) { return CollisionPairMap.Erase(key); }

namespace {
// Float to a cell coordinate, clamped first so no conversion overflows (a
// NaN goes to cell 0).
int32_t CellCoordinate(float value, int32_t count) {
  if (!(value >= 0.0f)) return 0;
  if (value >= static_cast<float>(count - 1)) return count - 1;
  return static_cast<int32_t>(value);
}

int32_t CellCount(float extent, int32_t cellSize) {
  const float cells = std::ceil(extent / static_cast<float>(cellSize));
  // Zero, negative and NaN extents all fail this test and give one cell, so the column count is
  // never zero when a cell index is divided by it. A width of 300 with cells of 128 gives 3.
  if (!(cells >= 1.0f)) return 1;
  if (cells > 2048.0f) return 2048;  // a view width far beyond any level
  return static_cast<int32_t>(cells);
}

}  // namespace

// The members are set in the order they are declared: the cell size must come before the counts,
// and the counts before the cells.
CollisionGrid::CollisionGrid(float width, float height, bool withCells)
    : width_(width),
      height_(height),
      cellSize_(std::max<int32_t>(CollisionGridCellSize, 1)),
      columns_(CellCount(width, cellSize_)),
      rows_(CellCount(height, cellSize_)),
      cells_(withCells ? static_cast<size_t>(columns_) * static_cast<size_t>(rows_) : 0) {
  // Room for 80 objects per cell up front, unless the grid is so fine that
  // the room alone would cost more than the objects can fill.
  if (cells_.size() <= 4096) {
    for (auto& cell : cells_) cell.reserve(80);
  }
}

void CollisionGrid::CellOf(const GameObject& object, int32_t& x, int32_t& y) const {
  Vec2 p;
  if (object.transform) p = object.transform->position;
  CellOf(p, x, y);
}

void CollisionGrid::CellOf(const Vec2& p, int32_t& x, int32_t& y) const {
  const float c = static_cast<float>(cellSize_);
  const float fx = (std::ceil(width_ / c) + p.x) / c;
  const float fy = (std::ceil(height_ / c) + p.y) / c;
  x = CellCoordinate(std::trunc(fx), columns_);
  y = CellCoordinate(std::trunc(fy), rows_);
}

// Needs a grid built with cells; otherwise there is no list at the computed index. An object
// without a Transform is placed as if at the origin.
void CollisionGrid::Insert(GameObject* object) {
  int32_t x = 0, y = 0;
  CellOf(*object, x, y);
  cells_[x + columns_ * y].push_back(object);
}

// Looks only left, lower left, upper left and below; the other four neighbours find the pair from
// their own side. Meeting a pair once matters, because a second miss in the same search would take
// a record from ended to erased at once.
void CollisionGrid::TestAllPairs() {
  const size_t count = cells_.size();
  for (size_t i = 0; i < count; ++i) {
    const int32_t x = static_cast<int32_t>(i % columns_);
    const int32_t y = static_cast<int32_t>(i / columns_);
    for (size_t k = 0; k < cells_[i].size(); ++k) {
      GameObject* o = cells_[i][k];
      // Starting at k + 1 keeps an object from being tested against itself and against those
      // before it in the cell, which have already tested it.
      TestCell(o, cells_[i], k + 1);
      if (x > 0) {
        TestCell(o, cells_[(x - 1) + columns_ * y], 0);
        if (y > 0) TestCell(o, cells_[(x - 1) + columns_ * (y - 1)], 0);
        if (y < rows_ - 1) TestCell(o, cells_[(x - 1) + columns_ * (y + 1)], 0);
      }
      if (y > 0) TestCell(o, cells_[x + columns_ * (y - 1)], 0);
    }
  }
}

void CollisionGrid::TestCell(GameObject* a, const std::vector<GameObject*>& cell, size_t first) {
  if (!a->rigidBody) return;
  for (size_t j = first; j < cell.size(); ++j) {
    GameObject* b = cell[j];
    if (!b->rigidBody || !a->collider || !b->collider) continue;
    // Pairs skipped here or by the component checks leave an existing record as it is: it neither
    // ages nor goes.
    if (a->rigidBody->IsStatic() && b->rigidBody->IsStatic()) continue;
    if (!a->transform || !b->transform) continue;
    const CollisionPairKey key(*a, *b);
    const bool hit = TestCollisionPair(*a, *b);
    CollisionPairEntry* entry = CollisionPairMap.Find(key);
    if (hit) {
      if (!entry) {
        CollisionPairMap.Add(key, a, b);
      } else {
        // A hit also revives an ended record, which goes back to continuing and not to new.
        entry->record.state = Collision2D::kContinuing;
      }
    } else if (entry) {
      if (entry->record.state == Collision2D::kEnded) {
        CollisionPairMap.Erase(entry);
      } else {
        entry->record.state = Collision2D::kEnded;
      }
    }
  }
}

void CollisionGrid::Clear() {
  cells_.clear();
  columns_ = rows_ = 0;
}

void SearchPairsWithGrid() {
  // With no Factory the records stay untouched and do not age.
  if (!FactoryInstance) return;
  CollisionGrid grid(CameraState.viewWidth, CameraState.viewWidth);
  for (GameObject* object : FactoryInstance->liveObjects) grid.Insert(object);
  grid.TestAllPairs();
  grid.Clear();
}

bool SearchPairs(const BodyTable& bodies) {
  if (CollisionPairSearch == PairSearch::kGrid) {
    SearchPairsWithGrid();
    return false;
  }
  return SearchPairsWithSweep(bodies);
}

// Follows all three component pointers unchecked; TestCell makes sure of them before it gets here.
PairTestBody PairTestBodyOf(const GameObject& o) {
  PairTestBody shape;
  FillPairTestBody(*o.collider, *o.transform, *o.rigidBody, shape);
  return shape;
}



bool TestCollisionPair(const GameObject& a, const GameObject& b) {
  return TestCollisionPair(PairTestBodyOf(a), PairTestBodyOf(b), GameTime.dt);
}

bool TestCollisionPair(const PairTestBody& a, const PairTestBody& b, float dt) {
  if (a.box && b.box) return TestBoxBox(a, b, dt);
  // TestCircleBox takes the circle first, so the arguments are swapped. It works out the relative
  // velocity from its own parameters, so the swap does not turn the direction round.
  if (a.box && !b.box) return TestCircleBox(b, a, dt);
  if (!a.box && b.box) return TestCircleBox(a, b, dt);
  return TestCircleCircle(a, b, dt);
}

bool TestBoxBox(const PairTestBody& a, const PairTestBody& b, float dt) {
  const float hx = a.halfExtents.x + b.halfExtents.x;
  const float hy = a.halfExtents.y + b.halfExtents.y;
  const float dx = b.centre.x - a.centre.x;
  const float dy = b.centre.y - a.centre.y;
  const float ox = hx - std::fabs(dx);
  const float oy = hy - std::fabs(dy);
  if (ox > 0.0f && oy > 0.0f) return true;

  // Sweep: the boxes around the Transform positions (no collider offset).
  const Vec2 v = a.velocity - b.velocity;
  const Vec2 pa = a.position;
  const Vec2 pb = b.position;
  const float aLeft = pa.x - a.halfExtents.x, aRight = pa.x + a.halfExtents.x;
  const float aBottom = pa.y - a.halfExtents.y, aTop = pa.y + a.halfExtents.y;
  const float bLeft = pb.x - b.halfExtents.x, bRight = pb.x + b.halfExtents.x;
  const float bBottom = pb.y - b.halfExtents.y, bTop = pb.y + b.halfExtents.y;

  float entryX, exitX, entryY, exitY;
  // Entry and exit are the signed distances a travels relative to b until the facing sides meet
  // and until the far sides part. With half widths of 1, a at 0, b at 5 and v.x = 100, they are 3
  // and 7, giving times 0.03 and 0.07.
  if (v.x > 0.0f) {
    entryX = bLeft - aRight;
    exitX = bRight - aLeft;
  } else {
    entryX = bRight - aLeft;
    exitX = bLeft - aRight;
  }
  if (v.y > 0.0f) {
    entryY = bBottom - aTop;
    exitY = bTop - aBottom;
  } else {
    entryY = bTop - aBottom;
    exitY = bBottom - aTop;
  }
  constexpr float inf = std::numeric_limits<float>::infinity();
  // An axis without relative motion keeps these infinite times, so it never limits the interval
  // and nothing is divided by zero.
  float tEntryX = -inf, tExitX = inf, tEntryY = -inf, tExitY = inf;
  if (v.x != 0.0f) {
    tEntryX = entryX / v.x;
    tExitX = exitX / v.x;
  }
  if (v.y != 0.0f) {
    tEntryY = entryY / v.y;
    tExitY = exitY / v.y;
  }
  const float entry = std::max(tEntryX, tEntryY);
  const float exit = std::min(tExitX, tExitY);
  // Written so a NaN (an infinite velocity) misses.
  if (!(entry <= exit)) return false;
  // Both sides were entered before this frame, yet the boxes do not overlap now. Bodies with no
  // relative motion also end here, since both times are still minus infinity.
  if (tEntryX < 0.0f && tEntryY < 0.0f) return false;
  // std::max and std::min can pass over a NaN in their second argument, so a NaN on y may get past
  // the interval test; the negated comparisons stop it here.
  if (!(tEntryX <= dt) || !(tEntryY <= dt)) return false;
  // The axis entered last is the one of impact, and the other must already overlap or touch at the
  // present centres. A tie is treated as an impact on y.
  if (tEntryX > tEntryY) {
    if (oy < 0.0f) return false;
  } else {
    if (ox < 0.0f) return false;
  }
  return true;
}

namespace {
// The swept-circle test shared by circle-circle and circle-box: d points
// from the target to the moving circle's centre, v is the relative velocity,
// R the reach. `earlyHits` lets a circle already inside (t1 < 0) hit.
bool SweptHit(const Vec2& v, const Vec2& d, float R, bool earlyHits, float dt) {
  const float s = v.Length();
  if (!(s > 0.0f) || !std::isfinite(s)) return false;  // at rest: no direction
  const Vec2 u = v / s;
  const float dist = d.Length();
  const float p = Dot(d, u);
  // By Pythagoras, the squared distance by which the path misses the target's centre.
  const float q = dist * dist - p * p;
  if (p < 0.0f && dist > R) return false;
  // Beyond the reach the path never meets the circle. Passing this test also keeps the square root
  // below from a negative argument.
  if (!(q <= R * R)) return false;
  const float h = std::sqrt(R * R - q);
  // The times at which the path enters and leaves the reach. With d = (10, 0), v = (100, 0) and R
  // = 2, p is 10 and h is 2, so t1 = 0.08 and t2 = 0.12: a hit for a dt of 0.1, a miss for 0.05.
  const float t1 = (p - h) / s;
  const float t2 = (p + h) / s;
  if (t2 > t1) return earlyHits ? t1 <= dt : (t1 >= 0.0f && t1 <= dt);
  // Reached when the path only grazes the circle and both times are equal.
  return t2 >= 0.0f && t2 <= dt;
}
}  // namespace

bool TestCircleCircle(const PairTestBody& a, const PairTestBody& b, float dt) {
  const Vec2 v = b.velocity - a.velocity;
  const Vec2 d = a.centre - b.centre;
  const float R = a.halfExtents.x + b.halfExtents.x;
  return SweptHit(v, d, R, false, dt);
}

bool TestCircleBox(const PairTestBody& circle, const PairTestBody& box, float dt) {
  const Vec2 p = circle.position;
  // Clamping gives the point of the box nearest to the circle's position: for a box from (-4, -1)
  // to (4, 1) and a circle at (2, 5) it is (2, 1). A position inside the box is its own nearest
  // point, and earlyHits lets that case hit.
  const Vec2 k(std::min(std::max(p.x, box.min.x), box.max.x), std::min(std::max(p.y, box.min.y), box.max.y));
  const Vec2 v = box.velocity - circle.velocity;
  const Vec2 d = circle.centre - k;
  return SweptHit(v, d, circle.halfExtents.x, true, dt);
}
