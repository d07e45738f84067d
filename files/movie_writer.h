// A movie written by the `ffmpeg` command: raw RGB frames go down a socket
// into its standard input, and it writes H.264 in MP4 with yuv420p. An odd
// width or height (which yuv420p cannot hold) is padded to the next even
// one with a black column or row at the right or bottom, so every pixel of
// the frames is kept. Writing a frame allocates nothing; it waits while
// the encoder is behind.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace files {

struct MovieFormat {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t framesPerSecond = 30;
};

class MovieWriter {
public:
  MovieWriter() = default;
  MovieWriter(const MovieWriter &) = delete;
  MovieWriter &operator=(const MovieWriter &) = delete;
  // Closes a movie still open.
  ~MovieWriter();

  // Starts `program` (found on PATH) writing `path`, replacing any file
  // there. Returns an empty string or what went wrong, naming the file; a
  // missing program is told as such.
  std::string open(const std::string &path, const MovieFormat &format,
                   const std::string &program = "ffmpeg");
  bool isOpen() const { return socket_ >= 0; }
  const MovieFormat &format() const { return format_; }
  // Bytes of one frame: red, green, blue, rows from the top.
  std::size_t frameBytes() const;
  // Appends one frame of frameBytes(). False once the encoder has failed:
  // the movie is then closed and error() says why.
  bool writeFrame(std::span<const std::uint8_t> rgb);
  // Ends the stream and waits for the encoder to finish the file; returns
  // an empty string or what went wrong.
  std::string close();
  const std::string &error() const { return error_; }
  std::int64_t framesWritten() const { return frames_; }

private:
  std::string finish(bool streamComplete);
  std::string encoderSaid() const;

  int socket_ = -1;
  // The encoder's messages, an unnamed file read when it fails.
  int messages_ = -1;
  pid_t encoder_ = -1;
  MovieFormat format_;
  std::string path_;
  std::string error_;
  std::int64_t frames_ = 0;
};

} // namespace files
