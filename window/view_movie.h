// A movie of the 3-D view as it is shown: while it records, every frame the
// view draws and presents is handed to a writer thread (see
// files/queued_movie_writer.h), read back as the screenshot reads it. Its
// key starts and stops it; a frame the encoder could not keep up with is
// counted and told in the information panel, and a failure in a message
// box.
#pragma once

#include "display/frame_readback.h"
#include "files/queued_movie_writer.h"

#include <QString>
#include <QStringList>

#include <memory>

class SimulationForm;

namespace physik {
class Messages;
}

class ViewMovie {
public:
  ViewMovie(SimulationForm &form, physik::Messages &messages)
      : form_(form), messages_(messages) {}
  // Waits for a movie still being finished.
  ~ViewMovie();

  // Ctrl+M: asks for the file and starts, or stops.
  void toggle();
  // The size is the view's now; returns whether it started.
  bool start(const QString &path);
  // The movie is finished on its thread; the window goes on at once.
  void stop();
  bool isRecording() const { return recording_; }

  // After the view drew and presented a frame.
  void frameDrawn();
  // After every tick: tells how a movie that was being finished ended.
  void afterTick();
  // Waits until a movie being finished is written; returns whether it was.
  bool waitUntilWritten();

  // The information panel's lines about the movie.
  QStringList infoLines() const;
  // Frames handed to the movie and frames dropped, since it started.
  std::int64_t framesRecorded() const;
  std::int64_t framesDropped() const;

private:
  void tellEnd();

  SimulationForm &form_;
  physik::Messages &messages_;
  std::unique_ptr<files::QueuedMovieWriter> writer_;
  bool recording_ = false;
  glBasic::FramePixels pixels_;
};
