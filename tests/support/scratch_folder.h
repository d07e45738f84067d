// Files of tests: a folder of the test process's own under the test temporary
// folder, so that tests CTest runs at the same time never share a file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testsupport {

// Ends with a slash. Removed with everything in it when the process ends.
inline const std::string &scratchFolder() {
  struct Folder {
    Folder()
        : path(std::filesystem::path(testing::TempDir()) /
               ("springshell-" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(path);
      name = path.string() + "/";
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
    std::string name;
  };
  static const Folder folder;
  return folder.name;
}

// The whole of a file, or nothing when it cannot be read.
inline std::string contentsOf(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace testsupport
