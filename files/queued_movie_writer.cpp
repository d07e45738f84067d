/*
 * Hands frames from the caller to a writer thread through a fixed set of buffers, passed around as
 * slot numbers. push takes a slot from free_ or a fresh one, fills it and puts it in waiting_;
 * writeFrames takes it from there, sends it to the encoder and returns it to free_. mutex_ guards
 * the slot lists, flags, counters and error_, but is released while a frame is copied or written.
 * The order of calls is start, push, finish, wait.
 */
#include "files/queued_movie_writer.h"

#include <algorithm>
#include <cstring>

namespace files {

std::size_t QueuedMovieWriter::capacityFor(const MovieFormat &format) {
  // At least 1, so an empty format does not divide by zero. A 1920 × 1080 frame has 6,220,800
  // bytes, which gives 43 frames; 640 × 480 would give 291 and is held to 240.
  const std::size_t frame = std::max<std::size_t>(
      1, std::size_t(format.width) * std::size_t(format.height) * 3);
  return std::clamp(queueBytes / frame, fewestQueued, mostQueued);
}

QueuedMovieWriter::~QueuedMovieWriter() {
  finish();
  wait();
}

std::string QueuedMovieWriter::start(const std::string &path,
                                     const MovieFormat &format,
                                     std::size_t capacity,
                                     const std::string &program) {
  if (started())
    return path + ": a movie is already being written";
  path_ = path;
  if (std::string error = writer_.open(path, format, program); !error.empty())
    return error;
  capacity_ = std::max<std::size_t>(1, capacity);
  // The slots stay put for the thread to read; each gets its frame's
  // memory the first time it is used.
  buffers_.resize(capacity_);
  free_.reserve(capacity_);
  thread_ = std::thread([this] { writeFrames(); });
  return {};
}

bool QueuedMovieWriter::push(std::span<const std::uint8_t> rgb,
                             std::int32_t width, std::int32_t height) {
  std::size_t slot = 0;
  {
    const std::lock_guard lock(mutex_);
    if (finishing_ || ended_ || !started())
      return false;
    // Used slots go first, so a new buffer is made only when none is free.
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else if (made_ < capacity_) {
      slot = made_++;
    } else {
      ++dropped_;
      return false;
    }
  }
  // The buffer is this side's until it is queued.
  std::vector<std::uint8_t> &frame = buffers_[slot];
  // The format is read without the lock because it is set only in open, before the thread starts.
  frame.resize(writer_.frameBytes());
  const MovieFormat &movie = writer_.format();
  const auto rows = std::min(height, movie.height);
  // `rgb` must hold width × height × 3 bytes. A 4 × 4 frame in a 6 × 2 movie copies 2 rows of 12
  // bytes, each leaving 6 of the movie's 18 black.
  const auto rowBytes = std::size_t(std::min(width, movie.width)) * 3;
  const auto movieRow = std::size_t(movie.width) * 3;
  std::fill(frame.begin(), frame.end(), std::uint8_t(0));
  for (std::int32_t y = 0; y < rows; ++y)
    std::memcpy(frame.data() + std::size_t(y) * movieRow,
                rgb.data() + std::size_t(y) * std::size_t(width) * 3, rowBytes);
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(slot);
    ++queued_;
  }
  wake_.notify_one();
  return true;
}

void QueuedMovieWriter::writeFrames() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return finishing_ || !waiting_.empty(); });
    // Empty here means finishing_ is set, so queued frames are written before the thread ends.
    if (waiting_.empty())
      break;
    const std::size_t slot = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    // Written without the lock, so push does not wait for the encoder.
    const bool wrote = writer_.writeFrame(buffers_[slot]);
    lock.lock();
    free_.push_back(slot);
    if (!wrote) {
      error_ = writer_.error();
      break;
    }
    ++written_;
  }
  lock.unlock();
  std::string closed = writer_.close();
  lock.lock();
  if (error_.empty())
    error_ = std::move(closed);
  // Whatever is still queued after a failure stays unwritten.
  waiting_.clear();
  // Set last, under the same lock as error_, so whoever sees ended() true finds the final result.
  ended_ = true;
}

void QueuedMovieWriter::finish() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, so the thread cannot miss it between testing the condition and going to
    // sleep.
    finishing_ = true;
  }
  wake_.notify_one();
}

bool QueuedMovieWriter::ended() const {
  const std::lock_guard lock(mutex_);
  return ended_;
}

std::string QueuedMovieWriter::wait() {
  // Joined before taking the lock, which the thread itself needs to end. Without an earlier
  // finish(), this waits until the encoder fails.
  if (thread_.joinable())
    thread_.join();
  const std::lock_guard lock(mutex_);
  return error_;
}

std::int64_t QueuedMovieWriter::framesQueued() const {
  const std::lock_guard lock(mutex_);
  return queued_;
}

std::int64_t QueuedMovieWriter::framesDropped() const {
  const std::lock_guard lock(mutex_);
  return dropped_;
}

std::int64_t QueuedMovieWriter::framesWritten() const {
  const std::lock_guard lock(mutex_);
  return written_;
}

} // namespace files
