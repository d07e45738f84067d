// What must hold between any two user actions, whatever the user did: the
// simulation's tables are consistent, every value is a finite number, the
// numbers the window holds name live particles, and no message but the
// program's own was shown.
#pragma once

#include "display/scene_items.h"
#include "simulation/state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stress {

// The program's messages, and nothing else, may appear.
bool isProgramMessage(std::string_view text);

// An empty text when everything holds, else what broke first.
std::string checkSimulation(const physik::SimulationState &sim);
std::string checkWindowNumbers(const physik::SimulationState &sim,
                               const ogl::Scene &scene,
                               std::int32_t selectedParticle,
                               std::int32_t pointedParticle, float fieldOfView);
std::string checkMessages(const std::vector<std::string> &shown);

} // namespace stress
