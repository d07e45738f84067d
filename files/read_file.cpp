#include "files/read_file.h"

#include "files/descriptor.h"
#include "files/message_text.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

std::string readWholeFile(const std::string &path, std::size_t largest,
                          std::string &error) {
  error.clear();
  const std::string shown = printable(path);
  // Looked at before it is opened: opening a FIFO for reading waits for a
  // writer, and opening a device may do things.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) {
    error = systemFailure(path, "cannot open it", errno);
    return {};
  }
  if (!S_ISREG(before.st_mode)) {
    error = shown + ": not a regular file";
    return {};
  }
  if (static_cast<unsigned long long>(before.st_size) > largest) {
    error = shown + ": too large (" + std::to_string(before.st_size) +
            " bytes; a state file has at most " + std::to_string(largest) + ")";
    return {};
  }
  const Descriptor fd(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (fd.get() < 0) {
    error = systemFailure(path, "cannot open it", errno);
    return {};
  }
  if (::fstat(fd.get(), &info) != 0) {
    error = systemFailure(path, "cannot read it", errno);
    return {};
  }
  if (!S_ISREG(info.st_mode) || info.st_ino != before.st_ino ||
      info.st_dev != before.st_dev) {
    error = shown + ": changed while it was read";
    return {};
  }
  // Read to the end rather than to the size the system states: files such
  // as those under /proc state 0. One byte more than allowed is enough to
  // refuse.
  std::string contents;
  contents.resize(std::min<std::size_t>(
      static_cast<std::size_t>(info.st_size) + 4096, largest + 1));
  std::size_t done = 0;
  while (true) {
    if (done == contents.size()) {
      if (done > largest)
        break;
      contents.resize(std::min(contents.size() * 2, largest + 1));
    }
    const ssize_t got =
        ::read(fd.get(), contents.data() + done, contents.size() - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      error = systemFailure(path, "cannot read it", errno);
      return {};
    }
    if (got == 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  if (done > largest) {
    error = shown + ": too large (more than the " + std::to_string(largest) +
            " bytes a state file has at most)";
    return {};
  }
  contents.resize(done);
  return contents;
}

} // namespace files
