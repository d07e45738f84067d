#include "window/file_actions.h"

#include "display/frame_readback.h"
#include "files/atomic_write.h"
#include "files/state_file.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QShortcut>

namespace {

std::string toLocal(const QString &path) {
  return path.toLocal8Bit().toStdString();
}

QString recordingTitle(const QString &path) {
  return QStringLiteral("Form1 - recording ") + path;
}

} // namespace

FileActions::FileActions(SimulationForm &form, physik::Messages &messages)
    : form_(form), messages_(messages), chooseFile_([&form](Request request) {
        return askForFile(&form, request);
      }) {}

void FileActions::tell(const std::string &text) { messages_.showMessage(text); }

void FileActions::save() {
  if (currentPath_.empty())
    saveAs();
  else if (saveToPath(currentPath_))
    currentFile_ = QString::fromLocal8Bit(currentPath_.c_str());
}

void FileActions::saveAs() {
  const QString path = chooseFile_(Request::saveRun);
  if (!path.isEmpty())
    saveTo(path);
}

void FileActions::open() {
  const QString path = chooseFile_(Request::openRun);
  if (!path.isEmpty())
    openFrom(path);
}

void FileActions::toggleRecording() {
  if (isRecording()) {
    stopRecording();
    return;
  }
  const QString path = chooseFile_(Request::trajectory);
  if (!path.isEmpty())
    startRecording(path);
}

void FileActions::screenshot() {
  const QString path = chooseFile_(Request::screenshot);
  if (!path.isEmpty())
    writeScreenshot(path);
}

bool FileActions::saveTo(const QString &path) {
  if (!saveToPath(toLocal(path)))
    return false;
  currentFile_ = path;
  return true;
}

bool FileActions::saveToPath(const std::string &path) {
  const std::string error =
      files::saveStateFile(path, form_.sim(), form_.viewSettings());
  if (!error.empty()) {
    tell(error);
    return false;
  }
  currentPath_ = path;
  return true;
}

bool FileActions::openFrom(const QString &path) {
  files::LoadedRun loaded = files::readStateFile(toLocal(path));
  if (!loaded.ok()) {
    tell(loaded.error);
    return false;
  }
  // A recording goes on into the same file, from the opened run on.
  form_.replaceRun(std::move(loaded.sim), loaded.view);
  currentFile_ = path;
  currentPath_ = toLocal(path);
  return true;
}

bool FileActions::startRecording(const QString &path) {
  stopRecording();
  if (const std::string error = trajectory_.open(toLocal(path));
      !error.empty()) {
    tell(error);
    return false;
  }
  if (!trajectory_.writeFrame(form_.sim())) {
    tell(trajectory_.error());
    return false;
  }
  lastRecordedStep_ = form_.sim().stepCount;
  form_.setWindowTitle(recordingTitle(path));
  return true;
}

void FileActions::stopRecording() {
  if (!isRecording())
    return;
  form_.setWindowTitle(QStringLiteral("Form1"));
  if (const std::string error = trajectory_.close(); !error.empty())
    tell(error);
}

void FileActions::afterTick() {
  if (!isRecording() || form_.sim().stepCount == lastRecordedStep_)
    return;
  lastRecordedStep_ = form_.sim().stepCount;
  if (!trajectory_.writeFrame(form_.sim())) {
    form_.setWindowTitle(QStringLiteral("Form1"));
    tell(trajectory_.error());
  }
}

bool FileActions::writeScreenshot(const QString &path) {
  QImage image;
  if (form_.viewPicture().glViewShown()) {
    glBasic::FramePixels pixels;
    if (glBasic::readFrame(form_.gl(), pixels))
      image = QImage(pixels.rgb.data(), pixels.width, pixels.height,
                     pixels.width * 3, QImage::Format_RGB888)
                  .copy();
  } else {
    // The flat canvas as the view paints it, at the screen's pixel density.
    ViewPicture &view = form_.viewPicture();
    image = view.grab(view.contentsRect()).toImage();
  }
  if (image.isNull()) {
    tell(toLocal(path) + ": there is no frame on show to save");
    return false;
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  const std::string error = files::writeFileAtomically(
      toLocal(path), std::string_view(png.constData(), png.size()));
  if (!error.empty()) {
    tell(error);
    return false;
  }
  return true;
}

void FileActions::applyStart(run::Start start) {
  const run::StartOptions &options = start.options;
  if (start.opened != nullptr) {
    if (options.seed)
      start.opened->random->seed(*options.seed);
    if (options.mode)
      start.opened->attractionMode = *options.mode;
    form_.replaceRun(std::move(start.opened), start.views);
    currentFile_ = QString::fromLocal8Bit(options.stateFile.c_str());
    currentPath_ = options.stateFile;
    return;
  }
  if (options.seed)
    form_.sim().random->seed(*options.seed);
  if (options.mode)
    form_.setAttractionMode(*options.mode);
}

QString askForFile(QWidget *parent, FileActions::Request request) {
  const QString states = QStringLiteral("State files (*.json);;All files (*)");
  switch (request) {
  case FileActions::Request::saveRun:
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save the run"),
                                        {}, states);
  case FileActions::Request::openRun:
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open a run"),
                                        {}, states);
  case FileActions::Request::trajectory:
    return QFileDialog::getSaveFileName(
        parent, QStringLiteral("Record a trajectory"), {},
        QStringLiteral("Extended XYZ (*.xyz);;All files (*)"));
  case FileActions::Request::screenshot:
    return QFileDialog::getSaveFileName(parent,
                                        QStringLiteral("Save a screenshot"), {},
                                        QStringLiteral("PNG images (*.png)"));
  }
  return {};
}
