// The width of the SIMD lanes the energies' loops run on: AVX2 where the
// processor has it, SSE2 (every x86-64) otherwise. Both give the same bits;
// the width is chosen once per workspace, and tests ask for each.
#pragma once

namespace physik {

enum class LaneWidth { sse2, avx2 };

// AVX2 where the processor and the system support it, else SSE2.
LaneWidth widestLaneWidth();

} // namespace physik
