// The program itself, started as a script would start it, without a
// display: its exit codes and the one line it writes on a failure.
#include "files/state_file.h"
#include "tests/support/program_run.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

using testsupport::contentsOf;

using testsupport::Outcome;
using testsupport::runProgram;

// One row of the table below. The arguments are a std::string because many rows build them from
// the scratch folder's path, while the name and the error words are plain literals.
struct ProgramCase {
  const char *name;
  std::string arguments;
  int exitCode;
  // Words the one line on stderr must hold (empty: stderr stays empty).
  const char *error;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is printed by its name
// instead of as a dump of the struct's bytes.
void PrintTo(const ProgramCase &c, std::ostream *out) { *out << c.name; }

class ProgramExit : public testing::TestWithParam<ProgramCase> {
public:
  // Runs once, before the first case of the suite, and makes the input files that the rows name.
  // The names here and in the table must stay in step, and program_missing.json must not be made,
  // since a row relies on its absence.
  static void SetUpTestSuite() {
    const std::string dir = testsupport::scratchFolder();
    // The stream is a temporary: it is closed at the end of the statement, so the text is on disk
    // before a program is started.
    std::ofstream(dir + "program_not_json.json") << "not json";
    const testsupport::SampleRun run = testsupport::startUpRun();
    ASSERT_EQ(
        files::saveStateFile(dir + "program_good.json", *run.sim, run.view),
        "");
  }
};

TEST_P(ProgramExit, GivesItsCodeAndAtMostOneLineOnStderr) {
  const Outcome outcome = runProgram(GetParam().arguments);
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode) << outcome.err;
  // An empty error asks for complete silence on stderr, not just for any text, so a stray warning
  // fails a successful run too.
  if (std::string(GetParam().error).empty()) {
    EXPECT_EQ(outcome.err, "");
    return;
  }
  // With position 0, rfind can match only at the very start. It also catches an empty stderr,
  // which the next check would let through: find gives npos, and size() - 1 wraps round to the
  // same value.
  EXPECT_EQ(outcome.err.rfind("springshell: ", 0), 0u) << outcome.err;
  // The first newline must be the last character, which means exactly one line, properly ended.
  EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  EXPECT_NE(outcome.err.find(GetParam().error), std::string::npos)
      << outcome.err;
}

// The rows append file names directly, so the path must end in a slash, and it must be the folder
// that SetUpTestSuite fills.
const std::string tmp = testsupport::scratchFolder();

