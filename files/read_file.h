// Reading a whole file without waiting on it and without reading more than
// a limit.
#pragma once

#include <cstddef>
#include <string>

namespace files {

// The whole file, or an error message in `error`: for anything but a
// regular file (a FIFO or a device is not opened for reading, so nothing
// waits on it) and for a file larger than `largest` bytes, which is not
// read beyond that.
std::string readWholeFile(const std::string &path, std::size_t largest,
                          std::string &error);

} // namespace files
