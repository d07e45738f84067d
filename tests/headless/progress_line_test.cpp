// The progress line of a long headless run: on a pseudo-terminal once the
// run has taken two seconds, never on a pipe.
#include "run/progress_line.h"
#include "tests/support/manual_time.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>

namespace {

// Both ends of a pseudo-terminal or a pipe; the line goes to `writeEnd`.
struct Channel {
  int writeEnd = -1;
  int readEnd = -1;
  ~Channel() {
    for (const int fd : {writeEnd, readEnd})
      if (fd >= 0)
        close(fd);
  }
  // Whatever has been written so far.
  std::string drained() const {
    std::string text;
    char buffer[512];
    for (;;) {
      const ssize_t n = read(readEnd, buffer, sizeof buffer);
      if (n <= 0)
        return text;
      text.append(buffer, std::size_t(n));
    }
  }
};

void openTerminal(Channel &channel) {
  ASSERT_EQ(
      openpty(&channel.readEnd, &channel.writeEnd, nullptr, nullptr, nullptr),
      0);
  ASSERT_EQ(fcntl(channel.readEnd, F_SETFL, O_NONBLOCK), 0);
}

void openPipe(Channel &channel) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  channel.readEnd = ends[0];
  channel.writeEnd = ends[1];
}

class ProgressLineTest : public testing::Test {
protected:
  // `steps` steps of `msEach` on the hand-moved clock, of a run of `total`.
  void run(run::ProgressLine &line, std::int64_t from, std::int64_t steps,
           double msEach) {
    for (std::int64_t k = from + 1; k <= from + steps; ++k) {
      time.advanceMs(msEach);
      line.afterStep(k);
    }
  }

  testsupport::ManualTime time;
};

TEST_F(ProgressLineTest, ATerminalSeesTheLineOnceTheRunHasTakenTwoSeconds) {
  Channel terminal;
  ASSERT_NO_FATAL_FAILURE(openTerminal(terminal));
  run::ProgressLine line(terminal.writeEnd, 1000, time);
  run(line, 0, 199, 10);
  EXPECT_EQ(terminal.drained(), "") << "before two seconds";
  run(line, 199, 1, 10);
  // 200 steps in 2 s: 100 steps/s, 800 steps left.
  EXPECT_EQ(terminal.drained(),
            "\rspringshell: step 200 of 1000, 100 steps/s, 8 s left\033[K");
  run(line, 200, 10, 10);
  EXPECT_EQ(terminal.drained(), "") << "redrawn four times a second at most";
  run(line, 210, 790, 10);
  line.finish();
  const std::string end = terminal.drained();
  EXPECT_NE(end.find("step 1000 of 1000, 100 steps/s, 0 s left\033[K\r\n"),
            std::string::npos)
      << end;
}

TEST_F(ProgressLineTest, TimeLeftIsInMinutesAndHoursWhenLong) {
  Channel terminal;
  ASSERT_NO_FATAL_FAILURE(openTerminal(terminal));
  struct Case {
    std::int64_t total;
    const char *left;
  };
  for (const Case c : {Case{200 + 100 * 200, "3 min 20 s left"},
                       Case{200 + 100 * 7500, "2 h 5 min left"}}) {
    run::ProgressLine line(terminal.writeEnd, c.total, time);
    run(line, 0, 200, 10);
    EXPECT_NE(terminal.drained().find(c.left), std::string::npos) << c.left;
  }
}

TEST_F(ProgressLineTest, APipeSeesNothing) {
  Channel pipe;
  ASSERT_NO_FATAL_FAILURE(openPipe(pipe));
  run::ProgressLine line(pipe.writeEnd, 1000, time);
  run(line, 0, 1000, 10);
  line.finish();
  EXPECT_EQ(pipe.drained(), "");
}

} // namespace
