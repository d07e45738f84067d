// Applies a list of actions to a Run from C++ and saves it: the reference
// that the Python module's tests compare their own runs with, bit for bit.
//   run_actions OUT.json [seed=S] [mode=M] ACTION...
// with ACTION one of step=N, kick, join, remove=I, remove_random, mark=I,
// set_mode=M, cycle_mode, undo, redo, back=N, forward, reset, toggle_pause,
// pin=I, unpin=I, begin_pull=I@X,Y,Z, move_pull=X,Y,Z, end_pull.
#include "run/run.h"
#include "simulation/state.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// "X,Y,Z" as a point.
Vektor::Vector3 pointOf(const std::string &text) {
  std::istringstream in(text);
  Vektor::Vector3 p;
  // Takes each separator in turn and drops it: "1,2.5,3" is read as 1, a comma, 2.5, a comma, 3.
  char comma = 0;
  in >> p.x >> comma >> p.y >> comma >> p.z;
  return p;
}

// Returns the exit status along with printing, so that main can end with "return fail(...)"; the
// text goes to stderr.
int fail(const std::string &text) {
  std::fprintf(stderr, "run_actions: %s\n", text.c_str());
  return 2;
}

} // namespace

// Applies the words strictly in the order given and saves once, after the last, so an unknown
// action ends the program before anything is saved.
int main(int argc, char **argv) {
  if (argc < 2)
    return fail("usage: run_actions OUT.json [seed=S] [mode=M] ACTION...");
  physik::NoMessages messages;
  run::Run run(messages);
  run::StartOptions start;
  int first = 2;
  // Options count only ahead of the actions: the first other word ends the loop. With "OUT.json
  // seed=7 step=10" first stops at 3, the index of "step=10".
  for (; first < argc; ++first) {
    const std::string word = argv[first];
    if (word.rfind("seed=", 0) == 0)
      start.seed = static_cast<std::uint32_t>(std::stoul(word.substr(5)));
    else if (word.rfind("mode=", 0) == 0)
      start.mode =
          static_cast<physik::AttractionMode>(std::stoi(word.substr(5)));
    else
      break;
  }
  // An empty string means success, here and from save.
  if (const std::string error = run.start(start); !error.empty())
    return fail(error);
  for (int k = first; k < argc; ++k) {
    const std::string word = argv[k];
    // Without a "=" this is npos, and substr(0, npos) keeps the whole word as the name.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const std::string argument =
        equals == std::string::npos ? "" : word.substr(equals + 1);
    // Both pull actions are handled before the number is parsed, since stol would read "8@1,2,3"
    // as a plain 8.
    if (name == "begin_pull") {
      const std::size_t at = argument.find('@');
      run.beginPull(std::stoi(argument.substr(0, at)),
                    pointOf(argument.substr(at + 1)));
      continue;
    }
    if (name == "move_pull") {
      run.movePull(pointOf(argument));
      continue;
    }
    // stol throws on an empty text, so a bare word such as "kick" gets 0; a bare "step" or "back"
    // therefore takes no step.
    const long value = argument.empty() ? 0 : std::stol(argument);
    if (name == "step")
      for (long i = 0; i < value; ++i)
        run.step();
    else if (name == "kick")
      run.kick();
    else if (name == "join")
      run.joinByDistance();
    else if (name == "remove")
      run.removeParticle(static_cast<std::int32_t>(value));
    else if (name == "remove_random")
      run.removeRandomParticle();
    else if (name == "mark")
      run.markPartners(static_cast<std::int32_t>(value));
    else if (name == "set_mode")
      run.setAttractionMode(static_cast<physik::AttractionMode>(value));
    else if (name == "cycle_mode")
      run.cycleAttractionMode();
    else if (name == "undo")
      run.undo();
    else if (name == "redo")
      run.redo();
    else if (name == "back")
      for (long i = 0; i < value; ++i)
        run.stepBack();
    else if (name == "forward")
      run.stepForward();
    else if (name == "reset")
      run.reset();
    else if (name == "toggle_pause")
      run.togglePause();
    else if (name == "pin")
      run.setPinned(static_cast<std::int32_t>(value), true);
    else if (name == "unpin")
      run.setPinned(static_cast<std::int32_t>(value), false);
    else if (name == "end_pull")
      run.endPull();
    else
      return fail("unknown action " + word);
  }
  if (const std::string error = run.save(argv[1]); !error.empty())
    return fail(error);
  return 0;
}
