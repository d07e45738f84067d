#include "window/surface_format.h"

#include <QApplication>

#include <gtest/gtest.h>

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
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does to register them) needs no display.
  if (GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();
#ifdef WINDOW_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", WINDOW_TEST_SCALE_FACTOR);
#endif
  keepGlDriverLoaded();
  setDefaultSurfaceFormat();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
