// The trajectory export: extended XYZ, the text format that ASE, OVITO and
// most particle tools read. One frame per recorded step: the particle count,
// a comment line with the cell (the 500 × 500 wrap in x and y, a z extent
// that holds the assembly), the periodic directions, the columns, the step
// and the time, then one line per particle: species, position, velocity.
#pragma once

#include "simulation/state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace files {

// The species of the two kinds of particle: the shell is a truncated
// icosahedron like a C60 molecule; the face centres are set apart as N.
inline constexpr const char *shellSpecies = "C";
inline constexpr const char *faceCentreSpecies = "N";
// Seconds per step at the window's rate of one step per 10 ms; the time
// column is the step count times this.
inline constexpr double secondsPerStep = 0.01;

// Owns the open file. Writing a frame allocates nothing, and each frame
// goes to the file in one write, so that even a killed run leaves whole
// frames only.
class TrajectoryWriter {
public:
  TrajectoryWriter() = default;
  TrajectoryWriter(const TrajectoryWriter &) = delete;
  TrajectoryWriter &operator=(const TrajectoryWriter &) = delete;
  ~TrajectoryWriter();

  // Creates or empties the file. Returns an empty string or what went
  // wrong, naming the file.
  std::string open(const std::string &path);
  bool isOpen() const { return fd_ >= 0; }
  // Appends the state as one frame. False once a write has failed; the
  // file is then closed and error() says why.
  bool writeFrame(const physik::SimulationState &sim);
  // Flushes and closes; returns an empty string or what went wrong.
  std::string close();
  // The step of the last frame of the stretch; -1 when it has none.
  std::int64_t lastStep() const;
  // Another run follows in the same file: the frames so far are a stretch
  // of their own, which going back in the next run leaves as it is.
  void beginStretch() { stretchStart_ = frames_; }
  // The run went back to `stepCount`: the stretch's frames of later steps
  // are cut off the end of the file. The places of the last keptFrames
  // frames are known; false (nothing cut) when an older frame would have to
  // go, or the cut failed (the file is then closed and error() says why).
  bool dropFramesAfter(std::int64_t stepCount);
  static constexpr std::size_t keptFrames = 4096;
  const std::string &error() const { return error_; }
  const std::string &path() const { return path_; }

private:
  void put(const char *text, std::size_t size);
  void putText(const char *text);
  void putFloat(float v);
  void putInteger(long long v);
  void putDouble(double v);
  void flushLine();
  void failed();

  int fd_ = -1;
  std::string path_;
  std::string error_;
  bool writeFailed_ = false;
  // One line is assembled here, then added to the frame, which is written
  // whole; the frame's room is taken when the file opens.
  std::array<char, 512> line_{};
  std::size_t lineSize_ = 0;
  std::vector<char> frame_;
  // Where each of the last frames starts, in a ring; frames_ counts all
  // frames in the file, end_ is its length.
  struct FramePlace {
    std::int64_t step = 0;
    std::int64_t start = 0;
  };
  std::array<FramePlace, keptFrames> places_{};
  std::size_t frames_ = 0;
  std::size_t oldestKept_ = 0;
  // The first frame of the stretch.
  std::size_t stretchStart_ = 0;
  std::int64_t end_ = 0;
};

} // namespace files
