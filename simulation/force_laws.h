// The constants of the step's force laws and of its velocity update, shared
// by the step and by the energies, whose potentials are the integrals of
// these laws. One step is one unit of simulated time; the constants already
// contain it.
#pragma once

namespace physik::laws {

inline constexpr double springRestLength = 45;
inline constexpr double springStretchFactor = -1;
inline constexpr double springCompressionFactor = -5;
inline constexpr double springDamping = 0.3;
inline constexpr double springOverall = 0.2;

inline constexpr float attractionRange = 50;
inline constexpr float attractionWellCentre = static_cast<float>(60 * 0.5);
inline constexpr float attractionCurvature =
    static_cast<float>(0.5 / (1600 * 0.25));
inline constexpr double attractionDepth = 0.5;
inline constexpr float attractionInnerCut = 10;
inline constexpr float attractionCap = 5;

inline constexpr float repulsionOnset = 10;
inline constexpr double repulsionSlope = 0.75;
inline constexpr float repulsionPlateau = 9;

inline constexpr double shellDamping = 0.85;
inline constexpr float forceToVelocity = 0.4f;

} // namespace physik::laws
