/*
 * Writes and reads whole files through POSIX calls and hands a failed call back as text that names
 * the path. A write is one chain of steps, mode, contents, flush, close and rename, in which the
 * first failure fixes the message and keeps the rename from running. The reader checks type and
 * size on the descriptor it has already opened, before it makes room for the contents.
 */
#include "files/atomic_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

std::string failure(const std::string &path, const char *what, int error) {
  return path + ": " + what + ": " + std::strerror(error);
}

// The folder part of path, for the temporary file and the folder's sync.
std::string folderOf(const std::string &path) {
  // "run.json" gives ".", "/run.json" gives "/" and "/a/run.json" gives "/a".
  const auto slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view contents) {
  // One write may take fewer bytes than it was offered, so what is left is offered again; a signal
  // that interrupts the call before any byte is taken only repeats it.
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

} // namespace

std::string writeFileAtomically(const std::string &path,
                                std::string_view contents) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0)
    return failure(path, "cannot create a file next to it", errno);
  // A new file gets the usual rw-r--r--; a replaced one keeps its mode.
  struct stat existing {};
  // The mask drops the file type bits from st_mode and keeps the permission bits. mkstemp creates
  // its file for the owner alone, so without the fchmod below a replaced file would lose its
  // access for others.
  const mode_t mode =
      ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
  // errno is copied as soon as a step fails, because the close and unlink that follow can
  // overwrite it.
  int error = 0;
  const char *what = nullptr;
  if (::fchmod(fd, mode) != 0) {
    error = errno;
    what = "cannot set the file's mode";
  } else if (!writeAll(fd, contents)) {
    error = errno;
    what = "write failed";
  } else if (::fsync(fd) != 0) {
    error = errno;
    what = "write failed";
  }
  // The descriptor is closed on every path, but a failing close counts only when nothing failed
  // before it, so the message names the first cause.
  if (::close(fd) != 0 && what == nullptr) {
    error = errno;
    what = "write failed";
  }
  if (what == nullptr && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    what = "cannot replace it";
  }
  if (what != nullptr) {
    ::unlink(temporary.c_str());
    return failure(path, what, error);
  }
  // Make the rename itself last through a crash.
  const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  // By now the new contents are under the target's name, so a folder that cannot be opened or
  // synced is not reported as a failed write.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return {};
}

std::string readWholeFile(const std::string &path, std::size_t largest,
                          std::string &error) {
  error.clear();
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    error = failure(path, "cannot open it", errno);
    return {};
  }
  struct stat info {};
  std::string contents;
  if (::fstat(fd, &info) != 0) {
    error = failure(path, "cannot read it", errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = path + ": not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > largest) {
    error = path + ": too large (" + std::to_string(info.st_size) +
            " bytes; a state file has at most " + std::to_string(largest) + ")";
  } else {
    contents.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < contents.size()) {
      const ssize_t got =
          ::read(fd, contents.data() + done, contents.size() - done);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0) {
        // A file that shrank while it was read is as bad as one that
        // cannot be read.
        error = got < 0 ? failure(path, "cannot read it", errno)
                        : path + ": changed while it was read";
        break;
      }
      done += static_cast<std::size_t>(got);
    }
  }
  ::close(fd);
  // A buffer filled only in part is not passed on: with an error set, the result is empty.
  if (!error.empty())
    contents.clear();
  return contents;
}

} // namespace files
