// A movie written on a thread of its own, so that whoever hands in the
// frames (the window's tick) never waits for the encoder: a frame is copied
// into a queue of at most `capacity` frames and the thread writes them in
// order. A frame that finds the queue full is dropped and counted, so that
// a slow encoder neither holds the caller up nor lets memory grow; the
// frames' buffers are made as the queue first grows and reused after.
#pragma once

#include "files/movie_writer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace files {

class QueuedMovieWriter {
public:
  // The queue holds as many frames as fit in this many bytes, within
  // these counts.
  static constexpr std::size_t queueBytes = 256u << 20;
  static constexpr std::size_t fewestQueued = 4;
  static constexpr std::size_t mostQueued = 240;
  static std::size_t capacityFor(const MovieFormat &format);

  QueuedMovieWriter() = default;
  QueuedMovieWriter(const QueuedMovieWriter &) = delete;
  QueuedMovieWriter &operator=(const QueuedMovieWriter &) = delete;
  // Finishes and waits for the thread.
  ~QueuedMovieWriter();

  // Starts the encoder here, so that a failure is told at once, then the
  // thread. Returns an empty string or what went wrong.
  std::string start(const std::string &path, const MovieFormat &format,
                    std::size_t capacity,
                    const std::string &program = "ffmpeg");
  // Queues a frame of width × height RGB pixels, rows from the top, placed
  // at the movie's top-left corner: a larger one is cut, a smaller one
  // filled with black. False when it was dropped (the queue was full, or
  // the movie has ended).
  bool push(std::span<const std::uint8_t> rgb, std::int32_t width,
            std::int32_t height);
  // No more frames: the thread writes what is queued and closes the file.
  // Does not wait.
  void finish();
  // Whether the thread has ended (after finish() or a failure of the
  // encoder); wait() then returns at once.
  bool ended() const;
  // Waits for the thread to end; returns an empty string or what went
  // wrong.
  std::string wait();

  bool started() const { return thread_.joinable(); }
  std::int64_t framesQueued() const;
  std::int64_t framesDropped() const;
  std::int64_t framesWritten() const;
  const std::string &path() const { return path_; }

private:
  void writeFrames();

  MovieWriter writer_;
  std::string path_;
  std::size_t capacity_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Buffers of one frame each, waiting to be written or free for use.
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::deque<std::size_t> waiting_;
  std::vector<std::size_t> free_;
  std::size_t made_ = 0;
  bool finishing_ = false;
  bool ended_ = false;
  std::int64_t queued_ = 0;
  std::int64_t dropped_ = 0;
  std::int64_t written_ = 0;
  std::string error_;
  std::thread thread_;
};

} // namespace files
