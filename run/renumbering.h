// What a particle number held beside the state (a selection, a pick, a
// point of a view) becomes when a particle is removed and those above it
// move down by one.
#pragma once

#include <cstdint>

namespace run {

// What `number` becomes once particle `removed` has gone from `countBefore`
// live particles: 0 when it named the removed particle, one less when it
// named a particle above it, unchanged otherwise (also when it names no
// live particle).
inline std::int32_t numberAfterRemoval(std::int32_t number,
                                       std::int32_t removed,
                                       std::int32_t countBefore) {
  if (number < 1 || number > countBefore)
    return number;
  if (number == removed)
    return 0;
  return number > removed ? number - 1 : number;
}

} // namespace run
