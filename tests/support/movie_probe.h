// What ffprobe and ffmpeg say about a movie, for the movie tests.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

struct MovieFacts {
  std::string codec;
  std::string pixelFormat;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Frames decoded, not the container's own count.
  std::int64_t frames = 0;
};

MovieFacts probeMovie(const std::string &path);

// The PSNR in dB of frame `frame` (from 0) of the movie against a PNG,
// compared in the movie's own pixel format: the picture is padded and
// converted as the movie's frames were before encoding, so what is
// measured is what the encoding kept. 0 when either cannot be decoded.
double framePsnr(const std::string &movie, std::int64_t frame,
                 const std::string &png);

} // namespace testsupport
