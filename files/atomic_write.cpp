#include "files/atomic_write.h"

#include "files/descriptor.h"
#include "files/message_text.h"
#include "files/output_paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr std::string_view temporaryPrefix = ".springshell-save-";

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

// The process id a temporary name carries, or 0.
pid_t ownerOf(std::string_view name) {
  if (!isSaveTemporaryName(name))
    return 0;
  name.remove_prefix(temporaryPrefix.size());
  long pid = 0;
  std::from_chars(name.data(), name.data() + name.size(), pid);
  return static_cast<pid_t>(pid);
}

// Short whatever the target's name, so that a name of 255 bytes can be
// saved: the prefix, this process's id and 8 random hex digits.
std::string temporaryName() {
  unsigned int random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random)
    random =
        static_cast<unsigned int>(::getpid()) ^
        static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(&random));
  char hex[9];
  const auto end = std::to_chars(hex, hex + 8, random | 0x10000000u, 16).ptr;
  return std::string(temporaryPrefix) + std::to_string(::getpid()) + "-" +
         std::string(hex, end) + ".tmp";
}

// Removes the temporary files of saves whose process is gone: a kill
// between naming the new file and renaming it leaves one behind.
void removeLeftovers(int folder) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0)
    return;
  DIR *entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  const uid_t me = ::geteuid();
  while (const dirent *entry = ::readdir(entries)) {
    const pid_t owner = ownerOf(entry->d_name);
    struct stat info {};
    if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH &&
        ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == me)
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(entries);
}

// Gives the unnamed file `fd` the name `name` in `folder`.
bool nameUnnamedFile(int fd, int folder, const std::string &name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(),
               AT_SYMLINK_FOLLOW) == 0)
    return true;
  return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

} // namespace

bool isSaveTemporaryName(std::string_view name) {
  if (name.substr(0, temporaryPrefix.size()) != temporaryPrefix ||
      name.size() < temporaryPrefix.size() + 4 ||
      name.substr(name.size() - 4) != ".tmp")
    return false;
  name = name.substr(temporaryPrefix.size(),
                     name.size() - temporaryPrefix.size() - 4);
  const auto dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos)
    return false;
  for (std::size_t k = 0; k < name.size(); ++k)
    if (k != dash && !std::isxdigit(static_cast<unsigned char>(name[k])))
      return false;
  return true;
}

std::string writeFileAtomically(const std::string &path,
                                std::string_view contents) {
  std::string error;
  const std::string target = resolveWriteTarget(path, error);
  if (target.empty())
    return error;
  if (std::string problem = writeTargetProblem(target, path); !problem.empty())
    return problem;
  const Descriptor folder(
      ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0)
    return systemFailure(path, "cannot write there", errno);
  removeLeftovers(folder.get());

  // A new file gets the usual rw-r--r-- (less the umask's bits); a replaced
  // one keeps its mode and, where the system lets it, its owner.
  struct stat existing {};
  const bool replacing = ::stat(target.c_str(), &existing) == 0;
  const mode_t umask = ::umask(0);
  ::umask(umask);
  const mode_t mode = replacing ? existing.st_mode & 07777 : 0666 & ~umask;

  std::string temporary = temporaryName();
  bool named = false;
  Descriptor file(
      ::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    // A file system without unnamed files: a named one from the start.
    file.reset(::openat(folder.get(), temporary.c_str(),
                        O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
    if (file.get() < 0)
      return systemFailure(path, "cannot create a file next to it", errno);
    named = true;
  }
  int fault = 0;
  const char *what = nullptr;
  if (replacing &&
      (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()))
    // Only root, or a group the user is in, can keep the owner.
    (void)::fchown(file.get(), existing.st_uid, existing.st_gid);
  if (::fchmod(file.get(), mode) != 0) {
    fault = errno;
    what = "cannot set the file's mode";
  } else if (!writeAll(file.get(), contents) || ::fsync(file.get()) != 0) {
    fault = errno;
    what = "write failed";
  } else if (!named) {
    for (int attempt = 0; attempt < 8 && !named; ++attempt) {
      named = nameUnnamedFile(file.get(), folder.get(), temporary);
      if (!named && errno == EEXIST)
        temporary = temporaryName();
      else if (!named)
        break;
    }
    if (!named) {
      fault = errno;
      what = "cannot create a file next to it";
    }
  }
  if (!file.close() && what == nullptr) {
    fault = errno;
    what = "write failed";
  }
  if (what == nullptr &&
      ::renameat(folder.get(), temporary.c_str(), folder.get(),
                 nameOf(target).c_str()) != 0) {
    fault = errno;
    what = "cannot replace it";
  }
  if (what != nullptr) {
    if (named)
      ::unlinkat(folder.get(), temporary.c_str(), 0);
    return systemFailure(path, what, fault);
  }
  // Make the rename itself last through a crash.
  ::fsync(folder.get());
  return {};
}

} // namespace files
