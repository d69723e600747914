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
// Called by the contact manager through SearchPairs(); reads the body
// table the world gathered from the Factory's live list, the Timer's dt
// and the camera's view width, and copies each body's shape once per search
// into arrays of its own. Its buffers are kept from search to search, so a
// running scene allocates nothing here.
#pragma once

#include <cstdint>

class BodyTable;

// Updates CollisionPairMap as the grid search would, from the bodies as
// `bodies` holds them; every record's bodyA and bodyB then name its
// objects' slots (or -1). False when it left the work to the grid search (a
// body listed twice, a dt that is not finite).
bool SearchPairsWithSweep(const BodyTable& bodies);
// The same after gathering the live objects into the world's table (for a
// search on its own, outside a step).
bool SearchPairsWithSweep();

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
