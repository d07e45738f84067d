// Text needs fonts, and fonts need a GUI application.
#include "tests/support/leak_check.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does to register them) needs no display.
  if (GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();
  std::optional<QGuiApplication> application(std::in_place, argc, argv);
  const int result = RUN_ALL_TESTS();
  application.reset();
  testsupport::checkForLeaksNow();
  return result;
}
