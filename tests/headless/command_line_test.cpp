// What the command line turns into, and the options it refuses.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

cli::CommandLine parse(const std::vector<std::string> &arguments) {
  QStringList list{QStringLiteral("springshell")};
  for (const std::string &a : arguments)
    list << QString::fromStdString(a);
  return cli::parseCommandLine(list);
}

struct BadOptions {
  const char *name;
  std::vector<std::string> arguments;
  const char *expected;
};

class BadCommandLines : public testing::TestWithParam<BadOptions> {};

TEST_P(BadCommandLines, AreBadUsageWithOneLineThatSaysWhy) {
  const cli::CommandLine line = parse(GetParam().arguments);
  EXPECT_EQ(line.action, cli::Action::badUsage);
  EXPECT_NE(line.text.find(GetParam().expected), std::string::npos)
      << line.text;
  EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}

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
        BadOptions{"UnknownPalette",
                   {"--headless", "--steps", "5", "--palette", "Viridis"},
                   "--palette takes default, viridis or cividis, not "
                   "'Viridis'"}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(CommandLine, NothingGivenOpensTheWindowOnTheStartUpAssembly) {
  const cli::CommandLine line = parse({});
  EXPECT_EQ(line.action, cli::Action::window);
  EXPECT_EQ(line.start.stateFile, "");
  EXPECT_FALSE(line.start.seed);
  EXPECT_FALSE(line.start.mode);
}

TEST(CommandLine, WindowTakesAStateFileSeedAndMode) {
  const cli::CommandLine line =
      parse({"run.json", "--seed", "4294967295", "--mode", "2"});
  EXPECT_EQ(line.action, cli::Action::window);
  EXPECT_EQ(line.start.stateFile, "run.json");
  EXPECT_EQ(line.start.seed, 4294967295u);
  EXPECT_EQ(line.start.mode, physik::AttractionMode::allPairs);
}

TEST(CommandLine, WindowAndHeadlessRunTakeAShellSize) {
  const cli::CommandLine window = parse({"--shell", "5,1", "--mode", "1"});
  ASSERT_EQ(window.action, cli::Action::window) << window.text;
  EXPECT_EQ(window.start.shell, (physik::ShellSize{5, 1}));
  EXPECT_EQ(window.start.stateFile, "");
  const cli::CommandLine headless =
      parse({"--headless", "--steps", "10", "--shell=0,3"});
  ASSERT_EQ(headless.action, cli::Action::headless) << headless.text;
  EXPECT_EQ(headless.headless.start.shell, (physik::ShellSize{0, 3}));
  EXPECT_FALSE(parse({}).start.shell);
}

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
  EXPECT_EQ(line.colourScheme, ogl::ColourScheme::cividis);
  EXPECT_TRUE(line.headless.quiet);
}

TEST(CommandLine, MovieTakesItsIntervalRateAndSize) {
  const cli::CommandLine line =
      parse({"--headless", "--steps", "300", "--movie", "m.mp4",
             "--movie-every", "10", "--fps", "25", "--size", "641x361"});
  ASSERT_EQ(line.action, cli::Action::headless) << line.text;
  EXPECT_EQ(line.headless.movieFile, "m.mp4");
  EXPECT_EQ(line.headless.movieEvery, 10);
  EXPECT_EQ(line.headless.movieFramesPerSecond, 25);
  EXPECT_EQ(line.pictureWidth, 641);
  EXPECT_EQ(line.pictureHeight, 361);
}

TEST(CommandLine, TrajectoryFramesComeEveryStepUnlessToldOtherwise) {
  const cli::CommandLine line =
      parse({"--headless", "--steps", "0", "--trajectory", "t.xyz"});
  ASSERT_EQ(line.action, cli::Action::headless) << line.text;
  EXPECT_EQ(line.headless.trajectoryEvery, 1);
  EXPECT_EQ(line.headless.plan.kickEvery, 0);
}

TEST(CommandLine, HelpListsEveryOptionUnderTheProgramsName) {
  const cli::CommandLine line = parse({"--help"});
  EXPECT_EQ(line.action, cli::Action::help);
  EXPECT_NE(line.text.find("Usage: springshell"), std::string::npos)
      << line.text;
  for (const char *option :
       {"--shell", "--seed", "--mode", "--headless", "--steps", "--kick-every",
        "--save", "--trajectory", "--every", "--screenshot", "--version"})
    EXPECT_NE(line.text.find(option), std::string::npos) << option;
}

TEST(CommandLine, VersionIsTheProjectsVersion) {
  for (const char *option : {"--version", "-v"}) {
    const cli::CommandLine line = parse({option});
    EXPECT_EQ(line.action, cli::Action::version);
    EXPECT_EQ(line.text,
              std::string("springshell ") + SPRINGSHELL_VERSION + "\n");
  }
}

} // namespace
