#include "tests/support/program_window.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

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

OwnDisplay::~OwnDisplay() { endProcess(server_); }

std::string OwnDisplay::xdotool(const std::string &arguments) const {
  return output("DISPLAY=" + name_ + " xdotool " + arguments + " 2>/dev/null");
}

ProgramWindow::ProgramWindow(const OwnDisplay &display,
                             const std::vector<std::string> &arguments)
    : display_(display) {
  program_ = ::fork();
  if (program_ == 0) {
    ::setenv("DISPLAY", display.name().c_str(), 1);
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

bool ProgramWindow::answerFileDialog(const std::string &title,
                                     const std::string &path) const {
  std::string dialog;
  if (!waitFor([&] {
        dialog = findWindow(title);
        return !dialog.empty();
      }))
    return false;
  display_.xdotool("windowfocus --sync " + dialog);
  display_.xdotool("type --delay 5 '" + path + "'");
  display_.xdotool("key Return");
  return true;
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
