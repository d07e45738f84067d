/*
 * Writes simulation states as text frames to one file that the writer owns. Each line is built up
 * from pieces in a fixed buffer, and flushLine sends it to the file and empties the buffer for the
 * next. The first write error is latched, so the remaining lines of a frame are skipped and
 * writeFrame closes the file. A frame needs a successful open before it; close may be called
 * repeatedly and runs from the destructor too.
 */
#include "files/trajectory.h"

#include "files/float_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace files {

namespace {

// The cell's z extent: at least the x and y period, and always twice the
// farthest particle from z = 0 (rounded up to a hundred), so that the
// assembly lies within -Lz/2 .. Lz/2.
float cellHeight(const physik::SimulationState &sim) {
  double farthest = 0;
  // Particles are numbered from 1, so slot 0 is not read.
  for (int i = 1; i <= sim.particleCount; ++i)
    farthest =
        std::max(farthest, std::fabs(double(sim.particles[i].position.z)));
  // A farthest |z| of 260 gives 520, rounded up to 600; one of 100 gives 200, which the cell width
  // then raises to 500.
  const double height = std::ceil(2 * farthest / 100) * 100;
  return static_cast<float>(std::max(height, double(trajectoryCellWidth)));
}

} // namespace

TrajectoryWriter::~TrajectoryWriter() { close(); }

std::string TrajectoryWriter::open(const std::string &path) {
  close();
  path_ = path;
  error_.clear();
  writeFailed_ = false;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr)
    error_ = path + ": cannot create it: " + std::strerror(errno);
  return error_;
}

void TrajectoryWriter::failed() {
  // Keeps the first message: a later failure, such as the one on closing, does not replace it.
  if (!writeFailed_)
    error_ = path_ + ": write failed: " + std::strerror(errno);
  writeFailed_ = true;
}

void TrajectoryWriter::put(const char *text, std::size_t size) {
  // The longest line (7 numbers of at most 16 characters) is far shorter.
  if (lineSize_ + size > line_.size())
    return;
  std::memcpy(line_.data() + lineSize_, text, size);
  lineSize_ += size;
}

void TrajectoryWriter::putText(const char *text) {
  put(text, std::strlen(text));
}

void TrajectoryWriter::putFloat(float v) {
  FloatText text;
  const std::string_view s = shortestFloat(v, text);
  put(s.data(), s.size());
}

void TrajectoryWriter::putDouble(double v) {
  char text[32];
  // to_chars writes no terminating zero, so the length comes from the end pointer.
  const auto result = std::to_chars(text, text + sizeof text, v);
  put(text, static_cast<std::size_t>(result.ptr - text));
}

void TrajectoryWriter::putInteger(long long v) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, v);
  put(text, static_cast<std::size_t>(result.ptr - text));
}

void TrajectoryWriter::flushLine() {
  put("\n", 1);
  // After a failure nothing more is written, but the buffer is still emptied, so the next line
  // starts clean.
  if (!writeFailed_ &&
      std::fwrite(line_.data(), 1, lineSize_, file_) != lineSize_)
    failed();
  lineSize_ = 0;
}

bool TrajectoryWriter::writeFrame(const physik::SimulationState &sim) {
  if (file_ == nullptr || writeFailed_)
    return false;
  putInteger(sim.particleCount);
  flushLine();
  putText("Lattice=\"");
  putFloat(trajectoryCellWidth);
  putText(" 0 0 0 ");
  putFloat(trajectoryCellWidth);
  putText(" 0 0 0 ");
  putFloat(cellHeight(sim));
  putText("\" Properties=species:S:1:pos:R:3:velo:R:3 pbc=\"T T F\" step=");
  putInteger(sim.stepCount);
  putText(" time=");
  // Step 250 is written as time 2.5.
  putDouble(static_cast<double>(sim.stepCount) * secondsPerStep);
  flushLine();
  for (int i = 1; i <= sim.particleCount; ++i) {
    const physik::Particle &p = sim.particles[i];
    putText(p.kind == physik::shellKind ? shellSpecies : faceCentreSpecies);
    for (const float v : {p.position.x, p.position.y, p.position.z,
                          p.velocity.x, p.velocity.y, p.velocity.z}) {
      put(" ", 1);
      putFloat(v);
    }
    flushLine();
  }
  if (writeFailed_) {
    close();
    return false;
  }
  return true;
}

std::string TrajectoryWriter::close() {
  if (file_ == nullptr)
    return error_;
  // stdio holds text back in its own buffer, so a full disk may only show up here, after
  // writeFrame has returned true.
  if (std::fflush(file_) != 0)
    failed();
  if (std::fclose(file_) != 0 && !writeFailed_)
    failed();
  // fclose ends the stream even when it reports an error, so the pointer must go in either case.
  file_ = nullptr;
  return error_;
}

} // namespace files
