#include "window/file_actions.h"

#include "display/frame_readback.h"
#include "files/atomic_write.h"
#include "files/message_text.h"
#include "files/output_paths.h"
#include "files/state_file.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QMessageBox>
#include <QPixmap>
#include <QShortcut>

namespace {

std::string toLocal(const QString &path) {
  return path.toLocal8Bit().toStdString();
}

QString fileName(const QString &path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

FileActions::FileActions(SimulationForm &form, physik::Messages &messages)
    : form_(form), messages_(messages), chooseFile_([&form](Request request) {
        return askForFile(&form, request);
      }),
      askClose_([this] {
        return askBeforeClosing(&form_, unsaved_, isRecording());
      }) {}

void FileActions::showTitle() {
  QString title = QStringLiteral("Form1");
  if (!currentFile_.isEmpty())
    title += QStringLiteral(" - ") + fileName(currentFile_);
  if (unsaved_)
    title += QLatin1Char('*');
  if (isRecording())
    title += QStringLiteral(" - recording ") +
             QString::fromLocal8Bit(trajectory_.path().c_str());
  form_.setWindowTitle(title);
}

void FileActions::noteChange() {
  // Only the first change after a save costs anything.
  if (unsaved_)
    return;
  unsaved_ = true;
  showTitle();
}

void FileActions::markSaved() {
  unsaved_ = false;
  showTitle();
}

bool FileActions::mayClose() {
  if (unsaved_ || isRecording()) {
    switch (askClose_()) {
    case CloseAnswer::cancel:
      return false;
    case CloseAnswer::save:
      if (!save())
        return false;
      break;
    case CloseAnswer::discard:
      break;
    }
  }
  stopRecording();
  return true;
}

void FileActions::tell(const std::string &text) { messages_.showMessage(text); }

bool FileActions::save() {
  if (currentPath_.empty())
    return saveAs();
  if (!saveToPath(currentPath_))
    return false;
  currentFile_ = QString::fromLocal8Bit(currentPath_.c_str());
  return true;
}

bool FileActions::saveAs() {
  const QString path = chooseFile_(Request::saveRun);
  return !path.isEmpty() && saveTo(path);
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
  currentFile_ = QString::fromLocal8Bit(path.c_str());
  markSaved();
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
  markSaved();
  form_.keepStartState();
  return true;
}

bool FileActions::startRecording(const QString &path) {
  stopRecording();
  // A trajectory over the run's own state file would destroy it.
  if (!currentPath_.empty() &&
      files::identityOf(toLocal(path)) == files::identityOf(currentPath_)) {
    tell(files::printable(toLocal(path)) +
         ": is the state file of this run; a trajectory there would replace "
         "it");
    return false;
  }
  if (const std::string error = trajectory_.open(toLocal(path));
      !error.empty()) {
    tell(error);
    return false;
  }
  if (!trajectory_.writeFrame(form_.sim())) {
    tell(trajectory_.error());
    return false;
  }
  showTitle();
  return true;
}

void FileActions::stopRecording() {
  if (!isRecording())
    return;
  const std::string error = trajectory_.close();
  showTitle();
  if (!error.empty())
    tell(error);
}

void FileActions::recordStep() {
  if (isRecording() && !trajectory_.writeFrame(form_.sim())) {
    showTitle();
    tell(trajectory_.error());
  }
}

void FileActions::followHistory() {
  if (!isRecording())
    return;
  const std::int64_t step = form_.sim().stepCount;
  if (!trajectory_.dropFramesAfter(step)) {
    // Kept open only when the frames were too old to find.
    const std::string error =
        isRecording() ? trajectory_.path() +
                            ": the frames after this step are too old to "
                            "take out; the recording goes on after them"
                      : trajectory_.error();
    showTitle();
    tell(error);
    return;
  }
  if (step > trajectory_.lastStep())
    recordStep();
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
    markSaved();
    form_.keepStartState();
    return;
  }
  if (options.seed)
    form_.sim().random->seed(*options.seed);
  if (options.mode)
    form_.setAttractionMode(*options.mode);
  form_.keepStartState();
}

QString askForFile(QWidget *parent, FileActions::Request request) {
  struct Ask {
    const char *caption;
    const char *filter;
    const char *suffix;
    bool save;
  };
  static const Ask asks[] = {
      {"Save the run", "State files (*.json)", "json", true},
      {"Open a run", "State files (*.json);;All files (*)", "json", false},
      {"Record a trajectory", "Extended XYZ (*.xyz)", "xyz", true},
      {"Save a screenshot", "PNG images (*.png)", "png", true},
  };
  const Ask &ask = asks[static_cast<int>(request)];
  QFileDialog dialog(parent, QString::fromUtf8(ask.caption), {},
                     QString::fromUtf8(ask.filter));
  dialog.setAcceptMode(ask.save ? QFileDialog::AcceptSave
                                : QFileDialog::AcceptOpen);
  dialog.setFileMode(ask.save ? QFileDialog::AnyFile
                              : QFileDialog::ExistingFile);
  // A name typed without a suffix gets the filter's.
  dialog.setDefaultSuffix(QString::fromLatin1(ask.suffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().constFirst();
}

FileActions::CloseAnswer askBeforeClosing(QWidget *parent, bool unsaved,
                                          bool recording) {
  QString text = unsaved ? QStringLiteral("The run has changes that are not "
                                          "saved.")
                         : QString();
  if (recording)
    text += QStringLiteral(
                "%1A trajectory is being recorded; it is closed as it stands.")
                .arg(unsaved ? QStringLiteral(" ") : QString());
  const QMessageBox::StandardButton answer = QMessageBox::question(
      parent, QStringLiteral("Form1"),
      text + QStringLiteral("\nSave the run before quitting?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
      QMessageBox::Save);
  switch (answer) {
  case QMessageBox::Save:
    return FileActions::CloseAnswer::save;
  case QMessageBox::Discard:
    return FileActions::CloseAnswer::discard;
  default:
    return FileActions::CloseAnswer::cancel;
  }
}
