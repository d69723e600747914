// The sweep pair search: the same records in CollisionPairMap as the grid
// search (SearchPairsWithGrid), found in time close to linear in the body
// count.
//
// Every body gets a box that holds whatever the shape test of the grid
// search could reach within one step (its collider and transform boxes,
// a circle's reach, grown by how far it moves in dt). Bodies whose boxes
// overlap are found through a hash of cells sized from the bodies, and
// only those pairs are shape-tested; a pair the grid would test but whose
// boxes are apart is a miss without a test. The grid's cells still decide
// which pairs are tested at all and which object of a pair comes first, so
// the map ends each search exactly as the grid search leaves it. Bodies with
// a box that is not finite are tested against every other.
//
// Called by the contact manager through SearchPairs(); reads the Factory's
// live list, the Timer's dt and the camera's view width. Its buffers are
// kept from search to search, so a running scene allocates nothing here but
// new pair records.
#pragma once

#include <cstdint>

void SearchPairsWithSweep();

// What the last sweep search did, for tests and benchmarks.
struct PairSearchStats {
  int32_t bodies = 0;       // bodies taking part
  int32_t candidates = 0;   // pairs whose boxes overlap
  int32_t hits = 0;         // pairs the shape test hit
  int32_t cellSizeMilli = 0;
  bool usedGrid = false;    // fell back to the grid search
};
const PairSearchStats& LastPairSearchStats();
