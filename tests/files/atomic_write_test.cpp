// A save that fails leaves the old file as it was and no temporary file
// behind; one that succeeds replaces it whole.
#include "files/atomic_write.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using testsupport::contentsOf;

namespace fs = std::filesystem;

class AtomicWrite : public testing::Test {
protected:
  void SetUp() override {
    folder = fs::path(testsupport::scratchFolder()) / "atomic_write";
    // An aborted run never reaches TearDown, so what it left is cleared first; a missing folder is
    // no error here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    target = folder / "run.json";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // test reads the file.
    std::ofstream(target) << "old contents";
  }
  void TearDown() override { fs::remove_all(folder); }

  // Only the files a test made itself.
  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, and the tests compare with a list in alphabetical
    // order.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  fs::path target;
};

TEST_F(AtomicWrite, ReplacesTheFileWholeAndKeepsItsMode) {
  // Mode 0600 differs from the 0644 expected of a new file below, so a replacement that merely
  // took the new file's mode would show.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(files::writeFileAtomically(target.string(), "new contents"), "");
  EXPECT_EQ(contentsOf(target), "new contents");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"run.json"});
}

TEST_F(AtomicWrite, NewFileIsReadableByAll) {
  const fs::path fresh = folder / "fresh.json";
  EXPECT_EQ(files::writeFileAtomically(fresh.string(), "x"), "");
  EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write |
                fs::perms::group_read | fs::perms::others_read);
}

struct FailingTarget {
  const char *name;
  // A path relative to the test's folder.
  const char *path;
  // A piece of the message, looked for anywhere in it.
  const char *expected;
};

void PrintTo(const FailingTarget &c, std::ostream *out) { *out << c.name; }

class AtomicWriteFailure : public AtomicWrite,
                           public testing::WithParamInterface<FailingTarget> {};

TEST_P(AtomicWriteFailure, SaysWhyAndLeavesEverythingAsItWas) {
  // Made for every case, not just the one that aims at it, so that the same two names are expected
  // each time.
  fs::create_directories(folder / "a-folder");
  const std::string path = (folder / GetParam().path).string();
  const std::string error = files::writeFileAtomically(path, "new contents");
  // Searching backwards from position 0 can match only at the start, so the message has to begin
  // with the path.
  EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  EXPECT_EQ(contentsOf(target), "old contents");
  EXPECT_EQ(filesInFolder(),
            (std::vector<std::string>{"a-folder", "run.json"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteFailure,
    testing::Values(FailingTarget{"MissingFolder", "no-such-folder/run.json",
                                  "No such file"},
                    FailingTarget{"FolderIsAFile", "run.json/inner.json",
                                  "Not a directory"},
                    FailingTarget{"TargetIsAFolder", "a-folder",
                                  "Is a directory"}),
    [](const auto &test) { return std::string(test.param.name); });

// As root every folder is writable; otherwise one without write permission
// refuses the temporary file.
TEST_F(AtomicWrite, FolderWithoutWritePermissionFails) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may write into any folder";
  // Read and execute still let the folder be listed and its files be opened; creating a name in it
  // needs write.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string error = files::writeFileAtomically(target.string(), "new");
  // Given back before the checks, because TearDown has to delete what is in the folder.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(contentsOf(target), "old contents");
}

// A disk that fills up in the middle of the write, made with the file size
// limit: the write fails part way, as on a full disk.
TEST_F(AtomicWrite, DiskFullInTheMiddleFailsAndKeepsTheOldFile) {
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Once ignored, the
  // write returns an error instead.
  auto *const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  // Only the soft limit drops. The hard one stays, so the process may raise the limit again
  // without privileges. Of the 100000 bytes at most 4096 fit in the file.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error =
      files::writeFileAtomically(target.string(), std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(error.find("write failed"), std::string::npos) << error;
  EXPECT_EQ(contentsOf(target), "old contents");
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"run.json"});
}

} // namespace
