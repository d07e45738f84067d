// Hostile files, paths, outputs and saves given to the program, and the
// signals that end a headless run: each is refused at once with one clean
// line, or done without harm, and nothing the user had is lost.
#include "files/atomic_write.h"
#include "files/message_text.h"
#include "files/state_file.h"
#include "tests/support/bad_state_files.h"
#include "tests/support/program_run.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_frames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::contentsOf;
using testsupport::Outcome;
using J = nlohmann::ordered_json;

// Builds the start-up run afresh on each call. Cases write this text as their input, and
// keepsGoodFile compares against a second call, so the run's text has to come out the same every
// time.
std::string goodText() {
  return testsupport::textOf(testsupport::startUpRun());
}

// Binary mode keeps every byte as given. The stream is a temporary, so the file is flushed and
// closed at the end of the statement, before the program is started on it.
void write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The start-up run changed as JSON, written to `path`.
void writeEdited(const std::string &path,
                 const std::function<void(J &)> &change) {
  // J is the ordered JSON type, so fields keep their places and the file differs from goodText in
  // the changed values and in the spacing that dump leaves out.
  J json = J::parse(goodText());
  change(json);
  write(path, json.dump());
}

// Puts the path in single quotes without escaping anything, so a path that holds a single quote
// itself must not be passed.
std::string quote(const std::string &path) { return "'" + path + "'"; }

