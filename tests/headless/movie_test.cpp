// Movies of headless runs, made by the ffmpeg command: what ffprobe finds
// in them, their frames against the screenshots of the same steps, and a
// missing encoder.
#include "tests/support/movie_probe.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

const std::string program = SPRINGSHELL_PROGRAM;

// The exit code; stderr goes to `err`.
int runProgram(const std::string &arguments, const std::string &err,
               const std::string &environment = "") {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " +
                              environment + " " + program + " " + arguments +
                              " >/dev/null 2>" + err + " </dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct SizeCase {
  const char *name;
  const char *size;
  std::int32_t width;
  std::int32_t height;
};

void PrintTo(const SizeCase &c, std::ostream *out) { *out << c.name; }

class HeadlessMovie : public testing::TestWithParam<SizeCase> {};

// 300 steps with a frame every 10: the start and 30 more. An odd side is
// padded by one black column or row.
TEST_P(HeadlessMovie, HasAFrameAtTheStartAndEveryKthStepOfTheSizeAsked) {
  const std::string dir = testsupport::scratchFolder();
  const std::string movie = dir + GetParam().name + ".mp4";
  ASSERT_EQ(runProgram("--headless --steps 300 --kick-every 50 --movie " +
                           movie + " --movie-every 10 --fps 25 --size " +
                           GetParam().size,
                       dir + "movie.err"),
            0)
      << testsupport::contentsOf(dir + "movie.err");
  const testsupport::MovieFacts facts = testsupport::probeMovie(movie);
  EXPECT_EQ(facts.codec, "h264");
  EXPECT_EQ(facts.pixelFormat, "yuv420p");
  EXPECT_EQ(facts.frames, 31);
  EXPECT_EQ(facts.width, GetParam().width);
  EXPECT_EQ(facts.height, GetParam().height);

  // Frame 15 shows step 150, as the screenshot of a run of 150 steps does.
  const std::string png = dir + GetParam().name + "_150.png";
  ASSERT_EQ(runProgram("--headless --steps 150 --kick-every 50 --screenshot " +
                           png + " --size " + GetParam().size,
                       dir + "shot.err"),
            0);
  EXPECT_GE(testsupport::framePsnr(movie, 15, png), 40);
  // The neighbouring frames show other steps.
  EXPECT_LT(testsupport::framePsnr(movie, 16, png),
            testsupport::framePsnr(movie, 15, png));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeadlessMovie,
                         testing::Values(SizeCase{"Even", "640x360", 640, 360},
                                         SizeCase{"Odd", "641x361", 642, 362}),
                         [](const auto &test) {
                           return std::string(test.param.name);
                         });

TEST(HeadlessMovieFailures, AMissingEncoderIsToldAndWritesNothing) {
  const std::string dir = testsupport::scratchFolder();
  const std::string movie = dir + "no_encoder.mp4";
  EXPECT_EQ(runProgram("--headless --steps 5 --movie " + movie,
                       dir + "no_encoder.err", "PATH=/nonexistent"),
            4);
  const std::string err = testsupport::contentsOf(dir + "no_encoder.err");
  EXPECT_EQ(err, "springshell: " + movie +
                     ": cannot make a movie: the ffmpeg command was not found "
                     "(install ffmpeg)\n");
  EXPECT_FALSE(std::filesystem::exists(movie));
}

TEST(HeadlessMovieFailures, AnUnwritableFileIsToldWithTheEncodersWords) {
  const std::string dir = testsupport::scratchFolder();
  EXPECT_EQ(runProgram("--headless --steps 5 --movie /no/such/folder/m.mp4",
                       dir + "unwritable.err"),
            4);
  const std::string err = testsupport::contentsOf(dir + "unwritable.err");
  EXPECT_EQ(
      err.rfind("springshell: /no/such/folder/m.mp4: the encoder failed", 0),
      0u)
      << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

} // namespace
