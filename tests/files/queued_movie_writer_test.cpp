// The movie's writer thread and its bounded queue, with stand-ins for the
// encoder: one that waits for a gate before it reads anything, and one that
// keeps the raw frames it is handed.
#include "files/queued_movie_writer.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A stand-in for ffmpeg: its last argument is "file:" and the movie's name.
std::string encoder(const std::string &name, const std::string &body) {
  const std::string path = testsupport::scratchFolder() + name;
  std::ofstream(path)
      << "#!/bin/sh\nfor last; do :; done\nmovie=\"${last#file:}\"\n"
      << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

std::vector<std::uint8_t> frameOf(std::int32_t width, std::int32_t height,
                                  std::uint8_t value) {
  return std::vector<std::uint8_t>(std::size_t(width * height * 3), value);
}

// Frames larger than a socket's buffer, so that the encoder's silence holds
// the writer thread on its first frame.
constexpr files::MovieFormat large{640, 480, 30};

TEST(QueuedMovieWriter, AFullQueueDropsTheFrameAndNeverWaits) {
  const std::string gated = encoder(
      "gated_encoder",
      "while [ ! -e \"$movie.go\" ]; do sleep 0.01; done\ncat >/dev/null");
  const std::string movie = testsupport::scratchFolder() + "gated.mp4";
  files::QueuedMovieWriter writer;
  ASSERT_EQ(writer.start(movie, large, 3, gated), "");
  const std::vector<std::uint8_t> frame = frameOf(640, 480, 7);
  // Three buffers: the thread holds the first while the encoder reads
  // nothing, the other two wait; the fourth frame finds none free.
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(writer.push(frame, 640, 480)) << k;
  EXPECT_FALSE(writer.push(frame, 640, 480));
  EXPECT_EQ(writer.framesQueued(), 3);
  EXPECT_EQ(writer.framesDropped(), 1);

  std::ofstream(movie + ".go") << "";
  writer.finish();
  EXPECT_EQ(writer.wait(), "");
  EXPECT_TRUE(writer.ended());
  EXPECT_EQ(writer.framesWritten(), 3);
  EXPECT_FALSE(writer.push(frame, 640, 480)) << "after the end";
}

// A frame of another size (the view was resized) is placed at the top-left
// corner of the movie's: cut where it is larger, black where it is smaller.
TEST(QueuedMovieWriter, FramesOfAnotherSizeAreFittedToTheMoviesSize) {
  const std::string keeping = encoder("keeping_encoder", "cat >\"$movie\"");
  const std::string movie = testsupport::scratchFolder() + "kept.raw";
  files::QueuedMovieWriter writer;
  ASSERT_EQ(writer.start(movie, {3, 2, 30}, 4, keeping), "");
  EXPECT_TRUE(writer.push(frameOf(3, 2, 1), 3, 2));
  EXPECT_TRUE(writer.push(frameOf(2, 1, 2), 2, 1));
  std::vector<std::uint8_t> larger = frameOf(4, 3, 3);
  larger[3 * 3] = 9; // (3, 0): cut off
  EXPECT_TRUE(writer.push(larger, 4, 3));
  writer.finish();
  ASSERT_EQ(writer.wait(), "");

  const std::string kept = testsupport::contentsOf(movie);
  const auto pixel = [&](int frame, int x, int y) {
    return int(std::uint8_t(kept[std::size_t(frame * 18 + (y * 3 + x) * 3)]));
  };
  ASSERT_EQ(kept.size(), 3u * 18);
  EXPECT_EQ(pixel(0, 2, 1), 1);
  EXPECT_EQ(pixel(1, 1, 0), 2);
  EXPECT_EQ(pixel(1, 2, 0), 0);
  EXPECT_EQ(pixel(1, 0, 1), 0);
  EXPECT_EQ(pixel(2, 2, 0), 3);
  EXPECT_EQ(pixel(2, 2, 1), 3);
}

TEST(QueuedMovieWriter, AMissingEncoderIsToldAtTheStart) {
  files::QueuedMovieWriter writer;
  const std::string error =
      writer.start(testsupport::scratchFolder() + "none.mp4", large, 3,
                   "springshell-no-such-encoder");
  EXPECT_NE(error.find("the springshell-no-such-encoder command was not found"),
            std::string::npos)
      << error;
  EXPECT_FALSE(writer.started());
  EXPECT_FALSE(writer.push(frameOf(640, 480, 0), 640, 480));
}

} // namespace