// Uses lstat, so a symbolic link is reported as itself and not as its target. The result holds the
// file type along with the permission bits; mask it with 07777 to compare permissions.
mode_t modeOf(const std::string &path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

// A process id that no process has: a child that has ended.
pid_t endedProcess() {
  // The child leaves through _exit, so it neither flushes the test's copied output buffers nor
  // runs its exit handlers. The wait matters too: until it is reaped, an ended child still holds
  // its process id.
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// One row of the table in hostileCases, filled by position, so the order of the fields matters.
// Family and name together give both the scratch folder and the test's name, so each pair must be
// unique.
struct HostileCase {
  const char *family;
  const char *name;
  // Makes what the case needs in `dir` (ends with a slash) and returns the
  // program's arguments.
  std::function<std::string(const std::string &dir)> setUp;
  // In the table below, 2 goes with refused arguments, 3 with a state file that is not accepted, 4
  // with an output that cannot be written and 5 with a run stopped by numbers that are not finite.
  int exitCode;
  // Words stderr must hold (empty: stderr stays empty).
  const char *error;
  // Whatever else must hold afterwards.
  std::function<void(const std::string &dir, const Outcome &)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostileCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const HostileCase &test, std::ostream *out) {
  *out << test.family << "/" << test.name;
}

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, IsRefusedAtOnceOrDoneWithoutHarm) {
  const HostileCase &test = GetParam();
  const std::string dir = testsupport::scratchFolder() + "hostile/" +
                          test.family + "-" + test.name + "/";
  // A rerun must start from an empty folder: some cases count the folder's entries or expect a
  // file to be absent, and making a link fails if it is left from before.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The case's setUp runs here in the test's own process, so its files exist before the program
  // starts.
  const Outcome outcome = testsupport::runProgram(test.setUp(dir));
  EXPECT_EQ(outcome.exitCode, test.exitCode) << outcome.err;
  if (*test.error == '\0') {
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_NE(outcome.err.find(test.error), std::string::npos) << outcome.err;
    // One short clean line, whatever the file held.
    ASSERT_FALSE(outcome.err.empty());
    EXPECT_EQ(outcome.err.back(), '\n');
    // The final newline is cut off first, so that the check for one clean line sees the message
    // alone. Any newline still in it is then a second line.
    const std::string line = outcome.err.substr(0, outcome.err.size() - 1);
    EXPECT_TRUE(files::isOneCleanLine(line)) << files::printable(line);
    // The bound keeps a message from repeating hostile input in full, such as the string of
    // 1048576 characters in MegabyteString.
    EXPECT_LT(line.size(), 400u) << files::quote(line);
  }
  // A nullptr in the table gives an empty function, which tests as false; calling it would throw.
  if (test.check)
    test.check(dir, outcome);
}

// Starts with a space so that it can follow a path directly. Used alone, it starts the run without
// a state file.
const std::string steps = " --headless --steps 3";

// The state file holds what it held: the run did not touch it.
auto keepsGoodFile(const char *name) {
  // Captures the pointer, not the text, so the name must outlive the table; the string literals
  // passed below do.
  return [name](const std::string &dir, const Outcome &) {
    EXPECT_EQ(contentsOf(dir + name), goodText());
  };
}

// The lines of a text file.
int linesOf(const std::string &path) {
  const std::string text = contentsOf(path);
  // Counts newlines, so a last line without one would be missed. That is why finiteOutputs checks
  // the last character as well.
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The outputs of the run in `dir` (the energies e.csv unless energyRows is
// -1, the pull's log p.csv, the trajectory t.xyz, the state s.json) are
// whole files without a number that is not finite, e.csv and p.csv with
// this many rows below their headers, and the state opens again.
auto finiteOutputs(int energyRows, int pullRows) {
  // The counts are captured by value because the lambda is stored in the table and runs long after
  // this call has returned.
  return [=](const std::string &d, const Outcome &) {
    for (const char *name : {"e.csv", "p.csv", "t.xyz", "s.json"}) {
      if (energyRows < 0 && name == std::string("e.csv"))
        continue;
      const std::string text = contentsOf(d + name);
      // Ends the check for an empty or absent file before back() is called on an empty string,
      // which is undefined.
      ASSERT_FALSE(text.empty()) << name;
      EXPECT_EQ(text.back(), '\n') << name;
      // The search covers the whole text, names included: a header or field called "info" would
      // fail it just as an infinite number does.
      for (const char *word : {"inf", "nan", "null"})
        EXPECT_EQ(text.find(word), std::string::npos) << name << ": " << word;
    }
    if (energyRows >= 0) {
      // The added one is the header line. With energyRows 0 the file must still exist and hold
      // exactly that line.
      EXPECT_EQ(linesOf(d + "e.csv"), 1 + energyRows);
    }
    EXPECT_EQ(linesOf(d + "p.csv"), 1 + pullRows);
    testsupport::expectWholeStartUpFrames(contentsOf(d + "t.xyz"));
    const files::LoadedRun saved = files::readStateFile(d + "s.json");
    EXPECT_TRUE(saved.ok()) << saved.error;
  };
}

// Every output of a run, into `d`, with a pull of particle 1 from step 1.
std::string allOutputs(const std::string &d, int stepCount) {
  // Starts with the input f.json, which the case must have written into the same folder before the
  // program runs.
  return d + "f.json --headless --steps " + std::to_string(stepCount) +
         " --energies " + d + "e.csv --pull-log " + d +
         "p.csv --pull 1:1,1,1:1:2 --trajectory " + d + "t.xyz --save " + d +
         "s.json";
}

// Building the table touches no file: the lambdas do their work when their own test runs. Each
// returns the whole argument string, so the pieces carry their own separating spaces.
std::vector<HostileCase> hostileCases() {
  return {
      // ---- files
      {"Files", "Fifo",
       [](const std::string &d) {
         ::mkfifo((d + "f.json").c_str(), 0644);
         // Nobody ever writes to this FIFO, so a plain blocking open for reading would hang. The
         // refusal has to come from the kind of file, not from its content.
         return d + "f.json" + steps;
       },
       3, "not a regular file", nullptr},
      {"Files", "HundredThousandUnknownFields",
       [](const std::string &d) {
         // The closing brace is left off here and added after the loop, so the text is valid JSON
         // and is refused for its number of fields, not for its syntax.
         std::string text = R"({"format":"springshell-state")";
         for (int k = 0; k < 100000; ++k)
           text += ",\"k" + std::to_string(k) + "\":1";
         write(d + "f.json", text + "}");
         return d + "f.json" + steps;
       },
       3, "more fields than any object", nullptr},
      {"Files", "ControlCharactersInAKey",
       [](const std::string &d) {
         // The doubled backslashes put JSON escapes into the file, so it parses, and the key then
         // holds a real newline and escape character. The message must show them as visible
         // escapes again to stay one clean line.
         write(d + "f.json",
               testsupport::replaceFirst(goodText(), "\"paused\"",
                                         "\"pa\\nu\\u001b[31msed\""));
         return d + "f.json" + steps;
       },
       3, R"(unknown field "pa\nu\x1b[31msed")", nullptr},
      {"Files", "MegabyteString",
       [](const std::string &d) {
         write(d + "f.json", testsupport::replaceFirst(
                                 goodText(), "\"springshell-state\"",
                                 "\"" + std::string(1 << 20, 'x') + "\""));
         return d + "f.json" + steps;
       },
       3, "format: a text of more than 256 characters", nullptr},
      {"Files", "MegabyteNumber",
       [](const std::string &d) {
         // The digit 1 followed by 1048576 sevens is valid JSON syntax but far too large for a
         // double.
         write(d + "f.json",
               testsupport::replaceFirst(goodText(), "\"stepCount\": 0",
                                         "\"stepCount\": 1" +
                                             std::string(1 << 20, '7')));
         return d + "f.json" + steps;
       },
       3, "number overflow", nullptr},
      {"Files", "ProcFile",
       [](const std::string &) { return "/proc/self/status" + steps; }, 3,
       "not valid JSON", nullptr},
      {"Files", "CameraFarBeyondTheSpace",
       [](const std::string &d) {
         // 3e38 is still below a float's largest value, about 3.4e38, so it is the camera's own
         // bound that refuses it.
         writeEdited(d + "f.json",
                     [](J &j) { j["camera"]["frame"]["origin"][2] = 3e38; });
         return d + "f.json" + steps;
       },
       3, "camera.frame.origin[2]: beyond the bound", nullptr},
      {"Files", "ParticleAtTheEndOfTheFloatRange",
       [](const std::string &d) {
         writeEdited(d + "f.json", [](J &j) {
           j["particles"][0]["position"][2] = 3e38;
           j["paused"] = true;
         });
         // With no steps, the trajectory is written from the start state alone, and no step can
         // stop the run over the far position.
         return d + "f.json --headless --steps 0 --trajectory " + d + "t.xyz";
       },
       0, "",
       [](const std::string &d, const Outcome &) {
         const std::string xyz = contentsOf(d + "t.xyz");
         // Without this check, a file that left out the box altogether would pass the search for
         // "inf".
         EXPECT_NE(xyz.find("Lattice="), std::string::npos);
         EXPECT_EQ(xyz.find("inf"), std::string::npos);
       }},
      // ---- numbers beyond the range of a float in an output
      {"Floats", "EnergiesOfTheStart",
       [](const std::string &d) {
         // The velocity fits a float, but its square, 9e76, does not. The energies fail at step 0,
         // so both tables end with nothing but their headers.
         writeEdited(d + "f.json", [](J &j) {
           j["particles"][0]["velocity"] = J::array({3e38, 0, 0});
         });
         return allOutputs(d, 3);
       },
       5,
       "The run stopped: the energies at step 0 are beyond the range of a "
       "float.",
       finiteOutputs(0, 0)},
      {"Floats", "EnergiesAfterTwoSteps",
       [](const std::string &d) {
         // The squares of these values, 1e38 and 2.25e38, still fit below 3.4e38, so the start has
         // finite energies. The particle then flies outwards until they no longer fit at step 2,
         // which leaves the rows of steps 0 and 1.
         writeEdited(d + "f.json", [](J &j) {
           j["particles"][0]["position"] = J::array({0, 0, 1e19});
           j["particles"][0]["velocity"] = J::array({0, 0, 1.5e19});
         });
         return allOutputs(d, 40);
       },
       5, "the energies at step 2 are beyond the range of a float.",
       finiteOutputs(2, 2)},
      {"Floats", "PulledParticlesDisplacement",
       [](const std::string &d) {
         writeEdited(d + "f.json", [](J &j) {
           j["version"] = 2;
           // The anchor sits on the particle, so the far start point alone causes the stop. Each
           // component fits a float, but a length over three of 3e38 is about 5.2e38. The energies
           // of step 0 are already written by then, hence one energy row and no pull row.
           j["pull"] = {{"particle", 1},
                        {"anchor", j["particles"][0]["position"]},
                        {"start", J::array({3e38, 3e38, 3e38})}};
         });
         return d + "f.json --headless --steps 3 --pull-log " + d +
                "p.csv --energies " + d + "e.csv --trajectory " + d +
                "t.xyz --save " + d + "s.json";
       },
       5,
       "The run stopped: the pulled particle's displacement at step 0 is "
       "beyond the range of a float.",
       finiteOutputs(1, 0)},
      {"Floats", "PullingForce",
       [](const std::string &d) {
         writeEdited(d + "f.json", [](J &j) {
           j["version"] = 2;
           // The reverse of the case above: the start point is on the particle and the anchor is
           // far away. With stiffness 2, a stretch of 3e38 gives 6e38 along one axis, beyond a
           // float.
           j["pull"] = {{"particle", 1},
                        {"anchor", J::array({3e38, 3e38, 3e38})},
                        {"start", j["particles"][0]["position"]}};
         });
         return d + "f.json --headless --steps 3 --set pull.stiffness=2 " +
                "--pull-log " + d + "p.csv --energies " + d +
                "e.csv --trajectory " + d + "t.xyz --save " + d + "s.json";
       },
       5,
       "The run stopped: the pulling force at step 0 is beyond the range of a "
       "float.",
       finiteOutputs(1, 0)},
      // A pin holds its particle against any force; a force beyond the
      // range of a float still stops the step, so that the saved forces
      // are numbers.
      {"Floats", "ForceOnPinnedParticles",
       [](const std::string &d) {
         writeEdited(d + "f.json", [](J &j) {
           j["particles"][0]["position"] = J::array({0, 0, 3e38});
         });
         // Gives "1,2,...,92". Starting with the first number avoids a leading comma.
         std::string all = "1";
         for (int i = 2; i <= 92; ++i)
           all.append(",").append(std::to_string(i));
         // No energies are asked for, so their range cannot end the run first; the -1 below makes
         // the check skip e.csv.
         return d + "f.json --headless --steps 3 --set pull.stiffness=2 " +
                "--pin " + all + " --pull 1:0,0,-3e38:1:3 --pull-log " + d +
                "p.csv --trajectory " + d + "t.xyz --save " + d + "s.json";
       },
       5, "The run stopped: the next step would have given a particle",
       finiteOutputs(-1, 1)},
      // ---- paths
      {"Paths", "NamesThatAreNotUtf8",
       [](const std::string &d) {
         // The byte 0xff occurs nowhere in valid UTF-8, yet Linux accepts it in a file name.
         write(d + "\xff.json", goodText());
         return quote(d + "\xff.json") + steps + " --save " +
                quote(d + "\xff\xfe.json");
       },
       0, "",
       [](const std::string &d, const Outcome &) {
         EXPECT_TRUE(
             files::parseStateFile(contentsOf(d + "\xff\xfe.json"), "").ok());
         // Two entries, the input and the saved file: the save must leave no temporary file
         // behind.
         EXPECT_EQ(
             std::distance(fs::directory_iterator(d), fs::directory_iterator()),
             2);
       }},
      {"Paths", "NameOf255Bytes",
       [](const std::string &d) {
         // 250 letters and the 5 characters of ".json" make 255 bytes, the usual Linux limit for
         // one name. A temporary name made by lengthening this one would not fit.
         return steps + " --save " + d + std::string(250, 'n') + ".json";
       },
       0, "",
       [](const std::string &d, const Outcome &) {
         EXPECT_TRUE(fs::exists(d + std::string(250, 'n') + ".json"));
       }},
      {"Paths", "StepsOfTwoToTheFiftyThree",
       [](const std::string &) {
         // This is 2^53, one more than the largest count accepted. Up to there a double holds
         // every whole number exactly.
         return std::string("--headless --steps 9007199254740992");
       },
       2, "--steps takes a whole number from 0 to 9007199254740991", nullptr},
      {"Paths", "StepsBeyondTheLastStepCount",
       [](const std::string &d) {
         // The steps asked for are fine by themselves; the sum is not: 9007199254740990 + 2 is one
         // past the last count. One step would just fit.
         writeEdited(d + "f.json", [](J &j) {
           j["stepCount"] = std::int64_t{9007199254740990};
         });
         return d + "f.json --headless --steps 2";
       },
       2, "beyond 9007199254740991", nullptr},
      {"Paths", "HelpAll",
       [](const std::string &) { return std::string("--help-all"); }, 0, "",
       [](const std::string &, const Outcome &outcome) {
         EXPECT_NE(outcome.out.find("--headless"), std::string::npos);
       }},
      // ---- outputs
      {"Outputs", "TrajectoryIsTheInput",
       [](const std::string &d) {
         write(d + "in.json", goodText());
         return d + "in.json" + steps + " --trajectory " + d + "in.json";
       },
       2, "--trajectory", keepsGoodFile("in.json")},
      {"Outputs", "EnergiesThroughALinkToTheInput",
       [](const std::string &d) {
         write(d + "in.json", goodText());
         // The link's target is relative to the link's own folder. The two paths differ as text,
         // so the clash shows only once the link is followed.
         fs::create_symlink("in.json", d + "link.csv");
         return d + "in.json" + steps + " --energies " + d + "link.csv";
       },
       2, "is the state file the run starts from", keepsGoodFile("in.json")},
      {"Outputs", "ScreenshotIsAHardLinkOfTheInput",
       [](const std::string &d) {
         write(d + "in.json", goodText());
         // A hard link has nothing to follow: both names are equal entries for one file, which
         // only the file's identity reveals, not its path.
         fs::create_hard_link(d + "in.json", d + "in.png");
         return d + "in.json" + steps + " --screenshot " + d + "in.png";
       },
       2, "--screenshot", keepsGoodFile("in.json")},
      {"Outputs", "TwoOutputsOnOneNewFile",
       [](const std::string &d) {
         // Neither file exists yet, so there is no identity to compare; "out" and "./out" have to
         // be recognised as one place from their paths.
         return steps + " --energies " + d + "out --trajectory " + d + "./out";
       },
       2, "is the same file as",
       [](const std::string &d, const Outcome &) {
         EXPECT_FALSE(fs::exists(d + "out"));
       }},
      {"Outputs", "SaveThatCannotBeWrittenRunsNoStep",
       [](const std::string &d) {
         // The save path is the folder itself. It must be found unusable before the other outputs
         // are created, as the check below expects neither of them.
         return steps + " --trajectory " + d + "t.xyz --energies " + d +
                "e.csv --save " + d;
       },
       4, "Is a directory",
       [](const std::string &d, const Outcome &) {
         EXPECT_FALSE(fs::exists(d + "t.xyz"));
         EXPECT_FALSE(fs::exists(d + "e.csv"));
       }},
      {"Outputs", "FailedRunRemovesWhatItWrote",
       [](const std::string &d) {
         // /dev/full can be opened, but writing to it fails as if the disk were full, so the
         // failure comes after the outputs have been opened.
         return "--headless --steps 400 --trajectory " + d +
                "t.xyz --energies /dev/full";
       },
       4, "/dev/full",
       [](const std::string &d, const Outcome &) {
         EXPECT_FALSE(fs::exists(d + "t.xyz"));
         // Cleaning up after a failure must spare the device: run as root, the program could
         // really delete it.
         EXPECT_TRUE(S_ISCHR(modeOf("/dev/full")));
       }},
      // ---- saves
      {"Saves", "ThroughASymbolicLinkKeepingTheMode",
       [](const std::string &d) {
         // "old" is no valid state, so a successful parse afterwards proves that the target was
         // rewritten through the link.
         write(d + "real.json", "old");
         ::chmod((d + "real.json").c_str(), 0640);
         fs::create_symlink("real.json", d + "link.json");
         return steps + " --save " + d + "link.json";
       },
       0, "",
       [](const std::string &d, const Outcome &) {
         // Renaming a new file onto the link's own path would have replaced the link and left
         // real.json as it was.
         EXPECT_TRUE(fs::is_symlink(d + "link.json"));
         EXPECT_EQ(modeOf(d + "real.json") & 07777, 0640u);
         EXPECT_TRUE(
             files::parseStateFile(contentsOf(d + "real.json"), "").ok());
       }},
      {"Saves", "ReadOnlyFile",
       [](const std::string &d) {
         // Replacing a file by rename needs write permission on the folder, not on the file, so
         // the system alone would not protect this one. The mode has to be looked at.
         write(d + "ro.json", "old");
         ::chmod((d + "ro.json").c_str(), 0444);
         return steps + " --save " + d + "ro.json";
       },
       4, "read-only",
       [](const std::string &d, const Outcome &) {
         EXPECT_EQ(contentsOf(d + "ro.json"), "old");
       }},
      {"Saves", "Fifo",
       [](const std::string &d) {
         ::mkfifo((d + "f.json").c_str(), 0644);
         return steps + " --save " + d + "f.json";
       },
       4, "is a FIFO",
       [](const std::string &d, const Outcome &) {
         // The FIFO must still be one: a rename onto it would have put a regular file in its
         // place.
         EXPECT_TRUE(S_ISFIFO(modeOf(d + "f.json")));
       }},
      {"Saves", "LeftoverOfAKilledSaveIsRemoved",
       [](const std::string &d) {
         // The name carries the id of a process that has ended, which marks the file as abandoned
         // and not as a save still going on.
         write(d + ".springshell-save-" + std::to_string(endedProcess()) +
                   "-1234abcd.tmp",
               "partial");
         return steps + " --save " + d + "s.json";
       },
       0, "",
       [](const std::string &d, const Outcome &) {
         // The single entry left is s.json, so the leftover and the new save's own temporary file
         // are both gone.
         EXPECT_EQ(
             std::distance(fs::directory_iterator(d), fs::directory_iterator()),
             1);
       }},
  };
}

// The family is part of the name because "Fifo" occurs under both Files and Saves, and GoogleTest
// wants unique names. It accepts letters, digits and underscores, so no dash is put between the
// two.
INSTANTIATE_TEST_SUITE_P(Cases, Hostile, testing::ValuesIn(hostileCases()),
                         [](const auto &test) {
                           return std::string(test.param.family) +
                                  test.param.name;
                         });

// As root, a save in a shared folder must not take over a file another
// user owns there (the system would let root replace it).
TEST(HostileSave, AnotherUsersFileInAStickyFolderIsLeftAlone) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can give a file to another user";
  const std::string dir = testsupport::scratchFolder() + "sticky/";
  fs::create_directories(dir);
  ::chmod(dir.c_str(), 01777);
  // Written while root still owns it, then given away. In a folder with the sticky bit, an
  // ordinary user could not replace another user's file, but root is exempt.
  write(dir + "theirs.json", "theirs");
  ASSERT_EQ(::chown((dir + "theirs.json").c_str(), 12345, 12345), 0);
  const Outcome outcome =
      testsupport::runProgram(steps + " --save " + dir + "theirs.json");
  EXPECT_EQ(outcome.exitCode, 4);
  EXPECT_NE(outcome.err.find("another user"), std::string::npos) << outcome.err;
  EXPECT_EQ(contentsOf(dir + "theirs.json"), "theirs");
}

// A stop signal during a recording: the trajectory holds whole frames
// only, stderr says so, and the program ends as the signal ends it.
class StopSignal : public testing::TestWithParam<int> {};

// Starts the program with fork and exec itself, because it needs the process id to send the signal
// and the raw wait status to see how the program ended.
TEST_P(StopSignal, EndsTheRunWithWholeFramesAndTheSignalsStatus) {
  const int signal = GetParam();
  const std::string dir =
      testsupport::scratchFolder() + "signal-" + std::to_string(signal) + "/";
  fs::create_directories(dir);
  const std::string xyz = dir + "t.xyz", err = dir + "err";
  const pid_t child = ::fork();
  if (child == 0) {
    // Standard error has to be redirected before execl, which keeps open descriptors across the
    // change of program. The huge step count keeps the run from finishing before the signal
    // arrives.
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::execl(SPRINGSHELL_PROGRAM, SPRINGSHELL_PROGRAM, "--headless", "--steps",
            "1000000000", "--trajectory", xyz.c_str(), nullptr);
    ::_exit(127);
  }
  // Until a few frames are written, however long that takes.
  const std::uintmax_t someFrames = 100000;
  // The existence test comes first because file_size throws for a file that is not there yet.
  while (!fs::exists(xyz) || fs::file_size(xyz) < someFrames)
    ::usleep(1000);
  ::kill(child, signal);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A program that catches the signal and then exits normally fails here, whatever exit code it
  // picks: the signal itself must end it, as a calling shell expects.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), signal);
  // sigabbrev_np gives the name without its prefix, "INT" for SIGINT, so the text looked for is
  // "stopped by SIGINT".
  EXPECT_NE(contentsOf(err).find(std::string("stopped by SIG") +
                                 sigabbrev_np(signal)),
            std::string::npos)
      << contentsOf(err);
  // Read after waitpid, when the program can write no more, so a cut-off frame would be a real one
  // and not a write still under way.
  testsupport::expectWholeStartUpFrames(contentsOf(xyz));
}

// The tests are named by the short signal names INT, TERM and HUP.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto &test) {
                           return std::string(sigabbrev_np(test.param));
                         });

} // namespace
