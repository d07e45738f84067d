// The trajectory as ASE reads it: the frame count, each frame's cell,
// periodic directions, step and time, species, and positions and
// velocities to the bit.
#include "files/trajectory.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Prints what ase.io.read makes of every frame, floats as the bits of the
// float32 they round to.
constexpr const char *aseReader = R"(
import json, sys
import numpy as np
import ase.io
frames = ase.io.read(sys.argv[1], index=':', format='extxyz')
def bits(a):
    return np.asarray(a, dtype=np.float32).view(np.uint32).ravel().tolist()
print(json.dumps([{
    'cell': np.asarray(f.cell).ravel().tolist(),
    'pbc': [bool(p) for p in f.pbc],
    'step': int(f.info['step']), 'time': float(f.info['time']),
    'symbols': f.get_chemical_symbols(),
    'positions': bits(f.positions),
    'velocities': bits(f.arrays['velo'])} for f in frames]))
)";

// The script travels in an environment variable, and the shell expands it inside double quotes, so
// its newlines and single quotes reach Python as one argument without any escaping. The path
// stands bare in the command: it must hold no spaces or characters the shell reads specially. Only
// standard output is collected.
std::string runAseReader(const std::string &path) {
  const std::string command = std::string(SPRINGSHELL_ASE_PYTHON) +
                              " -c \"$SPRINGSHELL_READER\" " + path;
  ::setenv("SPRINGSHELL_READER", aseReader, 1);
  // pclose runs when the pointer goes out of scope, on every way out. If popen fails the pointer
  // is null, the loop below is skipped and the empty result fails the JSON check in the test.
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen(command.c_str(), "r"),
                                              ::pclose);
  std::string output;
  char chunk[65536];
  std::size_t got;
  // fread gives fewer bytes than asked for at the end of the output, and 0 once nothing is left,
  // so only the bytes it got are appended.
  while (pipe && (got = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0)
    output.append(chunk, got);
  return output;
}

// The floats as bit patterns, three to a particle in the order x, y, z, which is how the script's
// ravel lays out its rows. Comparing bits tells -0 from 0 and lets no rounding pass. Particles
// count from 1.
std::vector<std::uint32_t> bitsOf(const physik::SimulationState &sim,
                                  bool velocities) {
  std::vector<std::uint32_t> bits;
  for (int i = 1; i <= sim.particleCount; ++i) {
    const Vektor::Vector3 &v =
        velocities ? sim.particles[i].velocity : sim.particles[i].position;
    for (const float c : {v.x, v.y, v.z})
      bits.push_back(std::bit_cast<std::uint32_t>(c));
  }
  return bits;
}

// What one frame must read back as, copied from the run when the frame is written, because the run
// moves on afterwards.
struct Expected {
  std::int64_t step;
  std::vector<std::string> symbols;
  std::vector<std::uint32_t> positions;
  std::vector<std::uint32_t> velocities;
  float maxAbsZ;
};

