#include "window/file_actions.h"

#include "display/frame_readback.h"
#include "files/atomic_write.h"
#include "window/busy_cursor.h"
#include "window/view_picture.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QMessageBox>
#include <QPixmap>
#include <QShortcut>
#include <QStringList>

namespace {

std::string toLocal(const QString &path) {
  return path.toLocal8Bit().toStdString();
}

QString fileName(const QString &path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

FileActions::FileActions(run::Run &run, physik::Messages &messages,
                         QWidget &window, ViewPicture &view,
                         const glBasic::ViewState &gl, Views views)
    : run_(run), messages_(messages), window_(window), view_(view), gl_(gl),
      views_(std::move(views)), chooseFile_([&window](Request request) {
        return askForFile(&window, request);
      }),
      askClose_([this](bool filming) {
        return askBeforeClosing(&window_, unsaved_, isRecording(), filming);
      }) {}

QString FileActions::currentFile() const {
  return QString::fromLocal8Bit(run_.currentFile().c_str());
}

void FileActions::showTitle() {
  titledFile_ = run_.currentFile();
  QString title = QStringLiteral("Form1");
  if (!run_.currentFile().empty())
    title += QStringLiteral(" - ") + fileName(currentFile());
  if (unsaved_)
    title += QLatin1Char('*');
  if (isRecording())
    title += QStringLiteral(" - recording ") +
             QString::fromLocal8Bit(run_.trajectoryFile().c_str());
  window_.setWindowTitle(title);
}

void FileActions::noteChange() {
  // Only the first change after a save costs anything, unless the change
  // put another run on show with a file of its own (a new shell run, or an
  // undo of one).
  if (unsaved_ && titledFile_ == run_.currentFile())
    return;
  unsaved_ = true;
  showTitle();
}

void FileActions::markSaved() {
  unsaved_ = false;
  showTitle();
}

bool FileActions::mayClose(bool filming) {
  if (unsaved_ || isRecording() || filming) {
    switch (askClose_(filming)) {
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
  if (run_.currentFile().empty())
    return saveAs();
  return saveToPath(run_.currentFile());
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
  return saveToPath(toLocal(path));
}

// The name as bytes, as the system names the file: a name from the command
// line need not be valid text.
bool FileActions::saveToPath(const std::string &path) {
  const files::ViewSettings views = views_.settings();
  const std::string error =
      underBusyCursor([&] { return run_.save(path, views); });
  if (!error.empty()) {
    tell(error);
    return false;
  }
  markSaved();
  return true;
}

bool FileActions::openFrom(const QString &path) {
  if (const std::string error =
          underBusyCursor([&] { return run_.open(toLocal(path)); });
      !error.empty()) {
    tell(error);
    return false;
  }
  // A recording goes on into the same file, from the opened run's step on;
  // the frames before stay.
  views_.showOpened();
  markSaved();
  return true;
}

bool FileActions::startRecording(const QString &path) {
  stopRecording();
  if (const std::string error = run_.startTrajectory(toLocal(path));
      !error.empty()) {
    tell(error);
    return false;
  }
  showTitle();
  return true;
}

void FileActions::stopRecording() {
  if (!isRecording())
    return;
  const std::string error = run_.stopTrajectory();
  showTitle();
  if (!error.empty())
    tell(error);
}

void FileActions::recordStep() {
  if (const std::string error = run_.recordFrame(); !error.empty()) {
    showTitle();
    tell(error);
  }
}

void FileActions::followHistory() {
  if (const std::string error = run_.followHistory(); !error.empty()) {
    showTitle();
    tell(error);
  }
}

bool FileActions::writeScreenshot(const QString &path) {
  QImage image;
  if (view_.glViewShown()) {
    glBasic::FramePixels pixels;
    if (glBasic::readFrame(gl_, pixels))
      image = QImage(pixels.rgb.data(), pixels.width, pixels.height,
                     pixels.width * 3, QImage::Format_RGB888)
                  .copy();
  } else {
    // The flat canvas as the view paints it, at the screen's pixel density.
    image = view_.grab(view_.contentsRect()).toImage();
  }
  if (image.isNull()) {
    tell(toLocal(path) + ": there is no frame on show to save");
    return false;
  }
  const std::string error = underBusyCursor([&] {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return files::writeFileAtomically(
        toLocal(path), std::string_view(png.constData(), png.size()));
  });
  if (!error.empty()) {
    tell(error);
    return false;
  }
  return true;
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
      {"Record a movie of the 3-D view", "MP4 movies (*.mp4)", "mp4", true},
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
                                          bool recording, bool filming) {
  QStringList lines;
  if (unsaved)
    lines << QStringLiteral("The run has changes that are not saved.");
  if (recording)
    lines << QStringLiteral(
        "A trajectory is being recorded; it is closed as it stands.");
  if (filming)
    lines << QStringLiteral(
        "A movie is being recorded; it is finished as it stands.");
  const QString text = lines.join(QLatin1Char(' '));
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
