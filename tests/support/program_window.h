// The built program's window driven as a user drives it: on an X server of
// the test's own (so no other test's window takes the keyboard focus or the
// pointer), with real key presses and typing through xdotool.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// An Xvfb of its own, on a display number the server picks itself, with a
// user's settings folder of its own: what a program started on it keeps for
// its next start (XDG_CONFIG_HOME) is not the developer's, nor another
// test's.
class OwnDisplay {
public:
  OwnDisplay();
  OwnDisplay(const OwnDisplay &) = delete;
  OwnDisplay &operator=(const OwnDisplay &) = delete;
  ~OwnDisplay();

  // ":N", or empty when no server could be started.
  const std::string &name() const { return name_; }
  // The settings folder of the programs started on this display.
  const std::string &settingsFolder() const { return settings_; }
  // Runs xdotool with these arguments on this display; its output.
  std::string xdotool(const std::string &arguments) const;

private:
  pid_t server_ = -1;
  std::string name_;
  std::string settings_;
};

// Polls `done` until it holds or a generous bound passes (a program that
// never gets there fails the test instead of hanging it). Returns `done()`.
bool waitFor(const std::function<bool()> &done);

class ProgramWindow {
public:
  // Starts the program with these arguments (each one word) on the display
  // and waits for its main window ("Form1" in its title) to be shown.
  ProgramWindow(const OwnDisplay &display,
                const std::vector<std::string> &arguments);
  ProgramWindow(const ProgramWindow &) = delete;
  ProgramWindow &operator=(const ProgramWindow &) = delete;
  // Ends the program if it still runs.
  ~ProgramWindow();

  // The main window's X id, or empty when it never showed.
  const std::string &window() const { return window_; }
  // Gives the main window the keyboard focus and presses the keys
  // (xdotool's names, e.g. "ctrl+s F12").
  void press(const std::string &keys) const;
  // Waits for a window whose title holds `title` (a file dialog) to take
  // the keyboard focus, types `path` into its name box until the box holds
  // it, presses Return and waits for the dialog to close; false when any of
  // these never came.
  bool answerFileDialog(const std::string &title,
                        const std::string &path) const;
  // Waits for a window whose title holds `title` (a dialog) to take the
  // keyboard focus, presses the keys there and waits for it to close; false
  // when either never came.
  bool answerDialog(const std::string &title, const std::string &keys) const;
  // F12 and its dialog; waits until the file exists. False when it did not
  // come.
  bool screenshot(const std::string &path) const;
  // The main window's title.
  std::string title() const;
  // Sends the program a signal.
  void signal(int number) const;
  // Waits for the program to end; its exit code (128 + signal when killed),
  // or -1 when it did not end.
  int waitForExit();

private:
  // The first visible window of the program whose title holds `title`.
  std::string findWindow(const std::string &title) const;
  void waitUntilTakingKeys() const;
  // Waits for the window whose title holds `title` to be shown and to hold
  // the keyboard focus; its id, or empty when it never did.
  std::string focusedDialog(const std::string &title) const;

  const OwnDisplay &display_;
  pid_t program_ = -1;
  std::string window_;
  int exitCode_ = -1;
};

} // namespace testsupport
