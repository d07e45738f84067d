// The desktop's side of the package: a file manager knows a state file by
// the installed MIME type, and the menu entry opens it with the program.
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string packaging = SPRINGSHELL_PACKAGING;
// Base name of both the MIME description and the menu entry in the packaging folder.
const std::string appId = "io.github.springshell.springshell";
const std::string stateType = "application/x-springshell-state+json";

// Returns what the command writes to standard output, or an empty string when the pipe cannot be
// opened. The exit status is dropped, so callers judge by the text.
std::string output(const std::string &command) {
  std::string text;
  FILE *pipe = ::popen(command.c_str(), "r");
  std::array<char, 256> buffer{};
  for (std::size_t n;
       pipe != nullptr &&
       (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    text.append(buffer.data(), n);
  if (pipe != nullptr)
    ::pclose(pipe);
  return text;
}

// A MIME database as an installation has it: the system's types and the
// package's, merged.
class InstalledMimeType : public testing::Test {
public:
  // Runs once for the suite. Both descriptions must be in place before update-mime-database merges
  // them; the system's one supplies application/json.
  static void SetUpTestSuite() {
    const std::string packages = database() + "mime/packages/";
    std::filesystem::create_directories(packages);
    std::filesystem::copy_file("/usr/share/mime/packages/freedesktop.org.xml",
                               packages + "freedesktop.org.xml");
    std::filesystem::copy_file(packaging + "/" + appId + ".xml",
                               packages + appId + ".xml");
    ASSERT_EQ(
        std::system(("update-mime-database " + database() + "mime").c_str()),
        0);
  }
  static std::string database() {
    return testsupport::scratchFolder() + "data/";
  }
  // The type GLib (the file managers' library) gives the file.
  static std::string typeOf(const std::string &path) {
    // Both search paths are redirected to the scratch folder, so types installed on the machine or
    // for the user do not affect the answer.
    const std::string text = output(
        "XDG_DATA_HOME=" + database() + "none XDG_DATA_DIRS=" + database() +
        " gio info -a standard::content-type " + path + " 2>/dev/null");
    const std::string key = "standard::content-type: ";
    const auto at = text.find(key);
    // From "standard::content-type: application/json" and a newline this yields
    // "application/json". Without the key the whole output is returned, so a failed comparison
    // shows it.
    return at == std::string::npos
               ? text
               : text.substr(at + key.size(),
                             text.find('\n', at) - at - key.size());
  }
};

// Both files end in .json and hold JSON, so the extension alone cannot separate them.
TEST_F(InstalledMimeType, TellsAStateFileFromOtherJson) {
  const std::string state = testsupport::scratchFolder() + "run.json",
                    other = testsupport::scratchFolder() + "other.json";
  // The temporary stream closes at the end of the statement, so the file is complete before gio
  // reads it.
  std::ofstream(state) << testsupport::textOf(testsupport::busyRun(1));
  std::ofstream(other) << "{\"format\": \"something else\", \"a\": 1}\n";
  EXPECT_EQ(typeOf(state), stateType);
  EXPECT_EQ(typeOf(other), "application/json");
}

TEST(DesktopEntry, OpensAStateFileWithTheProgram) {
  const std::string entry =
      testsupport::contentsOf(packaging + "/" + appId + ".desktop");
  // The newlines on both sides make this match a whole line; %f stands for a single file.
  EXPECT_NE(entry.find("\nExec=springshell %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=" + stateType + ";\n"), std::string::npos)
      << entry;
}

} // namespace
