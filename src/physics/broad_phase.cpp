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
  return CollisionLayerIgnoreMatrix[b][a] != 0 || CollisionLayerIgnoreMatrix[a][b] != 0;
}

void CollisionPairMapType::Rebuild() {
  ordered_.clear();
  ordered_.reserve(size());
  for (auto it = begin(); it != end(); ++it) {
    ordered_.push_back(CollisionPairEntry{it->first, it, it->second.get(), it->second->objectA, it->second->objectB});
  }
  stale_ = false;
}

size_t EraseCollisionRecord(const CollisionPairKey& key) { return CollisionPairMap.erase(key); }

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
  if (!(cells >= 1.0f)) return 1;
  if (cells > 2048.0f) return 2048;  // a view width far beyond any level
  return static_cast<int32_t>(cells);
}

const Vec2& VelocityOf(const GameObject& o) { return o.rigidBody->velocity; }
}  // namespace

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
  const float c = static_cast<float>(cellSize_);
  Vec2 p;
  if (object.transform) p = object.transform->position;
  const float fx = (std::ceil(width_ / c) + p.x) / c;
  const float fy = (std::ceil(height_ / c) + p.y) / c;
  x = CellCoordinate(std::trunc(fx), columns_);
  y = CellCoordinate(std::trunc(fy), rows_);
}

void CollisionGrid::Insert(GameObject* object) {
  int32_t x = 0, y = 0;
  CellOf(*object, x, y);
  cells_[x + columns_ * y].push_back(object);
}

void CollisionGrid::TestAllPairs() {
  const size_t count = cells_.size();
  for (size_t i = 0; i < count; ++i) {
    const int32_t x = static_cast<int32_t>(i % columns_);
    const int32_t y = static_cast<int32_t>(i / columns_);
    for (size_t k = 0; k < cells_[i].size(); ++k) {
      GameObject* o = cells_[i][k];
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
    if (a->rigidBody->IsStatic() && b->rigidBody->IsStatic()) continue;
    if (!a->transform || !b->transform) continue;
    const CollisionPairKey key(*a, *b);
    const bool hit = TestCollisionPair(*a, *b);
    auto it = CollisionPairMap.find(key);
    if (hit) {
      if (it == CollisionPairMap.end()) {
        auto record = std::make_shared<Collision2D>();
        record->state = Collision2D::kNew;
        record->objectA = a;
        record->objectB = b;
        CollisionPairMap.emplace(key, std::move(record));
      } else {
        it->second->state = Collision2D::kContinuing;
      }
    } else if (it != CollisionPairMap.end()) {
      if (it->second->state == Collision2D::kEnded) {
        CollisionPairMap.erase(it);
      } else {
        it->second->state = Collision2D::kEnded;
      }
    }
  }
}

void CollisionGrid::Clear() {
  cells_.clear();
  columns_ = rows_ = 0;
}

void SearchPairsWithGrid() {
  if (!FactoryInstance) return;
  CollisionGrid grid(CameraState.viewWidth, CameraState.viewWidth);
  for (GameObject* object : FactoryInstance->liveObjects) grid.Insert(object);
  grid.TestAllPairs();
  grid.Clear();
}

void SearchPairs() {
  if (CollisionPairSearch == PairSearch::kGrid) {
    SearchPairsWithGrid();
  } else {
    SearchPairsWithSweep();
  }
}

bool TestCollisionPair(const GameObject& a, const GameObject& b) {
  const bool aBox = a.collider->IsBox();
  const bool bBox = b.collider->IsBox();
  if (aBox && bBox) return TestBoxBox(a, b);
  if (aBox && !bBox) return TestCircleBox(b, a);
  if (!aBox && bBox) return TestCircleBox(a, b);
  return TestCircleCircle(a, b);
}

bool TestBoxBox(const GameObject& a, const GameObject& b) {
  const Collider2D& ca = *a.collider;
  const Collider2D& cb = *b.collider;
  const float hx = ca.halfExtents.x + cb.halfExtents.x;
  const float hy = ca.halfExtents.y + cb.halfExtents.y;
  const float dx = cb.centre.x - ca.centre.x;
  const float dy = cb.centre.y - ca.centre.y;
  const float ox = hx - std::fabs(dx);
  const float oy = hy - std::fabs(dy);
  if (ox > 0.0f && oy > 0.0f) return true;

  // Sweep: the boxes around the Transform positions (no collider offset).
  const Vec2 v = VelocityOf(a) - VelocityOf(b);
  const Vec2 pa = a.transform->position;
  const Vec2 pb = b.transform->position;
  const float aLeft = pa.x - ca.halfExtents.x, aRight = pa.x + ca.halfExtents.x;
  const float aBottom = pa.y - ca.halfExtents.y, aTop = pa.y + ca.halfExtents.y;
  const float bLeft = pb.x - cb.halfExtents.x, bRight = pb.x + cb.halfExtents.x;
  const float bBottom = pb.y - cb.halfExtents.y, bTop = pb.y + cb.halfExtents.y;

  float entryX, exitX, entryY, exitY;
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
  const float dt = GameTime.dt;
  // Written so a NaN (an infinite velocity) misses.
  if (!(entry <= exit)) return false;
  if (tEntryX < 0.0f && tEntryY < 0.0f) return false;
  if (!(tEntryX <= dt) || !(tEntryY <= dt)) return false;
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
bool SweptHit(const Vec2& v, const Vec2& d, float R, bool earlyHits) {
  const float s = v.Length();
  if (!(s > 0.0f) || !std::isfinite(s)) return false;  // at rest: no direction
  const Vec2 u = v / s;
  const float dist = d.Length();
  const float p = Dot(d, u);
  const float q = dist * dist - p * p;
  if (p < 0.0f && dist > R) return false;
  if (!(q <= R * R)) return false;
  const float h = std::sqrt(R * R - q);
  const float t1 = (p - h) / s;
  const float t2 = (p + h) / s;
  const float dt = GameTime.dt;
  if (t2 > t1) return earlyHits ? t1 <= dt : (t1 >= 0.0f && t1 <= dt);
  return t2 >= 0.0f && t2 <= dt;
}
}  // namespace

bool TestCircleCircle(const GameObject& a, const GameObject& b) {
  const Vec2 v = VelocityOf(b) - VelocityOf(a);
  const Vec2 d = a.collider->centre - b.collider->centre;
  const float R = a.collider->halfExtents.x + b.collider->halfExtents.x;
  return SweptHit(v, d, R, false);
}

bool TestCircleBox(const GameObject& circle, const GameObject& box) {
  const Vec2 p = circle.transform->position;
  const Collider2D& cb = *box.collider;
  const Vec2 k(std::min(std::max(p.x, cb.min.x), cb.max.x), std::min(std::max(p.y, cb.min.y), cb.max.y));
  const Vec2 v = VelocityOf(box) - VelocityOf(circle);
  const Vec2 d = circle.collider->centre - k;
  return SweptHit(v, d, circle.collider->halfExtents.x, true);
}
