// What a trajectory closed by a stop signal must be: whole frames only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace testsupport {

// The start-up assembly's trajectory text ends on a whole frame: 92
// particles, so a frame is 94 lines.
inline void expectWholeStartUpFrames(const std::string &text) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n') % 94, 0);
}

} // namespace testsupport
