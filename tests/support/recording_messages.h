// Messages that are recorded instead of shown: a test reads what the program
// would have told the user, and nothing blocks.
#pragma once

#include "simulation/host.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class RecordingMessages final : public physik::Messages {
public:
  void showMessage(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

} // namespace testsupport
