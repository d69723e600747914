// The sweep pair search: the same records in CollisionPairMap as the grid
// search (SearchPairsWithGrid), found in time close to linear in the body
// count.
//
// Every body gets a box that holds whatever the shape test of the grid
// search could reach within one step (its collider and transform boxes,
// a circle's reach, grown by how far it moves in dt). Bodies whose boxes
// overlap are found by sweeping horizontal strips about one body high, each
// kept in order by left edge from search to search, and only those pairs
// are shape-tested; a pair the grid would test but whose boxes are apart is
// a miss without a test. The grid's cells still decide which pairs are
// tested at all and which object of a pair comes first, so the map ends
// each search exactly as the grid search leaves it. Bodies much higher than
// the rest, and those whose box is not finite, are paired from a list of
// their own.
//
// Called by the contact manager through SearchPairs(); reads the Factory's
// live list, the Timer's dt and the camera's view width, and reads each
// body's object, components and shape once per search into arrays of its
// own. Its buffers are kept from search to search, so a running scene
// allocates nothing here.
#pragma once

#include <cstdint>

class GameObject;

// What the sweep search read of one body it listed. The contact manager's
// walk right after the search reads these in place of the objects' own
// fields; nothing changes the objects in between. The object's number and
// active flag are read only for bodies that some record names (or for all
// when records are many).
struct PairSearchBody {
  GameObject* object = nullptr;
  int64_t number = 0;        // objectNumber
  int16_t gridX = 0;         // the grid search's cell
  int16_t gridY = 0;
  bool activeOne = false;    // m_IsActive is exactly 1
  bool isStatic = false;
  bool fieldsRead = false;   // number and activeOne were read
};

// The bodies of the last sweep search, in live-list order (a body's place is
// also its rank in that order).
struct PairSearchBodies {
  const PairSearchBody* bodies = nullptr;
  int32_t count = 0;

  // The body at `place` if it is `object`'s and its fields were read, else
  // null (the object was not listed there, or the place is a hint from an
  // earlier search).
  const PairSearchBody* At(int32_t place, const GameObject* object) const {
    if (place < 0 || place >= count || bodies[place].object != object || !bodies[place].fieldsRead) return nullptr;
    return &bodies[place];
  }
};

// Updates CollisionPairMap as the grid search would. Returns the bodies it
// read, valid until the next search; every record's bodyA and bodyB then
// name its objects' places (or -1). Null when it left the work to the grid
// search (a body listed twice, a dt that is not finite).
const PairSearchBodies* SearchPairsWithSweep();

// What the last sweep search did, for tests and benchmarks.
struct PairSearchStats {
  int32_t bodies = 0;       // bodies taking part
  int32_t candidates = 0;   // pairs whose boxes overlap
  int32_t hits = 0;         // pairs the shape test hit
  int32_t bigBodies = 0;    // bodies paired from their own list
  int32_t stripHeightMilli = 0;  // thousandths of a world unit
  bool usedGrid = false;    // fell back to the grid search
};
const PairSearchStats& LastPairSearchStats();
