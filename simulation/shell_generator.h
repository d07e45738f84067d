// The icosahedral family of the start-up assembly (Caspar and Klug's
// construction): for a size (h, k), the face centres are the vertices of the
// geodesic triangulation with triangulation number T = h² + hk + k², the
// triangular lattice laid on the icosahedron's 20 faces and projected onto a
// sphere; every triangle of it carries one shell particle bonded to its
// three corners. The start-up assembly is the member (1, 1).
#pragma once

#include "simulation/state.h"

#include <string>
#include <vector>

namespace physik {

// T = h² + hk + k².
long triangulationNumber(ShellSize size);

// 10T + 2 face centres and 20T shell particles: 30T + 2.
long shellParticleCount(ShellSize size);

// Empty when the size can be built; otherwise why not, in one sentence for
// the user (a negative number, both zero, more particles than the state
// holds).
std::string shellSizeProblem(ShellSize size);

// Every size that fits, in order of T, and for equal T of h (so that a
// chiral size and its mirror image stand side by side).
std::vector<ShellSize> shellSizesThatFit();

// Builds the shell of the given size into a state fresh from construction:
// the 20T shell particles first, then the 10T + 2 face centres, every shell
// particle bonded to the three face centres of its triangle and the face
// centres along the lattice's edges, no two shell particles bonded, and the
// triangles every three mutually bonded particles form, as the start-up
// builder lists them. The scale gives the springs the mean lengths of the
// start-up assembly's (face centre to face centre, shell particle to face
// centre), so that every size starts about as compressed. Paused, no
// attraction, the start-up histogram, and the size in the state's
// shellSize. The size must fit
// (shellSizeProblem empty).
void buildShell(SimulationState &state, ShellSize size);

// The start-up assembly's mean spring lengths, which buildShell keeps.
inline constexpr double startUpMeanCentreSpring = 45.6477483;
inline constexpr double startUpMeanShellSpring = 28.5065081;

} // namespace physik
