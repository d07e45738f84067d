#include "cli/command_line.h"
#include "headless/headless_screenshot.h"
#include "run/headless_run.h"
#include "run/start.h"
#include "run/stop_signals.h"
#include "window/display_check.h"
#include "window/file_actions.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/surface_format.h"
#include "window/view_movie.h"

#include <QApplication>
#include <QSettings>
#include <QSocketNotifier>

#include <iostream>

int main(int argc, char **argv) {
  // Read before any QApplication exists: a headless run needs no display,
  // and a bad option or state file ends the program before a window opens.
  const cli::CommandLine line =
      cli::parseCommandLine(cli::argumentList(argc, argv));
  switch (line.action) {
  case cli::Action::help:
  case cli::Action::version:
  case cli::Action::listParameters:
    std::cout << line.text;
    return run::exitDone;
  case cli::Action::badUsage:
    std::cerr << "springshell: " << line.text << '\n';
    return run::exitBadUsage;
  case cli::Action::headless: {
    headless::HeadlessScreenshooter screenshooter(
        line.pictureWidth, line.pictureHeight, line.colourScheme);
    const int code = run::runHeadless(line.headless, &screenshooter, std::cerr);
    if (code > run::exitBySignal)
      run::endAsBy(code - run::exitBySignal);
    return code;
  }
  case cli::Action::window:
    break;
  }
  run::Start start = run::readStart(line.start);
  if (!start.error.empty()) {
    std::cerr << "springshell: " << start.error << '\n';
    return start.badParameters ? run::exitBadUsage : run::exitBadInput;
  }

  // Held back from here on in every thread; the event loop hears of them
  // between ticks, so that a recording ends on a whole frame.
  run::StopSignals stopSignals;
  // The GL format must be the default before the application exists.
  setDefaultSurfaceFormat();
  const std::unique_ptr<QApplication> application = openApplication(argc, argv);
  MessageBoxMessages messages;
  QSettings preferences(QStringLiteral("springshell"),
                        QStringLiteral("springshell"));
  SimulationForm form(messages);
  messages.setParent(&form);
  form.usePreferences(preferences);
  form.show();
  form.applyStart(std::move(start));
  int stoppedBy = 0;
  QSocketNotifier signalNotifier(stopSignals.descriptor(),
                                 QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, [&] {
    stoppedBy = stopSignals.take();
    if (stoppedBy == 0)
      return;
    const bool recording = form.fileActions().isRecording();
    const bool filming = form.viewMovie().isRecording();
    form.fileActions().stopRecording();
    // The frames queued so far go into the movie, which is then finished.
    form.viewMovie().waitUntilWritten();
    std::cerr << "springshell: stopped by " << run::signalName(stoppedBy)
              << (recording ? "; the trajectory is closed" : "")
              << (filming ? "; the movie is closed" : "") << '\n';
    application->exit(run::exitBySignal + stoppedBy);
  });
  const int code = application->exec();
  if (stoppedBy != 0)
    run::endAsBy(stoppedBy);
  return code;
}
