/*
 * Decides where an output would land and whether it may go there, without writing anything.
 * resolveWriteTarget follows links to the final path, and writeTargetProblem expects that path and
 * checks it together with its folder. identityOf resolves links in the same way and reduces a path
 * to a comparable identity, with which sameFileProblem finds outputs that collide with the input
 * or with each other. The answers describe the file system at the moment of the call.
 */
#include "files/output_paths.h"

#include "files/message_text.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

const char *kindOf(mode_t mode) {
  if (S_ISFIFO(mode))
    return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "a device";
  if (S_ISSOCK(mode))
    return "a socket";
  return "not a regular file";
}

// Whether this process may write to a file or folder of this status; root
// may write anything that has some write permission.
bool mayWrite(const std::string &path, const struct stat &info) {
  // For root, access would grant writing even to a file of mode 0444, so the mode bits decide
  // instead.
  if (::geteuid() == 0)
    return (info.st_mode & 0222) != 0;
  return ::access(path.c_str(), W_OK) == 0;
}

} // namespace

std::string folderOf(const std::string &path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  // "/a" gives "/" rather than an empty string; "out/run/a" gives "out/run".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string resolveWriteTarget(const std::string &path, std::string &error) {
  error.clear();
  std::string target = path;
  // As many links as the system follows in one path.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    // A failing lstat ends the walk without setting `error`: the name may simply be free, and
    // writeTargetProblem words other failures.
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return target;
    std::string link(PATH_MAX, '\0');
    const ssize_t size = ::readlink(target.c_str(), link.data(), link.size());
    if (size < 0)
      return target;
    // readlink adds no terminating null and returns the length, so the rest of the buffer is cut
    // off.
    link.resize(static_cast<std::size_t>(size));
    // A relative link starts at the folder that holds it: "out/a" linking to "../b" becomes
    // "out/../b".
    target = link.front() == '/' ? link : folderOf(target) + "/" + link;
  }
  error = printable(path) + ": too many symbolic links";
  return {};
}

std::string writeTargetProblem(const std::string &target,
                               const std::string &shownName) {
  const std::string name = printable(shownName);
  const std::string folder = folderOf(target);
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0)
    return name + ": cannot create it: " + std::strerror(errno);
  if (!S_ISDIR(folderInfo.st_mode))
    return name + ": cannot create it: " + std::strerror(ENOTDIR);
  struct stat info {};
  // Unlike the stat of the folder, lstat does not follow a link, so a link still standing at
  // `target` is refused below as not regular.
  if (::lstat(target.c_str(), &info) != 0) {
    // ENOENT means the name is free; then only the folder has to be writable.
    if (errno != ENOENT)
      return name + ": cannot create it: " + std::strerror(errno);
    if (!mayWrite(folder, folderInfo))
      return name + ": cannot create it: " + std::strerror(EACCES);
    return {};
  }
  if (S_ISDIR(info.st_mode))
    return name + ": cannot replace it: " + std::strerror(EISDIR);
  if (!S_ISREG(info.st_mode))
    return name + ": is " + kindOf(info.st_mode) +
           ", not a regular file; it is left as it is";
  if (!mayWrite(target, info))
    return name + ": is read-only; it is left as it is";
  const uid_t me = ::geteuid();
  // In a sticky folder the file must belong to the effective user; root gets no exception here.
  if ((folderInfo.st_mode & S_ISVTX) != 0 && info.st_uid != me)
    return name +
           ": belongs to another user in a shared folder; it is left as it is";
  // Putting a new file under this name changes the folder, so a writable file alone is not enough.
  if (!mayWrite(folder, folderInfo))
    return name + ": cannot replace it: " + std::strerror(EACCES);
  return {};
}

FileIdentity identityOf(const std::string &path) {
  FileIdentity identity;
  std::string error;
  const std::string target = resolveWriteTarget(path, error);
  if (target.empty())
    return identity;
  struct stat info {};
  // An existing file is known by its inode, so hard links to it match too. For a missing one, "a"
  // and "./a" both give the current folder's inode and the name "a".
  if (::stat(target.c_str(), &info) == 0) {
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.known = true;
  } else if (::stat(folderOf(target).c_str(), &info) == 0) {
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.newName = nameOf(target);
    identity.known = true;
  }
  return identity;
}

std::string sameFileProblem(const std::string &input,
                            std::span<const NamedOutput> outputs) {
  const FileIdentity inputIdentity =
      input.empty() ? FileIdentity{} : identityOf(input);
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const FileIdentity identity = identityOf(outputs[k].path);
    // Two unknown identities would compare equal, so an unknown one is passed over.
    if (!identity.known)
      continue;
    const std::string named = "--" + std::string(outputs[k].option) + " " +
                              printable(outputs[k].path);
    if (inputIdentity.known && identity == inputIdentity)
      return named + " is the state file the run starts from";
    // Looking only at earlier outputs compares each pair once.
    for (std::size_t j = 0; j < k; ++j)
      if (identityOf(outputs[j].path) == identity)
        return named + " is the same file as --" + outputs[j].option + " " +
               printable(outputs[j].path);
  }
  return {};
}

} // namespace files
