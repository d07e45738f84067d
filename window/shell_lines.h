// The information panel's lines about a shell of the icosahedral family:
// its size, and a warning when the assembly spans nearly the wrap-around
// period in x or y, where particles on opposite sides begin to meet across
// the wrap (with the parameter that raises the period). None for an
// assembly that was not built from a size.
#pragma once

#include "simulation/state.h"

#include <QStringList>

QStringList shellInfoLines(const physik::SimulationState &sim);
