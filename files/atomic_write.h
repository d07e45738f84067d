// Replacing a file so that it is either the old one or the whole new one,
// never a part: write a temporary file in the same folder, flush it to the
// disk, then rename it over the target.
#pragma once

#include <string>
#include <string_view>

namespace files {

// Returns an empty string, or a message that names the file and what went
// wrong; on failure the target is as it was and no temporary file is left.
std::string writeFileAtomically(const std::string &path,
                                std::string_view contents);

// The whole file, or an error message in `error` (also for a file larger
// than `largest` bytes, which is not read).
std::string readWholeFile(const std::string &path, std::size_t largest,
                          std::string &error);

} // namespace files
