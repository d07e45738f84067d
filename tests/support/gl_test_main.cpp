// GoogleTest entry for tests that need a real OpenGL context: the
// QApplication exists for the whole run, with the program's surface format.
#include "tests/support/leak_check.h"
#include "window/surface_format.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

// The GL library unloads Mesa's driver at exit, before the leak check runs,
// which leaves the driver's own allocations without a module name that the
// suppressions could match. Keeping it loaded lets them be told apart.
static void keepGlDriverLoaded() {
  for (const char *path :
       {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr)
      return;
}
#else
static void keepGlDriverLoaded() {}
#endif

int main(int argc, char **argv) {
  // Listing the tests (as the build does to register them) needs no display.
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<QApplication> app;
  if (!listing) {
#ifdef TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", TEST_SCALE_FACTOR);
#endif
    keepGlDriverLoaded();
    setDefaultSurfaceFormat();
    app = std::make_unique<QApplication>(argc, argv);
  }
  const int result = RUN_ALL_TESTS();
  app.reset();
  testsupport::checkForLeaksNow();
  return result;
}
