// Where a program's outputs go, checked before anything is written: a path
// is followed through its symbolic links to the file that would be
// written, which must be a regular file the user may replace, or a new
// name in a folder the user may write to. Paths are bytes, as the system
// takes them.
#pragma once

#include <span>
#include <string>
#include <sys/types.h>

namespace files {

// The folder part of a path ("." for a bare name) and its last component.
std::string folderOf(const std::string &path);
std::string nameOf(const std::string &path);

// The file a write to `path` would reach: `path` with every symbolic link
// along the last component followed (a link to a missing file gives the
// missing file's path). Empty with `error` set on a loop of links.
std::string resolveWriteTarget(const std::string &path, std::string &error);

// An empty string if a whole new file can be put at `target` (as returned
// by resolveWriteTarget), or why not, naming `shownName`: not a regular
// file, read-only, another user's file in a shared (sticky) folder, or a
// folder that is missing or not writable.
std::string writeTargetProblem(const std::string &target,
                               const std::string &shownName);

// Identifies a file by what it is rather than by its name: device and
// inode when it exists, else its folder's device and inode and its name.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string newName;
  bool known = false;
  bool operator==(const FileIdentity &) const = default;
};
FileIdentity identityOf(const std::string &path);

// One output of a run, as the command line named it.
struct NamedOutput {
  const char *option;
  std::string path;
};

// Empty, or the one line that says which output is the input (`input`,
// may be empty) or which two outputs are one file.
std::string sameFileProblem(const std::string &input,
                            std::span<const NamedOutput> outputs);

} // namespace files
