/*
 * Holds the window's key bindings and the help text for its mouse gestures as two constant tables,
 * each handed out as a read-only span over a function-local static array. A key's line carries a
 * pointer to a SimulationForm member function, so a caller needs a form object to run it. A
 * gesture's line is text only and calls nothing.
 */
#include "window/key_commands.h"

#include "window/simulation_form.h"

// Inside the function, so that the table may name the form's handlers.
std::span<const KeyCommand> keyCommands() {
  using F = SimulationForm;
  // The compiler checks each handler's signature, but key texts and control names are plain
  // strings, so a misspelt one still builds. A line that stops after its handler has a null
  // control: "Space" names "pauseButton", "Right" names none.
  static const KeyCommand commands[] = {
      {"Space", "run / pause", &F::pauseButton_Click, "pauseButton"},
      {"Right", "one step (paused)", &F::stepForward},
      {"Left", "one step back (paused)", &F::stepBack},
      {"Ctrl+Z", "undo", &F::undo},
      {"Ctrl+Shift+Z", "redo", &F::redo},
      {"Ctrl+R",
       "reset to how the run started (file or shell, seed, mode, parameters; "
       "after N, its shell)",
       &F::reset},
      {"Home", "start-up view", &F::homeView},
      {"N", "new run from a shell size", &F::chooseShell},
      {"-", "slower", &F::slower},
      {"=", "faster", &F::faster},
      {"T", "kick every particle once", &F::tiltButton_Click, "tiltButton"},
      {"B", "join particles 10 to 45 apart", &F::Command1_Click, "Command1"},
      {"Del", "remove a random particle", &F::Command2_Click, "Command2"},
      {"A", "toggle attraction", &F::attractionButton_Click,
       "attractionButton"},
      {"V", "switch 3-D / flat", &F::switchView, "OGLcheckbox"},
      {"P", "colour palette: default / viridis / cividis",
       &F::cycleColourScheme},
      {"H", "pin / unpin the particle under the pointer (3-D)",
       &F::togglePinUnderPointer},
      {"F1", "help", &F::toggleHelp},
      {"F2", "information", &F::toggleInfo},
      {"F3", "energy plot window", &F::toggleEnergyPlotWindow},
      {"F4", "parameters window", &F::toggleParametersWindow},
      {"Ctrl+S", "save the run", &F::saveRun},
      {"Ctrl+Shift+S", "save the run as", &F::saveRunAs},
      {"Ctrl+O", "open a run", &F::openRun},
      {"Ctrl+T", "start / stop recording a trajectory", &F::toggleTrajectory},
      {"F12", "screenshot", &F::takeScreenshot},
      {"Ctrl+M", "start / stop recording a movie of the 3-D view",
       &F::toggleMovie},
      {"Ctrl+Q", "quit", &F::quit},
  };
  // The span takes its length from the array and copies nothing; it stays valid after the return
  // only because the array is static.
  return commands;
}

std::span<const GestureHelp> gestureHelp() {
  // Nothing ties these lines to the mouse handlers, so a gesture that changes there must be
  // reworded here by hand.
  static const GestureHelp gestures[] = {
      {"Pointer", "the particle under it turns red; distance to the selected"},
      {"Left press", "select a particle"},
      {"Right press", "mark its spring partners (flat: remove the selected)"},
      {"Right drag", "orbit the camera"},
      {"Shift + right drag", "zoom"},
      {"Ctrl + left drag", "pull the particle under the pointer (3-D)"},
      {"Left release", "let go of any pull, also one opened with a run"},
      {"Ctrl + right press", "pin / unpin the particle under it (3-D)"},
      {"Drag on the gauge", "set an axis of the flat view"},
  };
  return gestures;
}
