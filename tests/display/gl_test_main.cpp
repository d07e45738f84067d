// GoogleTest entry for tests that need a real OpenGL context: the
// QApplication exists for the whole run, with the program's surface format.
#include "window/surface_format.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>
#include <memory>

int main(int argc, char **argv) {
  // Listing the tests (as the build does to register them) needs no display.
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<QApplication> app;
  if (!listing) {
#ifdef DISPLAY_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", DISPLAY_TEST_SCALE_FACTOR);
#endif
    setDefaultSurfaceFormat();
    app = std::make_unique<QApplication>(argc, argv);
  }
  return RUN_ALL_TESTS();
}
