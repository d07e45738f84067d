/*
 * Examines movies by running ffprobe and ffmpeg through shell pipes and reading what they print.
 * probeMovie parses text lines into facts, while framePsnr has a movie frame and a PNG decoded to
 * the same raw format and compares them byte by byte. Error messages are discarded, so a tool that
 * prints nothing shows up as default facts or a PSNR of 0.
 */
#include "tests/support/movie_probe.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace testsupport {

namespace {

// Returns an empty string if the pipe can't be opened; the exit status isn't passed on, so callers
// judge by the text alone.
std::string output(const std::string &command) {
  std::string text;
  if (std::FILE *pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    // Appends by byte count, since raw video may contain zero bytes.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

std::string quoted(const std::string &path) { return "'" + path + "'"; }

// The frame as planar yuv420p bytes, padded to even sides.
std::string yuvFrame(const std::string &input, const std::string &select) {
  // select is empty or a filter ending in a comma, as it is put right before pad. Even sides are
  // needed because yuv420p stores one chroma sample per 2 x 2 block: 101 becomes 102.
  return output("ffmpeg -v error -i " + quoted(input) + " -vf '" + select +
                "pad=ceil(iw/2)*2:ceil(ih/2)*2,format=yuv420p' -frames:v 1 "
                "-f rawvideo -pix_fmt yuv420p - 2>/dev/null");
}

} // namespace

MovieFacts probeMovie(const std::string &path) {
  std::istringstream lines(
      output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
             "stream=codec_name,pix_fmt,width,height,nb_read_frames -of "
             "default=noprint_wrappers=1 " +
             quoted(path) + " 2>/dev/null"));
  MovieFacts facts;
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
      continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "codec_name")
      facts.codec = value;
    else if (key == "pix_fmt")
      facts.pixelFormat = value;
    else if (key == "width")
      facts.width = std::stoi(value);
    else if (key == "height")
      facts.height = std::stoi(value);
    else if (key == "nb_read_frames")
      facts.frames = std::stoll(value);
  }
  return facts;
}

double framePsnr(const std::string &movie, std::int64_t frame,
                 const std::string &png) {
  // Frames count from 0. The backslash keeps the filter parser from splitting eq(n,5) at its
  // comma.
  const std::string decoded =
      yuvFrame(movie, "select=eq(n\\," + std::to_string(frame) + "),");
  const std::string picture = yuvFrame(png, "");
  // A missing frame or a different size scores 0, the same as the largest possible error.
  if (decoded.empty() || decoded.size() != picture.size())
    return 0;
  double squares = 0;
  for (std::size_t k = 0; k < decoded.size(); ++k) {
    // char may be signed: without the cast, byte 200 could read as -56.
    const double d =
        double(std::uint8_t(decoded[k])) - double(std::uint8_t(picture[k]));
    squares += d * d;
  }
  const double mean = squares / double(decoded.size());
  // Identical frames give infinity instead of a division by zero; a mean square of 65.025 gives 30
  // dB.
  return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

} // namespace testsupport
