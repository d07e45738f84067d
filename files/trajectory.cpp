#include "files/trajectory.h"

#include "files/float_text.h"
#include "files/message_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace files {

namespace {

// The cell's z extent: at least the x and y period, and always twice the
// farthest particle from z = 0 (rounded up to a hundred), so that the
// assembly lies within -Lz/2 .. Lz/2.
float cellHeight(const physik::SimulationState &sim) {
  double farthest = 0;
  for (int i = 1; i <= sim.particleCount; ++i)
    farthest =
        std::max(farthest, std::fabs(double(sim.particles[i].position.z)));
  // Positions may reach the float's range; the cell then stops at its end,
  // so that the file holds no infinity.
  const double height = std::ceil(2 * farthest / 100) * 100;
  return static_cast<float>(
      std::clamp(height, double(sim.laws.wrapPeriod),
                 double(std::numeric_limits<float>::max())));
}

} // namespace

TrajectoryWriter::~TrajectoryWriter() { close(); }

std::string TrajectoryWriter::open(const std::string &path) {
  close();
  path_ = path;
  error_.clear();
  writeFailed_ = false;
  frames_ = 0;
  oldestKept_ = 0;
  stretchStart_ = 0;
  end_ = 0;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0)
    error_ = printable(path) + ": cannot create it: " + std::strerror(errno);
  // The two header lines and a line for each particle.
  frame_.reserve((physik::maxParticles + 2) * line_.size());
  return error_;
}

void TrajectoryWriter::failed() {
  if (!writeFailed_)
    error_ = printable(path_) + ": write failed: " + std::strerror(errno);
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
  frame_.insert(frame_.end(), line_.data(), line_.data() + lineSize_);
  lineSize_ = 0;
}

bool TrajectoryWriter::writeFrame(const physik::SimulationState &sim) {
  if (fd_ < 0 || writeFailed_)
    return false;
  frame_.clear();
  putInteger(sim.particleCount);
  flushLine();
  putText("Lattice=\"");
  // The cell is the wrap period in x and y.
  putFloat(sim.laws.wrapPeriod);
  putText(" 0 0 0 ");
  putFloat(sim.laws.wrapPeriod);
  putText(" 0 0 0 ");
  putFloat(cellHeight(sim));
  putText("\" Properties=species:S:1:pos:R:3:velo:R:3 pbc=\"T T F\" step=");
  putInteger(sim.stepCount);
  putText(" time=");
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
  // One call for the whole frame; a regular file takes it whole unless the
  // disk is full.
  std::size_t done = 0;
  while (done < frame_.size()) {
    const ssize_t written =
        ::write(fd_, frame_.data() + done, frame_.size() - done);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      if (written == 0)
        errno = ENOSPC;
      failed();
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  if (writeFailed_) {
    close();
    return false;
  }
  places_[frames_ % keptFrames] = {sim.stepCount, end_};
  ++frames_;
  if (frames_ - oldestKept_ > keptFrames)
    oldestKept_ = frames_ - keptFrames;
  end_ += static_cast<std::int64_t>(frame_.size());
  return true;
}

std::int64_t TrajectoryWriter::lastStep() const {
  return frames_ == stretchStart_ ? -1
                                  : places_[(frames_ - 1) % keptFrames].step;
}

bool TrajectoryWriter::dropFramesAfter(std::int64_t stepCount) {
  if (fd_ < 0 || writeFailed_)
    return false;
  std::size_t kept = frames_;
  const std::size_t first = std::max(oldestKept_, stretchStart_);
  while (kept > first && places_[(kept - 1) % keptFrames].step > stepCount)
    --kept;
  if (kept == frames_)
    return true;
  // Frames before the oldest known place would have to go too.
  if (kept == oldestKept_ && oldestKept_ > stretchStart_)
    return false;
  const std::int64_t cut = places_[kept % keptFrames].start;
  if (::ftruncate(fd_, static_cast<off_t>(cut)) != 0 ||
      ::lseek(fd_, static_cast<off_t>(cut), SEEK_SET) < 0) {
    failed();
    close();
    return false;
  }
  frames_ = kept;
  end_ = cut;
  return true;
}

std::string TrajectoryWriter::close() {
  if (fd_ < 0)
    return error_;
  if (::close(fd_) != 0 && !writeFailed_)
    failed();
  fd_ = -1;
  return error_;
}

} // namespace files