TEST(Trajectory, AseReadsEveryFrameWithCellPositionsAndVelocities) {
  const std::string path = testsupport::scratchFolder() + "trajectory_test.xyz";
  testsupport::SampleRun run = testsupport::busyRun(2);
  files::TrajectoryWriter writer;
  ASSERT_EQ(writer.open(path), "");
  std::vector<Expected> expected;
  for (int frame = 0; frame < 4; ++frame) {
    if (frame == 3)
      // Far out in z, so that the cell must grow to hold it.
      run.sim->particles[5].position.z = -1234.5f;
    // The copy is taken after the particle has been moved and before the step, so it is the same
    // state that writeFrame sees.
    Expected e{run.sim->stepCount,
               {},
               bitsOf(*run.sim, false),
               bitsOf(*run.sim, true),
               0};
    for (int i = 1; i <= run.sim->particleCount; ++i)
      e.symbols.push_back(
          run.sim->particles[i].kind == physik::shellKind ? "C" : "N");
    expected.push_back(e);
    ASSERT_TRUE(writer.writeFrame(*run.sim));
    // The run moves between frames, so a reader that mixed up frames would show the wrong step,
    // positions or velocities.
    testsupport::stepWithKicks(*run.sim, 7, 3);
  }
  ASSERT_EQ(writer.close(), "");

  const std::string output = runAseReader(path);
  // With exceptions off, broken JSON gives a discarded value that is no array, and the next line
  // prints what Python really wrote.
  const auto frames = nlohmann::json::parse(output, nullptr, false);
  ASSERT_TRUE(frames.is_array()) << output;
  // The sizes must agree before the loop indexes the expected frames by the same k.
  ASSERT_EQ(frames.size(), expected.size());
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    const auto &f = frames[k];
    // A cell centred on z = 0 needs 2 · 1234.5 = 2469 to hold the moved particle: 500 is too low,
    // 2500 is enough.
    const double height = k == 3 ? 2500 : 500;
    EXPECT_EQ(f["cell"].get<std::vector<double>>(),
              (std::vector<double>{500, 0, 0, 0, 500, 0, 0, 0, height}));
    EXPECT_EQ(f["pbc"].get<std::vector<bool>>(),
              (std::vector<bool>{true, true, false}));
    EXPECT_EQ(f["step"].get<std::int64_t>(), expected[k].step);
    // One step is 0.01 of time, so step 7 is at 0.07. The comparison allows the last few bits of a
    // double to differ.
    EXPECT_DOUBLE_EQ(f["time"].get<double>(),
                     static_cast<double>(expected[k].step) * 0.01);
    EXPECT_EQ(f["symbols"].get<std::vector<std::string>>(),
              expected[k].symbols);
    EXPECT_EQ(f["positions"].get<std::vector<std::uint32_t>>(),
              expected[k].positions);
    EXPECT_EQ(f["velocities"].get<std::vector<std::uint32_t>>(),
              expected[k].velocities);
  }
}

// The cell in x and y is the run's wrap period, whatever it is set to.
TEST(Trajectory, CellIsTheWrapPeriod) {
  const std::string path =
      testsupport::scratchFolder() + "trajectory_period.xyz";
  testsupport::SampleRun run = testsupport::startUpRun();
  // 812.5 is exact in a float and differs from the 500 of the other test, so a fixed cell size
  // would be noticed.
  run.sim->laws.wrapPeriod = 812.5f;
  files::TrajectoryWriter writer;
  ASSERT_EQ(writer.open(path), "");
  ASSERT_TRUE(writer.writeFrame(*run.sim));
  ASSERT_EQ(writer.close(), "");
  EXPECT_NE(testsupport::contentsOf(path).find(
                "Lattice=\"812.5 0 0 0 812.5 0 0 0 812.5\""),
            std::string::npos);
}

TEST(Trajectory, WriteToAFullDiskFailsAndSaysSo) {
  files::TrajectoryWriter writer;
  // The device opens like any file and refuses each write for lack of space, so the failure can
  // only come later.
  ASSERT_EQ(writer.open("/dev/full"), "");
  const testsupport::SampleRun run = testsupport::startUpRun();
  // The stream's buffer may hold the first frames; a few hundred do not fit.
  bool failed = false;
  for (int frame = 0; frame < 400 && !failed; ++frame)
    failed = !writer.writeFrame(*run.sim);
  const std::string error = writer.close();
  // The failure may show in writeFrame or, if the buffer held everything, at the flush in close.
  // Either way error() must still name the file after closing.
  EXPECT_TRUE(failed || !error.empty());
  EXPECT_NE(writer.error().find("/dev/full: write failed"), std::string::npos)
      << writer.error();
}

TEST(Trajectory, UncreatableFileSaysWhy) {
  files::TrajectoryWriter writer;
  const std::string error = writer.open("/no/such/folder/t.xyz");
  EXPECT_NE(error.find("/no/such/folder/t.xyz: cannot create it"),
            std::string::npos)
      << error;
  // A failed open leaves the writer closed.
  EXPECT_FALSE(writer.isOpen());
}

} // namespace
