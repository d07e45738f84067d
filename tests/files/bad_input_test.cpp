// Files the loader refuses, with a message that names the file and the
// first thing wrong.
#include "files/message_text.h"
#include "files/state_file.h"
#include "tests/support/bad_state_files.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Feeds the loader input it has to refuse, in two ways: spoiled text handed to parseStateFile, and
// paths on disk handed to readStateFile. In both the result must not be ok, and its error must
// begin with the path given and contain the fragment listed with the case. The spoiled texts are
// made from a good file, so each differs from an accepted one by its own fault.
class BadStateFiles : public testing::TestWithParam<testsupport::BadStateFile> {
};

TEST_P(BadStateFiles, AreRefusedWithAMessageNamingTheFileAndTheFault) {
  const std::string good = testsupport::textOf(testsupport::startUpRun());
  // The unspoiled text has to load, or the refusal below would prove nothing about the fault.
  ASSERT_TRUE(files::parseStateFile(good, "good.json").ok());
  const std::string bad = GetParam().make(good);
  // Guards against a case whose edit no longer finds its place in the text and hands back the good
  // file.
  ASSERT_NE(bad, good);
  const files::LoadedRun loaded = files::parseStateFile(bad, "some/run.json");
  EXPECT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error.rfind("some/run.json: ", 0), 0u) << loaded.error;
  EXPECT_NE(loaded.error.find(GetParam().expected), std::string::npos)
      << loaded.error;
  // One clean line, for stderr as for a message box.
  EXPECT_TRUE(files::isOneCleanLine(loaded.error)) << loaded.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStateFiles,
                         testing::ValuesIn(testsupport::badStateFiles()),
                         [](const auto &test) {
                           return std::string(test.param.name);
                         });

struct BadPath {
  const char *name;
  // A piece of the error text, found anywhere after the path.
  const char *expected;
};

// GoogleTest finds this by argument type and prints the name where it would otherwise print the
// bytes of the struct.
void PrintTo(const BadPath &c, std::ostream *out) { *out << c.name; }

class BadStatePaths : public testing::TestWithParam<BadPath> {
protected:
  void SetUp() override {
    folder =
        std::filesystem::path(testsupport::scratchFolder()) / "bad_state_paths";
    std::filesystem::create_directories(folder);
    // A file too large to be a state file, without writing 17 MB.
    std::ofstream(folder / "huge.json").close();
    // Extends the empty file to one byte past the limit; resize_file needs the file to exist,
    // hence the line before. The missing.json case is the one path not made here.
    std::filesystem::resize_file(folder / "huge.json",
                                 files::largestStateFile + 1);
    std::filesystem::create_directories(folder / "folder.json");
  }
  std::filesystem::path folder;
};

TEST_P(BadStatePaths, AreRefusedUnread) {
  const std::string path = (folder / GetParam().name).string();
  const files::LoadedRun loaded = files::readStateFile(path);
  EXPECT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error.rfind(path + ": ", 0), 0u) << loaded.error;
  EXPECT_NE(loaded.error.find(GetParam().expected), std::string::npos)
      << loaded.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStatePaths,
    testing::Values(BadPath{"missing.json", "No such file"},
                    BadPath{"huge.json", "too large"},
                    BadPath{"folder.json", "not a regular file"}),
    [](const auto &test) {
      std::string name = test.param.name;
      // Test names may not hold a dot, so "missing.json" becomes "missing".
      return name.substr(0, name.find('.'));
    });

} // namespace
