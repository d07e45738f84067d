#include "window/display_check.h"

#include "run/headless_run.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Notes that came while the application was made; shown after all when it
// could be made.
struct HeldNote {
  QtMsgType type;
  QString text;
};
std::vector<HeldNote> *heldNotes = nullptr;

void holdOrEnd(QtMsgType type, const QMessageLogContext &,
               const QString &text) {
  if (type != QtFatalMsg) {
    if (heldNotes != nullptr)
      heldNotes->push_back({type, text});
    return;
  }
  const char *display = std::getenv("DISPLAY");
  std::string line = "springshell: cannot open the window: no display could "
                     "be reached (DISPLAY is ";
  if (display != nullptr && *display != '\0')
    line.append("\"").append(display).append("\"");
  else
    line.append("not set");
  line.append("); --headless runs without one\n");
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(run::exitBadUsage);
}

} // namespace

std::unique_ptr<QApplication> openApplication(int &argc, char **argv) {
  std::vector<HeldNote> notes;
  heldNotes = &notes;
  const QtMessageHandler previous = qInstallMessageHandler(holdOrEnd);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  heldNotes = nullptr;
  const QMessageLogContext noContext;
  for (const HeldNote &note : notes)
    qt_message_output(note.type, noContext, note.text);
  return application;
}
