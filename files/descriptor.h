// A file descriptor that closes itself, and the one form of a system
// call's failure in a message.
#pragma once

#include "files/message_text.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace files {

class Descriptor {
public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }
  // Closes now, reporting the close's own failure.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

// "PATH: what: the system's reason", the path shown printable.
inline std::string systemFailure(const std::string &path, const char *what,
                                 int error) {
  return printable(path) + ": " + what + ": " + std::strerror(error);
}

} // namespace files
