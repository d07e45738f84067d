#include "tests/support/program_window.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace testsupport {

namespace {

std::string output(const std::string &command) {
  std::string text;
  FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    return text;
  std::array<char, 512> buffer{};
  for (std::size_t n;
       (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    text.append(buffer.data(), n);
  ::pclose(pipe);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

std::string firstLine(const std::string &text) {
  return text.substr(0, text.find('\n'));
}

void endProcess(pid_t pid) {
  if (pid <= 0)
    return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

} // namespace

bool waitFor(const std::function<bool()> &done) {
  // A bound for a stuck program, far above what any step takes.
  for (int k = 0; k < 1200; ++k) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

namespace {

// Starts an Xvfb that picks a free display number; its pid, and ":N" or
// empty.
std::pair<pid_t, std::string> startServer() {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    return {-1, {}};
  const pid_t server = ::fork();
  if (server == 0) {
    // The write end as descriptor 3, open across exec.
    if (pipeEnds[1] == 3)
      ::fcntl(3, F_SETFD, 0);
    else
      ::dup2(pipeEnds[1], 3);
    // Its start-up notes are no concern of the test.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 2);
    ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1920x1200x24",
             "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  // The server writes its number once it takes clients.
  std::string number;
  char c = 0;
  while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
    number += c;
  ::close(pipeEnds[0]);
  return {server, number.empty() ? std::string() : ":" + number};
}

bool takesClients(const std::string &name) {
  return !name.empty() &&
         std::system(
             ("xdpyinfo -display " + name + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

OwnDisplay::OwnDisplay() {
  std::string folder =
      std::filesystem::temp_directory_path() / "springshell-settings-XXXXXX";
  if (::mkdtemp(folder.data()) != nullptr)
    settings_ = folder;
  // Servers that other tests start at the same moment may contend for a
  // number; one that does not take clients is replaced.
  for (int attempt = 0; attempt < 5; ++attempt) {
    auto [server, name] = startServer();
    if (takesClients(name)) {
      server_ = server;
      name_ = name;
      return;
    }
    endProcess(server);
  }
}

OwnDisplay::~OwnDisplay() {
  endProcess(server_);
  std::error_code ignored;
  if (!settings_.empty())
    std::filesystem::remove_all(settings_, ignored);
}

std::string OwnDisplay::xdotool(const std::string &arguments) const {
  return output("DISPLAY=" + name_ + " xdotool " + arguments + " 2>/dev/null");
}

namespace {

// The display's clipboard as a program that pastes reads it, through a
// connection and a window of its own.
class Clipboard {
public:
  explicit Clipboard(const std::string &display)
      : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_) != 0)
      return;
    const xcb_screen_t *screen =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root,
                      0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    clipboard_ = atom("CLIPBOARD");
    utf8_ = atom("UTF8_STRING");
    property_ = atom("SPRINGSHELL_PASTE");
  }
  Clipboard(const Clipboard &) = delete;
  Clipboard &operator=(const Clipboard &) = delete;
  ~Clipboard() { xcb_disconnect(connection_); }

  // Takes the clipboard (holding nothing), so that a copy made after this
  // is told from any before it.
  void take() {
    xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
  }

  // Whether another program has taken the clipboard since take().
  bool takenByAnother() {
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr);
    const bool taken =
        reply != nullptr && reply->owner != XCB_NONE && reply->owner != window_;
    std::free(reply);
    return taken;
  }

  // The text the clipboard's owner gives; empty when it gives none. Only
  // while another program holds it: this one answers no one.
  std::string text() {
    xcb_convert_selection(connection_, window_, clipboard_, utf8_, property_,
                          XCB_CURRENT_TIME);
    xcb_flush(connection_);
    bool given = false;
    // The owner's answer, however long it takes; an ended connection ends
    // the wait.
    for (xcb_generic_event_t *event;
         (event = xcb_wait_for_event(connection_)) != nullptr;) {
      const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
      if (answer)
        given =
            reinterpret_cast<xcb_selection_notify_event_t *>(event)->property !=
            XCB_NONE;
      std::free(event);
      if (answer)
        break;
    }
    if (!given)
      return {};
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 1, window_, property_,
                         XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
        nullptr);
    std::string text;
    if (reply != nullptr)
      text.assign(
          static_cast<const char *>(xcb_get_property_value(reply)),
          static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
  }

private:
  xcb_atom_t atom(const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0,
                        static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
  }

  xcb_connection_t *connection_;
  xcb_window_t window_ = XCB_NONE;
  xcb_atom_t clipboard_ = XCB_NONE;
  xcb_atom_t utf8_ = XCB_NONE;
  xcb_atom_t property_ = XCB_NONE;
};

} // namespace

ProgramWindow::ProgramWindow(const OwnDisplay &display,
                             const std::vector<std::string> &arguments)
    : display_(display) {
  program_ = ::fork();
  if (program_ == 0) {
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", display.settingsFolder().c_str(), 1);
    std::vector<char *> argv;
    std::string program = SPRINGSHELL_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string &a : copies)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  const std::string search = "search --all --onlyvisible --pid " +
                             std::to_string(program_) + " --name Form1";
  waitFor([&] {
    window_ = firstLine(display_.xdotool(search));
    // A program that ended shows no window; its code is kept.
    int status = 0;
    if (window_.empty() && ::waitpid(program_, &status, WNOHANG) == program_) {
      exitCode_ =
          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }
    return !window_.empty();
  });
  // The pointer away from the view: nothing under it to pick.
  display_.xdotool("mousemove 1919 1199");
  if (!window_.empty())
    waitUntilTakingKeys();
}

std::string ProgramWindow::findWindow(const std::string &title) const {
  return firstLine(display_.xdotool("search --all --onlyvisible --pid " +
                                    std::to_string(program_) + " --name '" +
                                    title + "'"));
}

void ProgramWindow::waitUntilTakingKeys() const {
  // A window just shown may not have taken the focus yet when the first key
  // comes, and the key is lost. F12 until its dialog shows, then Escape:
  // from then on the window takes every key, in order.
  const std::string dialog = "Save a screenshot";
  waitFor([&] {
    display_.xdotool("windowfocus --sync " + window_);
    display_.xdotool("key F12");
    for (int k = 0; k < 10; ++k) {
      if (!findWindow(dialog).empty())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  });
  display_.xdotool("windowfocus --sync " + findWindow(dialog));
  display_.xdotool("key Escape");
  waitFor([&] { return findWindow(dialog).empty(); });
}

ProgramWindow::~ProgramWindow() {
  if (exitCode_ < 0)
    endProcess(program_);
}

void ProgramWindow::signal(int number) const { ::kill(program_, number); }

void ProgramWindow::press(const std::string &keys) const {
  display_.xdotool("windowfocus --sync " + window_);
  display_.xdotool("key --delay 30 " + keys);
}

std::string ProgramWindow::focusedDialog(const std::string &title) const {
  std::string dialog;
  if (!waitFor([&] {
        dialog = findWindow(title);
        if (dialog.empty())
          return false;
        display_.xdotool("windowfocus --sync " + dialog);
        return display_.xdotool("getwindowfocus") == dialog;
      }))
    return {};
  return dialog;
}

bool ProgramWindow::answerDialog(const std::string &title,
                                 const std::string &keys) const {
  // Holding the keyboard focus, so that every key reaches it.
  if (focusedDialog(title).empty())
    return false;
  display_.xdotool("key --delay 30 " + keys);
  return waitFor([&] { return findWindow(title).empty(); });
}

bool ProgramWindow::answerFileDialog(const std::string &title,
                                     const std::string &path) const {
  // Shown and holding the keyboard focus, so that every key below reaches
  // it.
  if (focusedDialog(title).empty())
    return false;
  // Return only once the name box holds exactly the path. The dialog copies
  // the box to the clipboard after the typing, so the copy read back shows
  // every key before it taken; a box that holds anything else (the name
  // box's completion, a key that went to the file list) is typed again.
  // Alt+N is the box's own key ("File name:"); Ctrl+A lets the typing
  // replace what it holds.
  Clipboard clipboard(display_.name());
  bool holdsPath = false;
  for (int attempt = 0; attempt < 5 && !holdsPath; ++attempt) {
    clipboard.take();
    display_.xdotool("key alt+n ctrl+a");
    display_.xdotool("type --delay 5 '" + path + "'");
    display_.xdotool("key ctrl+a ctrl+c");
    if (!waitFor([&] { return clipboard.takenByAnother(); }))
      return false;
    holdsPath = clipboard.text() == path;
  }
  if (!holdsPath)
    return false;
  display_.xdotool("key Return");
  return waitFor([&] { return findWindow(title).empty(); });
}

bool ProgramWindow::screenshot(const std::string &path) const {
  press("F12");
  return answerFileDialog("Save a screenshot", path) &&
         waitFor([&] { return std::filesystem::exists(path); });
}

std::string ProgramWindow::title() const {
  return display_.xdotool("getwindowname " + window_);
}

int ProgramWindow::waitForExit() {
  if (exitCode_ >= 0)
    return exitCode_;
  int status = 0;
  const bool ended = waitFor(
      [&] { return ::waitpid(program_, &status, WNOHANG) == program_; });
  if (!ended)
    return -1;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exitCode_;
}

} // namespace testsupport
