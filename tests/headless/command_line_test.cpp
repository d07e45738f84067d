// What the command line turns into, and the options it refuses.
#include "cli/command_line.h"
#include "files/message_text.h"
#include "simulation/parameters.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Puts the program's name in front, as in argv, so that the first real argument is not taken for
// it.
cli::CommandLine parse(const std::vector<std::string> &arguments) {
  QStringList list{QStringLiteral("springshell")};
  for (const std::string &a : arguments)
    list << QString::fromStdString(a);
  return cli::parseCommandLine(list);
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores. The expected text is a piece of the message: a full
// sentence where the wording matters, or just the option's name where it is enough that the
// message points at the right option.
struct BadOptions {
  const char *name;
  std::vector<std::string> arguments;
  const char *expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output
// instead of the bytes of the struct.
void PrintTo(const BadOptions &c, std::ostream *out) { *out << c.name; }

class BadCommandLines : public testing::TestWithParam<BadOptions> {};

// Three things hold for each refused line: the action is badUsage, the message holds the expected
// piece, and it is a single line. The last matters for arguments that quote odd characters, such
// as the escape character in a --set name, which has to come out as the visible text \x1b.
TEST_P(BadCommandLines, AreBadUsageWithOneLineThatSaysWhy) {
  const cli::CommandLine line = parse(GetParam().arguments);
  EXPECT_EQ(line.action, cli::Action::badUsage);
  EXPECT_NE(line.text.find(GetParam().expected), std::string::npos)
      << line.text;
  EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}

// Many cases sit just past a limit. Seed 4294967296 is 2^32, one more than 32 bits hold. Particle
// 1001 is one beyond the table of 1000. Shell 6,0 has T = 6 · 6 + 6 · 0 + 0 · 0 = 36 and 30 · 36 +
// 2 = 1082 particles, more than 1000. Pulls include both end steps, so 1 to 20 and 20 to 30 clash
// at step 20; the message puts them in step order although they were given the other way round.
// Signs, spaces and trailing text are refused, not skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLines,
    testing::Values(
        BadOptions{"UnknownOption", {"--fast"}, "Unknown option 'fast'"},
        BadOptions{"MissingValue", {"--seed"}, "Missing value after '--seed'"},
        BadOptions{
            "SeedNotANumber", {"--seed", "abc"}, "--seed takes a whole number"},
        BadOptions{"SeedNegative", {"--seed", "-1"}, "--seed"},
        BadOptions{"SeedWithSign", {"--seed", "+5"}, "--seed"},
        BadOptions{"SeedWithSpace", {"--seed", " 5"}, "--seed"},
        BadOptions{"SeedBeyond32Bits", {"--seed", "4294967296"}, "--seed"},
        BadOptions{"SeedWithTrailingText", {"--seed", "12x"}, "--seed"},
        BadOptions{"ModeThree",
                   {"--mode", "3"},
                   "--mode takes a whole number from 0 to 2"},
        BadOptions{"ModeFraction", {"--mode", "1.0"}, "--mode"},
        BadOptions{
            "TwoStateFiles", {"a.json", "b.json"}, "one state file at most"},
        BadOptions{"EmptyStateFileName", {""}, "name is empty"},
        BadOptions{
            "HeadlessWithoutSteps", {"--headless"}, "--headless needs --steps"},
        BadOptions{"StepsWithoutHeadless",
                   {"--steps", "5"},
                   "--steps needs --headless"},
        BadOptions{"SaveWithoutHeadless",
                   {"--save", "x.json"},
                   "--save needs --headless"},
        BadOptions{"ScreenshotWithoutHeadless",
                   {"--screenshot", "x.png"},
                   "--screenshot needs --headless"},
        BadOptions{"StepsNegative", {"--headless", "--steps", "-5"}, "--steps"},
        BadOptions{"StepsTooLarge",
                   {"--headless", "--steps", "99999999999999999999"},
                   "--steps"},
        BadOptions{"KickEveryZero",
                   {"--headless", "--steps", "5", "--kick-every", "0"},
                   "--kick-every takes a whole number from 1"},
        BadOptions{"EveryWithoutTrajectory",
                   {"--headless", "--steps", "5", "--every", "2"},
                   "--every needs --trajectory"},
        BadOptions{"EveryZero",
                   {"--headless", "--steps", "5", "--trajectory", "t.xyz",
                    "--every", "0"},
                   "--every"},
        BadOptions{"EmptySaveName",
                   {"--headless", "--steps", "5", "--save", ""},
                   "--save takes a file name"},
        BadOptions{
            "ShellOneNumber", {"--shell", "5"}, "--shell takes a size H,K"},
        BadOptions{"ShellLetters", {"--shell", "a,b"}, "--shell takes a size"},
        BadOptions{"ShellThreeNumbers", {"--shell", "1,2,3"}, "not '1,2,3'"},
        BadOptions{"ShellWithSign", {"--shell", "+1,2"}, "--shell takes"},
        BadOptions{"ShellNegative", {"--shell", "2,-1"}, "--shell takes"},
        BadOptions{"ShellWithSpace", {"--shell", "1, 2"}, "--shell takes"},
        BadOptions{
            "ShellBeyondAnInt", {"--shell", "99999999999,1"}, "--shell takes"},
        BadOptions{"ShellBothZero",
                   {"--shell", "0,0"},
                   "The shell size 0,0 is not valid: h and k must not both "
                   "be 0."},
        BadOptions{"ShellTooLarge",
                   {"--shell", "6,0"},
                   "The shell size 6,0 (T = 36) has 1082 particles: at most "
                   "1000 fit."},
        BadOptions{"ShellAndStateFile",
                   {"--shell", "1,1", "a.json"},
                   "--shell and a state file cannot be given together"},
        BadOptions{"EnergiesWithoutHeadless",
                   {"--energies", "e.csv"},
                   "--energies needs --headless"},
        BadOptions{"EmptyEnergiesName",
                   {"--headless", "--steps", "5", "--energies", ""},
                   "--energies takes a file name"},
        BadOptions{"PaletteWithoutHeadless",
                   {"--palette", "viridis"},
                   "--palette needs --headless"},
        BadOptions{
            "QuietWithoutHeadless", {"--quiet"}, "--quiet needs --headless"},
        BadOptions{"MovieEveryWithoutMovie",
                   {"--headless", "--steps", "5", "--movie-every", "2"},
                   "--movie-every needs --movie FILE"},
        BadOptions{
            "FpsZero",
            {"--headless", "--steps", "5", "--movie", "m.mp4", "--fps", "0"},
            "--fps takes a whole number from 1 to 240"},
        BadOptions{"SizeWithoutHeight",
                   {"--headless", "--steps", "5", "--size", "640"},
                   "--size takes WIDTHxHEIGHT, each from 16 to 4096"},
        BadOptions{"SizeTooSmall",
                   {"--headless", "--steps", "5", "--size", "15x100"},
                   "not '15x100'"},
        BadOptions{"SizeWithSign",
                   {"--headless", "--steps", "5", "--size", "+640x360"},
                   "--size"},
        BadOptions{"SetWithoutEquals",
                   {"--set", "attraction.depth"},
                   "--set takes NAME=VALUE (as attraction.depth=0.3), not "
                   "\"attraction.depth\""},
        BadOptions{"SetUnknownName",
                   {"--set", "spring.colour=1"},
                   "--set: no parameter is called \"spring.colour\" "
                   "(--list-parameters names them)"},
        BadOptions{"SetNameOfControlCharacters",
                   {"--set", "a\x1b[31m=1"},
                   "no parameter is called \"a\\x1b[31m\""},
        BadOptions{"SetNotANumber",
                   {"--set", "attraction.depth=deep"},
                   "--set attraction.depth takes a number, not \"deep\""},
        BadOptions{"SetEmptyValue",
                   {"--set", "attraction.depth="},
                   "--set attraction.depth takes a number, not \"\""},
        BadOptions{"SetNumberWithText",
                   {"--set", "attraction.depth=0.3x"},
                   "takes a number, not \"0.3x\""},
        BadOptions{"SetNumberWithSpace",
                   {"--set", "attraction.depth= 0.3"},
                   "takes a number"},
        BadOptions{"SetOutOfRange",
                   {"--headless", "--steps", "5", "--set", "space.period=5"},
                   "--set space.period = 5 is out of range: it must lie in "
                   "[20, 100000] length"},
        BadOptions{"SetNotANumberAtAll",
                   {"--set", "shell.mass=nan"},
                   "--set shell.mass = nan is out of range"},
        BadOptions{"SetInfinite",
                   {"--set", "shell.kick_strength=inf"},
                   "--set shell.kick_strength = inf is out of range"},
        BadOptions{"ParametersFileMissing",
                   {"--parameters", "/no/such/parameters.json"},
                   "--parameters: /no/such/parameters.json: cannot open it"},
        BadOptions{"ParametersFileNameEmpty",
                   {"--parameters", ""},
                   "--parameters takes a file name"},
        BadOptions{
            "PinWithoutHeadless", {"--pin", "3"}, "--pin needs --headless"},
        BadOptions{"PullLogWithoutHeadless",
                   {"--pull-log", "p.csv"},
                   "--pull-log needs --headless"},
        BadOptions{"PinZero",
                   {"--headless", "--steps", "5", "--pin", "3,0"},
                   "--pin takes particle numbers I,J,... (as 3,17,40), each "
                   "from 1 to 1000, not \"3,0\""},
        BadOptions{"PinTrailingComma",
                   {"--headless", "--steps", "5", "--pin", "3,"},
                   "not \"3,\""},
        BadOptions{"PinEmpty",
                   {"--headless", "--steps", "5", "--pin", ""},
                   "--pin takes"},
        BadOptions{"PinWithSign",
                   {"--headless", "--steps", "5", "--pin", "+3"},
                   "--pin takes"},
        BadOptions{"PinBeyondTheTable",
                   {"--headless", "--steps", "5", "--pin", "1001"},
                   "--pin takes"},
        BadOptions{"PullWithoutSteps",
                   {"--headless", "--steps", "5", "--pull", "7:0,0,1"},
                   "--pull takes I:X,Y,Z:FROM:TO (as 7:0,0,150:1:400"},
        BadOptions{"PullOfTwoCoordinates",
                   {"--headless", "--steps", "5", "--pull", "7:0,1:1:4"},
                   "not \"7:0,1:1:4\""},
        BadOptions{"PullTowardInfinity",
                   {"--headless", "--steps", "5", "--pull", "7:0,inf,1:1:4"},
                   "--pull takes"},
        BadOptions{"PullTowardNotANumber",
                   {"--headless", "--steps", "5", "--pull", "7:nan,0,1:1:4"},
                   "--pull takes"},
        BadOptions{"PullOfParticleZero",
                   {"--headless", "--steps", "5", "--pull", "0:0,0,1:1:4"},
                   "step 400), I from 1 to 1000, not \"0:0,0,1:1:4\""},
        BadOptions{"PullWithTrailingText",
                   {"--headless", "--steps", "5", "--pull", "7:0,0,1:1:4x"},
                   "--pull takes"},
        BadOptions{"PullEndingBeforeItBegins",
                   {"--headless", "--steps", "5", "--pull", "7:0,0,1:4:2"},
                   "--pull of particle 7: steps 4 to 2 is no span of steps"},
        BadOptions{"PullFromStepZero",
                   {"--headless", "--steps", "5", "--pull", "7:0,0,1:0:2"},
                   "steps 0 to 2 is no span of steps"},
        BadOptions{"PullAfterTheLastStep",
                   {"--headless", "--steps", "5", "--pull", "7:0,0,1:6:8"},
                   "--pull of particle 7 begins at step 6, after the last "
                   "step 5"},
        BadOptions{"OverlappingPulls",
                   {"--headless", "--steps", "50", "--pull", "7:0,0,1:20:30",
                    "--pull", "8:0,0,1:1:20"},
                   "--pull: the pulls of steps 1 to 20 and steps 20 to 30 "
                   "overlap; one pull at a time"},
        BadOptions{"EmptyPullLogName",
                   {"--headless", "--steps", "5", "--pull-log", ""},
                   "--pull-log takes a file name"},
        BadOptions{"UnknownPalette",
                   {"--headless", "--steps", "5", "--palette", "Viridis"},
                   "--palette takes default, viridis or cividis, not "
                   "'Viridis'"}),
    [](const auto &test) { return std::string(test.param.name); });

// Repeated options add up: the two --pin lists join into one in the order given, and each --pull
// adds an entry. The spans 1 to 400 and 500 to 900 do not touch and the second ends on the run's
// last step, so neither the overlap check nor the last-step check refuses them.
TEST(CommandLine, PinsAndPullsAreReadInTheirOrder) {
  const cli::CommandLine line =
      parse({"--headless", "--steps", "900", "--pin", "3,17", "--pin", "40",
             "--pull", "7:-1.5,0,2e2:1:400", "--pull", "9:1,2,3:500:900",
             "--pull-log", "pull.csv"});
  // An assertion, not an expectation: after a refusal the fields below would mean nothing, and the
  // message printed here says why the line was refused.
  ASSERT_EQ(line.action, cli::Action::headless) << line.text;
  EXPECT_EQ(line.headless.pins, (std::vector<std::int32_t>{3, 17, 40}));
  // The count must be right before the two entries are indexed.
  ASSERT_EQ(line.headless.pulls.size(), 2u);
  const run::ScriptedPull &first = line.headless.pulls[0];
  EXPECT_EQ(first.particle, 7);
  // Coordinates may be negative, fractional or in exponent form: 2e2 is read as 200. The three
  // values are exact in a float, so plain equality will do.
  EXPECT_EQ(first.target, (Vektor::Vector3{-1.5f, 0, 200}));
  EXPECT_EQ(first.from, 1);
  EXPECT_EQ(first.to, 400);
  EXPECT_EQ(line.headless.pulls[1].particle, 9);
  EXPECT_EQ(line.headless.pulls[1].from, 500);
  EXPECT_EQ(line.headless.pullLogFile, "pull.csv");
}

// Seed and mode stay unset instead of taking a default value, so the code that starts the run can
// tell "not given" from a given 0. An empty state file name stands for no file.
TEST(CommandLine, NothingGivenOpensTheWindowOnTheStartUpAssembly) {
  const cli::CommandLine line = parse({});
  EXPECT_EQ(line.action, cli::Action::window);
  EXPECT_EQ(line.start.stateFile, "");
  EXPECT_FALSE(line.start.seed);
  EXPECT_FALSE(line.start.mode);
}

// 4294967295 is 2^32 - 1, the largest seed that is accepted; one more is among the refused cases.
// The state file may come before the options.
TEST(CommandLine, WindowTakesAStateFileSeedAndMode) {
  const cli::CommandLine line =
      parse({"run.json", "--seed", "4294967295", "--mode", "2"});
  EXPECT_EQ(line.action, cli::Action::window);
  EXPECT_EQ(line.start.stateFile, "run.json");
  EXPECT_EQ(line.start.seed, 4294967295u);
  // The number given to --mode becomes the enumerator: 2, the highest one allowed, is allPairs.
  EXPECT_EQ(line.start.mode, physik::AttractionMode::allPairs);
}

// Both ways of starting take the size, as "--shell 5,1" and as "--shell=0,3". For 5,1, T = 25 + 5
// + 1 = 31, which gives 30 · 31 + 2 = 932 particles and so fits in 1000. A single zero is allowed;
// only 0,0 is refused.
TEST(CommandLine, WindowAndHeadlessRunTakeAShellSize) {
  const cli::CommandLine window = parse({"--shell", "5,1", "--mode", "1"});
  ASSERT_EQ(window.action, cli::Action::window) << window.text;
  EXPECT_EQ(window.start.shell, (physik::ShellSize{5, 1}));
  EXPECT_EQ(window.start.stateFile, "");
  const cli::CommandLine headless =
      parse({"--headless", "--steps", "10", "--shell=0,3"});
  ASSERT_EQ(headless.action, cli::Action::headless) << headless.text;
  EXPECT_EQ(headless.headless.start.shell, (physik::ShellSize{0, 3}));
  // Without the option the size stays unset, so the start-up assembly is not mistaken for a shell
  // that was asked for.
  EXPECT_FALSE(parse({}).start.shell);
}

// Options that need one another are given together here: --every is refused without --trajectory,
// and the file options without --headless. The state file stands last, after an option written
// with an equals sign, to show that it is still taken as the file and not as a value.
TEST(CommandLine, HeadlessRunTakesEveryOption) {
  const cli::CommandLine line =
      parse({"--headless", "--steps",    "1000",     "--kick-every",
             "7",          "--save",     "out.json", "--trajectory",
             "t.xyz",      "--every",    "10",       "--screenshot",
             "s.png",      "--energies", "e.csv",    "--palette",
             "cividis",    "--quiet",    "--seed=3", "in.json"});
  ASSERT_EQ(line.action, cli::Action::headless) << line.text;
  EXPECT_EQ(line.headless.plan.steps, 1000);
  EXPECT_EQ(line.headless.plan.kickEvery, 7);
  EXPECT_EQ(line.headless.saveFile, "out.json");
  EXPECT_EQ(line.headless.trajectoryFile, "t.xyz");
  EXPECT_EQ(line.headless.trajectoryEvery, 10);
  EXPECT_EQ(line.headless.energiesFile, "e.csv");
  EXPECT_EQ(line.headless.screenshotFile, "s.png");
  EXPECT_EQ(line.headless.start.stateFile, "in.json");
  EXPECT_EQ(line.headless.start.seed, 3u);
  // The palette lies on the command line itself, not in the headless part with the file names.
  EXPECT_EQ(line.colourScheme, ogl::ColourScheme::cividis);
  EXPECT_TRUE(line.headless.quiet);
}

// The size is odd in both directions on purpose: parsing keeps 641 and 361 as given and rounds
// nothing. Each number lies in its range, 16 to 4096 for the sides and 1 to 240 for the frame
// rate.
TEST(CommandLine, MovieTakesItsIntervalRateAndSize) {
  const cli::CommandLine line =
      parse({"--headless", "--steps", "300", "--movie", "m.mp4",
             "--movie-every", "10", "--fps", "25", "--size", "641x361"});
  ASSERT_EQ(line.action, cli::Action::headless) << line.text;
  EXPECT_EQ(line.headless.movieFile, "m.mp4");
  EXPECT_EQ(line.headless.movieEvery, 10);
  EXPECT_EQ(line.headless.movieFramesPerSecond, 25);
  // Like the palette, the picture's size belongs to the command line as a whole, not to the
  // headless options.
  EXPECT_EQ(line.pictureWidth, 641);
  EXPECT_EQ(line.pictureHeight, 361);
}

// Zero steps is a valid run: --headless needs --steps to be given, not to be positive.
TEST(CommandLine, TrajectoryFramesComeEveryStepUnlessToldOtherwise) {
  const cli::CommandLine line =
      parse({"--headless", "--steps", "0", "--trajectory", "t.xyz"});
  ASSERT_EQ(line.action, cli::Action::headless) << line.text;
  EXPECT_EQ(line.headless.trajectoryEvery, 1);
  // Zero here means that no kicks were asked for. It cannot be confused with a given value,
  // because --kick-every 0 is refused.
  EXPECT_EQ(line.headless.plan.kickEvery, 0);
}

// The list below is kept by hand, so a new option is checked only once it is added there. The two
// leading hyphens keep the names apart: "--every" is not found inside "--movie-every", nor
// "--parameters" inside "--list-parameters".
TEST(CommandLine, HelpListsEveryOptionUnderTheProgramsName) {
  const cli::CommandLine line = parse({"--help"});
  EXPECT_EQ(line.action, cli::Action::help);
  EXPECT_NE(line.text.find("Usage: springshell"), std::string::npos)
      << line.text;
  for (const char *option :
       {"--shell", "--seed", "--mode", "--headless", "--steps", "--kick-every",
        "--save", "--trajectory", "--every", "--screenshot", "--version",
        "--set", "--parameters", "--list-parameters"})
    EXPECT_NE(line.text.find(option), std::string::npos) << option;
}

// Writes the text to the scratch folder and returns the full path. The name must differ between
// tests that may run at the same time, since a file of the same name is overwritten.
std::string writtenFile(const std::string &name, const std::string &text) {
  const std::string file = testsupport::scratchFolder() + name;
  // The stream is a temporary that dies at the end of this statement. That flushes and closes the
  // file, so the text is on disk before the parser opens it.
  std::ofstream(file) << text;
  return file;
}

// One refused parameters file. The name serves twice, in the test's name and in the file's name,
// so each case writes a file of its own.
struct BadParametersFile {
  const char *name;
  std::string text;
  const char *expected;
};

void PrintTo(const BadParametersFile &c, std::ostream *out) { *out << c.name; }

class BadParametersFiles : public testing::TestWithParam<BadParametersFile> {};

// The message must begin with the option and the path, then give the fault, all on one clean line
// even where the file's own text holds control characters.
TEST_P(BadParametersFiles, AreBadUsageNamingTheFileAndTheFault) {
  const std::string file =
      writtenFile(std::string("parameters_bad_") + GetParam().name + ".json",
                  GetParam().text);
  const cli::CommandLine line = parse({"--parameters", file});
  EXPECT_EQ(line.action, cli::Action::badUsage);
  // rfind from position 0 can match only at the very start, so this is a test for a prefix; a
  // match further on would give npos.
  EXPECT_EQ(line.text.rfind("--parameters: " + file + ": ", 0), 0u)
      << line.text;
  EXPECT_NE(line.text.find(GetParam().expected), std::string::npos)
      << line.text;
  EXPECT_TRUE(files::isOneCleanLine(line.text)) << line.text;
  // A refused file leaves no values behind, not even the good ones read before the fault, such as
  // the first attraction.depth in the GivenTwice case.
  EXPECT_TRUE(line.start.parameters.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadParametersFiles,
    testing::Values(
        BadParametersFile{"Empty", "", "not valid JSON"},
        BadParametersFile{"NotJson", "attraction.depth = 0.3",
                          "not valid JSON"},
        BadParametersFile{"Truncated", "{\"attraction.depth\": 0.3",
                          "not valid JSON"},
        BadParametersFile{"TrailingComma", "{\"attraction.depth\": 0.3,}",
                          "column 26: syntax error while parsing object key "
                          "- unexpected \"}\"; expected string literal"},
        BadParametersFile{"Array", "[0.3]",
                          "expected an object of \"name\": value pairs"},
        BadParametersFile{"UnknownName", "{\"spring.colour\": 1}",
                          "no parameter is called \"spring.colour\""},
        BadParametersFile{"NameOfControlCharacters", "{\"a\\u001b[31m\": 1}",
                          "no parameter is called \"a\\x1b[31m\""},
        BadParametersFile{"ValueAsText", "{\"attraction.depth\": \"0.3\"}",
                          "attraction.depth: expected a number, found string"},
        BadParametersFile{"ValueAsObject", "{\"attraction.depth\": {}}",
                          "attraction.depth: expected a number, found object"},
        BadParametersFile{"GivenTwice",
                          "{\"attraction.depth\": 0.3, "
                          "\"attraction.depth\": 0.4}",
                          "attraction.depth is given twice"},
        BadParametersFile{"OutOfRange", "{\"space.period\": 1e400}",
                          "not valid JSON"},
        BadParametersFile{"BelowItsRange", "{\"shell.mass\": 0}",
                          "shell.mass = 0 is out of range: it must lie in "
                          "[0.01, 10000] mass"}),
    [](const auto &test) { return std::string(test.param.name); });

// A parameters file first, then every --set in order, for the window and
// the headless run alike; the set is checked whole at the start.
TEST(CommandLine, ParametersComeFromTheFileThenEachSet) {
  // The file and the options both give space.period, 800 here and 612.5 below, so the test can
  // tell which of them wins.
  const std::string file =
      writtenFile("parameters_good.json",
                  "{\"attraction.depth\": 0.3, \"space.period\": 800}\n");
  // The same arguments are parsed twice, once for each kind of run; only the action may differ.
  for (const bool headless : {false, true}) {
    std::vector<std::string> arguments = {
        "--parameters",       file,    "--set",
        "space.period=612.5", "--set", "repulsion.onset=9.5"};
    if (headless)
      arguments.insert(arguments.end(), {"--headless", "--steps", "3"});
    const cli::CommandLine line = parse(arguments);
    ASSERT_EQ(line.action,
              headless ? cli::Action::headless : cli::Action::window)
        << line.text;
    // The values are read from the headless part in both rounds, so its start settings must be
    // filled in for a window run as well.
    const auto &values = line.headless.start.parameters;
    // Four entries, two from the file and two from --set: the parser keeps the second space.period
    // as an entry of its own and does not merge it with the first.
    ASSERT_EQ(values.size(), 4u);
    const std::pair<const char *, double> expected[] = {
        {"attraction.depth", 0.3},
        {"space.period", 800},
        {"space.period", 612.5},
        {"repulsion.onset", 9.5}};
    for (std::size_t k = 0; k < values.size(); ++k) {
      EXPECT_EQ(values[k].parameter->name, expected[k].first);
      // Exact equality of doubles is right here: the text 0.3 and the literal 0.3 both give the
      // double nearest to 0.3.
      EXPECT_EQ(values[k].value, expected[k].second);
    }
    // The laws start from the standard ones and take the values in list order, so the later one
    // stands: the wrap period is first 800, then 612.5. An empty result from applyParameters means
    // that the set was accepted.
    physik::ForceLaws laws = physik::standardLaws;
    ASSERT_FALSE(physik::applyParameters(laws, values).has_value());
    EXPECT_EQ(laws.wrapPeriod, 612.5f);
  }
}

// The parts one after another (appended, which GCC 12's -Wrestrict does
// not misread as it does a literal's prepending).
std::string joined(std::initializer_list<std::string_view> parts) {
  // The views need to live only until the call returns, because each part is copied into the text.
  // That makes it fine to pass temporaries.
  std::string text;
  for (const std::string_view part : parts)
    text += part;
  return text;
}

// Goes through the program's own table of parameters, so a new parameter is covered here without a
// change to the test.
TEST(CommandLine, ListParametersNamesEveryParameterWithUnitDefaultAndRange) {
  const cli::CommandLine line = parse({"--list-parameters"});
  EXPECT_EQ(line.action, cli::Action::listParameters);
  for (const physik::Parameter &p : physik::parameters()) {
    // The newline before the name and the space after it make the match a whole name at the start
    // of a row, so one name cannot be found inside another or in running text.
    const std::size_t at = line.text.find(joined({"\n", p.name, " "}));
    // This has to stop the test: npos + 1 wraps round to 0, and the next line would then cut out
    // the first row of the text instead.
    ASSERT_NE(at, std::string::npos) << p.name;
    // The row without its newlines. With the name's newline at 10 and the next one at 50, it
    // starts at 11 and is 50 - 10 - 1 = 39 characters long, so it ends at 49. If no newline
    // followed, the length would be huge and substr would stop at the end of the text.
    const std::string row =
        line.text.substr(at + 1, line.text.find('\n', at + 1) - at - 1);
    // The limits go through valueText, so the test expects the same short form of a number as the
    // program writes, not one of its own.
    const std::string lowest = physik::valueText(p.minimum);
    const std::string highest = physik::valueText(p.maximum);
    const std::string standard = p.text(physik::standardLaws);
    // Spaces on both sides make the unit and the default match as whole cells: a default of 1 is
    // not found in 10. The brackets do the same for the range, as in [0.01, 10000].
    for (const std::string &cell :
         {joined({" ", p.unit, " "}), joined({" ", standard, " "}),
          joined({"[", lowest, ", ", highest, "]"})})
      EXPECT_NE(row.find(cell), std::string::npos) << row;
  }
}

// The long and the short option must give the same answer.
TEST(CommandLine, VersionIsTheProjectsVersion) {
  for (const char *option : {"--version", "-v"}) {
    const cli::CommandLine line = parse({option});
    EXPECT_EQ(line.action, cli::Action::version);
    // The whole text is compared, with the newline at its end, so nothing else may be printed.
    // SPRINGSHELL_VERSION comes from the build and must be a string literal for this to compile.
    EXPECT_EQ(line.text,
              std::string("springshell ") + SPRINGSHELL_VERSION + "\n");
  }
}

} // namespace