// In these rows 2 stands for refused options or a window that cannot open, 3 for a state file that
// cannot be read and 4 for output that cannot be written. A missing folder fails when the file is
// created, whereas /dev/full opens normally and fails only once data is written. The last argument
// turns each row's name into a test name, so names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramExit,
    testing::Values(
        ProgramCase{"HeadlessRun",
                    "--headless --steps 20 --kick-every 5 --save " + tmp +
                        "program_out.json --trajectory " + tmp +
                        "program.xyz --every 5",
                    0, ""},
        ProgramCase{
            "HeadlessFromAFile",
            tmp + "program_good.json --headless --steps 3 --mode 2 --seed 1", 0,
            ""},
        ProgramCase{"UnknownOption", "--headless --steps 3 --fast", 2,
                    "Unknown option"},
        ProgramCase{"StepsMissing", "--headless", 2,
                    "--headless needs --steps"},
        ProgramCase{"MissingStateFile",
                    tmp + "program_missing.json --headless --steps 1", 3,
                    "program_missing.json: cannot open it"},
        ProgramCase{"StateFileNotJson",
                    tmp + "program_not_json.json --headless --steps 1", 3,
                    "program_not_json.json: not valid JSON"},
        // Refused before any window would open: no display is needed.
        ProgramCase{"WindowWithABadStateFile", tmp + "program_not_json.json", 3,
                    "not valid JSON"},
        ProgramCase{"SaveIntoAMissingFolder",
                    "--headless --steps 1 --save /no/such/folder/out.json", 4,
                    "/no/such/folder/out.json"},
        ProgramCase{"TrajectoryIntoAMissingFolder",
                    "--headless --steps 1 --trajectory /no/such/folder/t.xyz",
                    4, "/no/such/folder/t.xyz: cannot create it"},
        ProgramCase{"ScreenshotIntoAMissingFolder",
                    "--headless --steps 1 --screenshot /no/such/folder/s.png",
                    4, "/no/such/folder/s.png"},
        ProgramCase{"EnergiesIntoAMissingFolder",
                    "--headless --steps 1 --energies /no/such/folder/e.csv", 4,
                    "/no/such/folder/e.csv: cannot create it: No such file"},
        ProgramCase{"EnergiesOnAFullDisk",
                    "--headless --steps 400 --energies /dev/full", 4,
                    "/dev/full: write failed: No space left on device"},
        ProgramCase{"HeadlessWithParameters",
                    "--headless --steps 20 --set attraction.depth=0.3 --set "
                    "space.period=612.5",
                    0, ""},
        ProgramCase{"HeadlessWithParametersThatDoNotFit",
                    "--headless --steps 1 --set repulsion.onset=12", 2,
                    "repulsion.onset = 12 is out of range"},
        // Refused before any window would open: no display is needed.
        ProgramCase{"WindowWithParametersThatDoNotFit",
                    "--set repulsion.onset=12", 2,
                    "repulsion.onset = 12 is out of range"},
        ProgramCase{"WindowWithABadParameterValue",
                    "--set attraction.depth=deep", 2,
                    "--set attraction.depth takes a number"},
        ProgramCase{"VersionWithMore", "--version extra", 2,
                    "--version takes nothing else"},
        // The window without a display: one line instead of Qt's abort.
        ProgramCase{"WindowWithoutADisplay", "", 2,
                    "cannot open the window: no display could be reached"},
        ProgramCase{"TrajectoryOnAFullDisk",
                    "--headless --steps 400 --trajectory /dev/full", 4,
                    "/dev/full: write failed"}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(Program, HeadlessRunWritesWhatWasAsked) {
  const std::string save = tmp + "program_asked.json",
                    xyz = tmp + "program_asked.xyz";
  const Outcome outcome =
      runProgram("--headless --steps 6 --kick-every 2 --save " + save +
                 " --trajectory " + xyz + " --every 2");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const files::LoadedRun saved = files::readStateFile(save);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(saved.sim->stepCount, 6);
  std::istringstream text(contentsOf(xyz));
  int frames = 0;
  // Each frame carries one line beginning with Lattice=, and the comparison adds 1 for it and 0
  // for other lines.
  for (std::string line; std::getline(text, line);)
    frames += line.rfind("Lattice=", 0) == 0;
  // Every second step of six, with the start included: steps 0, 2, 4 and 6.
  EXPECT_EQ(frames, 4);
}

// Drawn with EGL's surfaceless platform: no X server is reachable here.
TEST(Program, HeadlessScreenshotIsAPngOfTheStartUpViewSize) {
  const std::string png = tmp + "program_shot.png";
  const Outcome outcome =
      runProgram("--headless --steps 3 --screenshot " + png);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::string bytes = contentsOf(png);
  // The size fields read below end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk
  // type, then 4 each for width and height. The assertion keeps those reads inside the string.
  ASSERT_GT(bytes.size(), 24u);
  // Byte 0 of the signature is not a letter, so the name starts at byte 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // PNG stores integers with the highest byte first. The bytes 0, 0, 2, 143 give 2 * 256 + 143 =
  // 655. The cast matters for bytes such as 143: where char is signed it would be negative, and
  // its sign bits would overwrite the bytes already gathered.
  const auto bigEndian = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
      v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
    return v;
  };
  EXPECT_EQ(bigEndian(16), 1033u);
  EXPECT_EQ(bigEndian(20), 655u);
}

TEST(Program, VersionHelpAndParametersGoToStdout) {
  const Outcome version = runProgram("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out,
            std::string("springshell ") + SPRINGSHELL_VERSION + "\n");
  const Outcome help = runProgram("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  for (const char *option :
       {"--pin <I,J,...>", "--pull <I:X,Y,Z:FROM:TO>", "--pull-log <FILE>"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_EQ(help.err, "");
  const Outcome list = runProgram("--list-parameters");
  EXPECT_EQ(list.exitCode, 0);
  // The leading newline and the trailing space make this match a whole name at the start of a
  // line, not a part of a longer name or a mention within a description.
  EXPECT_NE(list.out.find("\nspace.period "), std::string::npos) << list.out;
  EXPECT_EQ(list.err, "");
}

} // namespace
