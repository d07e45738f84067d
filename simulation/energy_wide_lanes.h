// The energies' loops over their kept lists on the 256-bit lanes of AVX2,
// for processors that have it (lane_width.h): eight pairs at a time, with the
// same IEEE operations on the same operands, lane for lane, as the SSE2 code
// (energy_lanes.h) and into the same sums (the springs' four running sums,
// the pairs' sums that do not depend on their order), so with the same bits;
// and the bond list's comparison, 32 bytes at a time.
#pragma once

#include "simulation/energy_lanes.h"
#include "simulation/lane_width.h"
#include "simulation/order_free_sum.h"
#include "simulation/state.h"

#include <cstdint>

namespace physik::wide {

// Adds the springs of the listed pairs first[k], second[k] (byte offsets of
// particles, listedPairPadding entries past the count) to the sums, pair k to
// sum k mod 4. Only where widestLaneWidth() is avx2.
void addSprings(const SimulationState &state, const std::int32_t *first,
                const std::int32_t *second, int count,
                lanes::RunningSums &sums);

// Adds the repulsion and the attraction of the listed pairs, those asked
// for, to their sums: first[k] and second[k] are byte offsets from
// `positions` of a position and a float after it (in the table of particles,
// or in the grid's copies of the positions). Only where widestLaneWidth() is
// avx2.
void addPairs(const char *positions, const std::int32_t *first,
              const std::int32_t *second, int count, bool repulsion,
              bool attraction, lanes::OrderFreeSum &repulsionSum,
              lanes::OrderFreeSum &attractionSum);

// Adds |v|^2 of particle i, as (vx^2 + vy^2) + vz^2 in double, to sum
// (i - 1) mod 4. Only where widestLaneWidth() is avx2.
void addSquaredSpeeds(const SimulationState &state, lanes::RunningSums &sums);

// Whether the blocks of rows 1 ... n - 1 that the bond list copies
// (bond_scan.h) are the same in the table and in the copy, which holds them
// one after the other. Only where widestLaneWidth() is avx2.
bool sameCopiedBlocks(const unsigned char *table, const unsigned char *copy,
                      int n);

} // namespace physik::wide
