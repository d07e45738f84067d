/*
 * While recording_ is set, frameDrawn() passes each frame it can read back to writer_. After
 * stop() the writer stays, finishing its file, until afterTick() or waitUntilWritten() collects
 * the result through tellEnd(), which shows an error and frees it. So writer_ may be set while
 * recording_ is false, but recording_ is never true without a writer.
 */
#include "window/view_movie.h"

#include "window/file_actions.h"
#include "window/simulation_form.h"

namespace {

std::string toLocal(const QString &path) {
  return path.toLocal8Bit().toStdString();
}

} // namespace

ViewMovie::~ViewMovie() {
  // Unlike tellEnd(), this shows no message if the writing failed.
  if (writer_) {
    writer_->finish();
    writer_->wait();
  }
}

void ViewMovie::toggle() {
  if (recording_) {
    stop();
    return;
  }
  const QString path = form_.fileActions().ask(FileActions::Request::movie);
  if (!path.isEmpty())
    start(path);
}

bool ViewMovie::start(const QString &path) {
  // A movie still being finished is finished first.
  waitUntilWritten();
  const glBasic::ViewState &gl = form_.gl();
  const files::MovieFormat format{gl.viewport[2], gl.viewport[3], 30};
  auto writer = std::make_unique<files::QueuedMovieWriter>();
  // The writer stays local until it has started, so a failure leaves writer_ null and recording_
  // false.
  if (const std::string error = writer->start(
          toLocal(path), format, files::QueuedMovieWriter::capacityFor(format));
      !error.empty()) {
    messages_.showMessage(error);
    return false;
  }
  writer_ = std::move(writer);
  recording_ = true;
  return true;
}

void ViewMovie::stop() {
  if (!recording_)
    return;
  recording_ = false;
  writer_->finish();
}

void ViewMovie::frameDrawn() {
  if (!recording_ || !glBasic::readFrame(form_.gl(), pixels_))
    return;
  writer_->push(pixels_.rgb, pixels_.width, pixels_.height);
}

void ViewMovie::afterTick() {
  if (!writer_ || !writer_->ended())
    return;
  // Ended by itself while recording: the encoder failed.
  recording_ = false;
  tellEnd();
}

bool ViewMovie::waitUntilWritten() {
  if (!writer_)
    return true;
  writer_->finish();
  recording_ = false;
  // Taken before tellEnd(), which asks wait() for the error again and then frees the writer.
  const bool written = writer_->wait().empty();
  tellEnd();
  return written;
}

void ViewMovie::tellEnd() {
  const std::string error = writer_->wait();
  writer_.reset();
  if (!error.empty())
    messages_.showMessage(error);
}

QStringList ViewMovie::infoLines() const {
  if (!recording_)
    return {};
  QStringList lines{QStringLiteral("MOVIE %1 frames").arg(framesRecorded())};
  if (const std::int64_t dropped = framesDropped(); dropped > 0)
    lines << QStringLiteral("movie: %1 frames dropped, the encoder is behind")
                 .arg(dropped);
  return lines;
}

// Falls back to 0 once tellEnd() has freed the writer.
std::int64_t ViewMovie::framesRecorded() const {
  return writer_ ? writer_->framesQueued() : 0;
}

std::int64_t ViewMovie::framesDropped() const {
  return writer_ ? writer_->framesDropped() : 0;
}
