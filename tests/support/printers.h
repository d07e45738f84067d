// How the program's enums print in test names and failure messages.
#pragma once

#include "simulation/state.h"
#include "simulation/time_step.h"

#include <ostream>

namespace physik {

// GoogleTest finds PrintTo through the argument's namespace, so these overloads must stay in
// physik beside their enums. A value that matches no case leaves the switch and prints as its
// number, for instance mode7.
inline void PrintTo(AttractionMode mode, std::ostream *out) {
  switch (mode) {
  case AttractionMode::none:
    *out << "none";
    return;
  case AttractionMode::markedPairs:
    *out << "markedPairs";
    return;
  case AttractionMode::allPairs:
    *out << "allPairs";
    return;
  }
  *out << "mode" << static_cast<int>(mode);
}

inline void PrintTo(ParticleKind kind, std::ostream *out) {
  switch (kind) {
  case ParticleKind::none:
    *out << "none";
    return;
  case ParticleKind::shell:
    *out << "shell";
    return;
  case ParticleKind::faceCentre:
    *out << "faceCentre";
    return;
  }
  *out << "kind" << static_cast<int>(kind);
}

// Unlike the two above, this one has no text after the switch, so a value outside the three cases
// prints nothing.
inline void PrintTo(StepOutcome outcome, std::ostream *out) {
  switch (outcome) {
  case StepOutcome::stepped:
    *out << "stepped";
    return;
  case StepOutcome::paused:
    *out << "paused";
    return;
  case StepOutcome::stoppedNonFinite:
    *out << "stoppedNonFinite";
    return;
  }
}

} // namespace physik
