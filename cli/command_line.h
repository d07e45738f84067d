// The program's command line, with QCommandLineParser's conventions:
//   springshell [FILE | --shell H,K] [--seed S] [--mode M]
//               [--parameters FILE] [--set NAME=VALUE]...
//   springshell --headless --steps N [--kick-every K] [--save FILE]
//               [--trajectory FILE [--every K]] [--screenshot FILE]
//               [--energies FILE] [--palette NAME] [--quiet]
//               [FILE | --shell H,K] [--seed S] [--mode M]
//               [--parameters FILE] [--set NAME=VALUE]...
//               [--movie FILE [--movie-every K] [--fps N]] [--size WxH]
//               [--pin I,J,...] [--pull I:X,Y,Z:FROM:TO]... [--pull-log FILE]
//   springshell --help | --version | --list-parameters
// It is read before any QApplication exists, so that a headless run needs
// no display.
#pragma once

#include "display/colour_scheme.h"
#include "run/headless_run.h"

#include <QStringList>

#include <string>

namespace cli {

enum class Action { window, headless, help, version, listParameters, badUsage };

struct CommandLine {
  Action action = Action::window;
  // The help, version or parameters text to print, or for bad usage the
  // one line that says what is wrong.
  std::string text;
  // For both the window and the headless run.
  run::StartOptions start;
  // The headless run's (its `start` is the same as above).
  run::HeadlessOptions headless;
  // The headless pictures' colours and size (the window's view at its
  // start-up size unless asked).
  ogl::ColourScheme colourScheme = ogl::ColourScheme::standard;
  std::int32_t pictureWidth = 1033;
  std::int32_t pictureHeight = 655;
};

// `arguments` as from argv, the program's name first.
CommandLine parseCommandLine(const QStringList &arguments);

// The sizes --size takes.
inline constexpr std::int32_t smallestPicture = 16;
inline constexpr std::int32_t largestPicture = 4096;

// Every parameter with its unit, default and range, a line each under a
// heading, as --list-parameters prints them.
std::string parameterList();

// argv as a QStringList, without a QCoreApplication.
QStringList argumentList(int argc, const char *const *argv);

} // namespace cli
