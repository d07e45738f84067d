/*
 * Runs an encoder as a child process and feeds it raw frames through a socket pair. open starts
 * the child and keeps this side's end in socket_, which is also what isOpen tests. close and a
 * failing writeFrame both go through finish, which ends the stream, waits for the child and
 * collects its last message. After a failure the writer is closed, and error_ keeps the reason
 * until the next open.
 */
#include "files/movie_writer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

extern char **environ;

namespace files {

namespace {

// The encoder's arguments: what comes in, the even size, what goes out.
// "file:" keeps a name that starts with a dash from reading as an option.
std::vector<std::string> encoderArguments(const std::string &program,
                                          const std::string &path,
                                          const MovieFormat &format) {
  // Raw video has no header, so the size and pixel format given here must match the bytes
  // writeFrame sends. The pad filter rounds each side up to even: a width of 641 gives ceil(320.5)
  // * 2 = 642. -y replaces an existing file without a question, which standard input, busy with
  // frames, could not answer.
  return {program,
          "-hide_banner",
          "-nostats",
          "-loglevel",
          "error",
          "-f",
          "rawvideo",
          "-pixel_format",
          "rgb24",
          "-video_size",
          std::to_string(format.width) + "x" + std::to_string(format.height),
          "-framerate",
          std::to_string(format.framesPerSecond),
          "-i",
          "pipe:0",
          "-vf",
          "pad=ceil(iw/2)*2:ceil(ih/2)*2,format=yuv420p",
          "-c:v",
          "libx264",
          "-crf",
          "18",
          "-preset",
          "veryfast",
          "-movflags",
          "+faststart",
          "-f",
          "mp4",
          "-y",
          "file:" + path};
}

} // namespace

// The result is dropped here; a caller who must know whether the file was finished calls close
// first.
MovieWriter::~MovieWriter() {
  if (isOpen())
    close();
}

std::size_t MovieWriter::frameBytes() const {
  // Widened before multiplying, so the product is not limited to 32 bits: 1920 × 1080 gives
  // 6,220,800.
  return std::size_t(format_.width) * std::size_t(format_.height) * 3;
}

std::string MovieWriter::open(const std::string &path,
                              const MovieFormat &format,
                              const std::string &program) {
  if (isOpen())
    close();
  error_.clear();
  frames_ = 0;
  path_ = path;
  format_ = format;
  if (format.width < 1 || format.height < 1 || format.framesPerSecond < 1)
    return error_ = path + ": a movie needs a size and a frame rate";
  int ends[2];
  // Both ends close on exec, so the encoder keeps only the copy made as its standard input. If it
  // inherited ends[0], it would hold its own stream open and never see the end.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    return error_ =
               path + ": cannot start the encoder: " + std::strerror(errno);
  // If this fails the movie is still made: the encoder's messages go to /dev/null and an error is
  // told without them.
  messages_ = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  if (messages_ >= 0)
    posix_spawn_file_actions_adddup2(&actions, messages_, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null",
                                     O_WRONLY, 0);
  const std::vector<std::string> arguments =
      encoderArguments(program, path, format);
  // These pointers lead into `arguments`, which must stay unchanged until the spawn returns.
  std::vector<char *> argv;
  for (const std::string &a : arguments)
    argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  // The encoder hears signals as any program does, whatever this one holds
  // back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const int spawned = posix_spawnp(&encoder_, program.c_str(), &actions,
                                   &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  // This side's copy of ends[1] is closed by now, so sending fails once the encoder is gone.
  if (spawned != 0) {
    ::close(ends[0]);
    encoder_ = -1;
    if (messages_ >= 0)
      ::close(messages_);
    messages_ = -1;
    return error_ = spawned == ENOENT
                        ? path + ": cannot make a movie: the " + program +
                              " command was not found (install ffmpeg)"
                        : path + ": cannot start " + program + ": " +
                              std::strerror(spawned);
  }
  socket_ = ends[0];
  return {};
}

bool MovieWriter::writeFrame(std::span<const std::uint8_t> rgb) {
  if (!isOpen())
    return false;
  // The encoder tells frames apart by byte count alone; one of another size would shift all that
  // follow, so the movie ends instead.
  if (rgb.size() != frameBytes()) {
    error_ = finish(false);
    if (error_.empty())
      error_ = path_ + ": a frame of the wrong size";
    return false;
  }
  std::size_t sent = 0;
  // One send may take only part of a frame; `sent` marks where the next goes on.
  while (sent < rgb.size()) {
    // No SIGPIPE when the encoder has gone: the send fails instead.
    const ssize_t n =
        send(socket_, rgb.data() + sent, rgb.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      error_ = finish(false);
      if (error_.empty())
        error_ = path_ + ": the encoder stopped taking frames";
      return false;
    }
    sent += std::size_t(n);
  }
  ++frames_;
  return true;
}

std::string MovieWriter::close() {
  if (!isOpen())
    return error_;
  const std::string result = finish(true);
  if (error_.empty())
    error_ = result;
  return result;
}

std::string MovieWriter::finish(bool streamComplete) {
  // The end of the stream tells the encoder to finish the file.
  ::close(socket_);
  socket_ = -1;
  int status = 0;
  // The socket has to be closed before this wait, or each side would wait for the other. A signal
  // that interrupts the wait only restarts it.
  while (waitpid(encoder_, &status, 0) < 0 && errno == EINTR) {
  }
  encoder_ = -1;
  std::string result;
  const bool encoderDone = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // A stream given up midway is a failure even if the encoder exits with 0.
  if (!encoderDone || !streamComplete) {
    const std::string said = encoderSaid();
    result = path_ + ": the encoder failed" + (said.empty() ? "" : ": " + said);
  }
  if (messages_ >= 0)
    ::close(messages_);
  messages_ = -1;
  return result;
}

// The last line the encoder wrote, if any.
std::string MovieWriter::encoderSaid() const {
  if (messages_ < 0)
    return {};
  char text[4096];
  // Read from offset 0 explicitly: the encoder's descriptor shares this one's file position, which
  // its writes have moved on.
  const ssize_t n = pread(messages_, text, sizeof text - 1, 0);
  if (n <= 0)
    return {};
  std::string all(text, std::size_t(n));
  while (!all.empty() && (all.back() == '\n' || all.back() == '\r'))
    all.pop_back();
  const std::size_t lineStart = all.find_last_of('\n');
  return lineStart == std::string::npos ? all : all.substr(lineStart + 1);
}

} // namespace files
