// libFuzzer target of the state file's loader: any bytes either are refused
// with a short one-line message naming the file, with no control character
// of the input in it, or give a run that saves to a file which opens to the
// same run and saves to the same text again; after a step of the run, which
// keeps every value finite, its file opens again.
#include "files/message_text.h"
#include "files/state_file.h"
#include "simulation/time_step.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const files::LoadedRun run = files::parseStateFile(text, "fuzz.json");
  if (!run.ok()) {
    // A quote of the file is a few dozen characters, four bytes each at
    // most once escaped; the rest of a message is the loader's own words.
    constexpr std::size_t longestMessage = 400;
    if (run.error.rfind("fuzz.json: ", 0) != 0 ||
        run.error.size() > longestMessage ||
        !files::isOneCleanLine(run.error)) {
      std::fprintf(stderr, "bad message: %s\n", run.error.c_str());
      std::abort();
    }
    return 0;
  }
  const std::string saved = files::stateFileText(*run.sim, run.view);
  const files::LoadedRun again = files::parseStateFile(saved, "saved.json");
  if (!again.ok() || files::stateFileText(*again.sim, again.view) != saved) {
    std::fprintf(stderr, "saved file does not open to the same run: %s\n",
                 again.error.c_str());
    std::abort();
  }
  again.sim->paused = false;
  physik::stepSimulation(*again.sim);
  const files::LoadedRun stepped = files::parseStateFile(
      files::stateFileText(*again.sim, again.view), "stepped.json");
  if (!stepped.ok()) {
    std::fprintf(stderr, "the file of the run after a step does not open: %s\n",
                 stepped.error.c_str());
    std::abort();
  }
  return 0;
}
