// The program itself, started as a script would start it, without a
// display; SPRINGSHELL_PROGRAM names it.
#pragma once

#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace testsupport {

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `arguments` go through the shell as they are.
inline Outcome runProgram(const std::string &arguments) {
  const std::string dir = scratchFolder();
  const std::string out = dir + "program_test.out",
                    err = dir + "program_test.err";
  // No display at all: a headless run and every failure before the window
  // must not need one.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
      std::string(SPRINGSHELL_PROGRAM) + " " + arguments + " >" + out + " 2>" +
      err + " </dev/null";
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.exitCode =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = contentsOf(out);
  outcome.err = contentsOf(err);
  return outcome;
}

} // namespace testsupport
