// The window's keys, as one table: each line gives the key, what it does and
// the handler it calls, and the button whose tooltip names it. The window
// makes its shortcuts from the table and the help panel lists it, so a new
// key is one more line here.
#pragma once

#include <span>

class SimulationForm;

struct KeyCommand {
  // In QKeySequence's portable text ("Ctrl+Shift+Z").
  const char *keys;
  const char *description;
  void (SimulationForm::*run)();
  // objectName of the control that does the same, or null.
  const char *control = nullptr;
};

// The mouse gestures the help panel lists after the keys.
struct GestureHelp {
  const char *gesture;
  const char *description;
};

std::span<const KeyCommand> keyCommands();
std::span<const GestureHelp> gestureHelp();
