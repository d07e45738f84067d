// Replacing a file so that it is either the old one or the whole new one,
// never a part: the new text goes into an unnamed file in the target's
// folder, flushed to the disk, which is then named and renamed over the
// target. A symbolic link is followed to its target, whose mode is kept;
// what is not a regular file, a read-only file and another user's file in
// a shared (sticky) folder are refused and left as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

// Returns an empty string, or a message that names the file and what went
// wrong; on failure the target is as it was and no temporary file is left.
// Temporary files that a killed save left in the folder are removed.
std::string writeFileAtomically(const std::string &path,
                                std::string_view contents);

// Whether `name` is a temporary file of a save: a leftover once the
// process that made it is gone.
bool isSaveTemporaryName(std::string_view name);

} // namespace files
