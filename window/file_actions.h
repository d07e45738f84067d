// The window's file side: the run's save, open and trajectory with the
// file dialog, the window's title and its messages, and the screenshot of
// the view on show. Its keys are lines of the window's key table
// (window/key_table.cpp); every failure is told in the window's message box
// and changes nothing.
#pragma once

#include "display/gl_basic.h"
#include "files/view_settings.h"
#include "run/run.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;
class ViewPicture;

namespace physik {
class Messages;
}

class FileActions {
public:
  enum class Request { saveRun, openRun, trajectory, screenshot, movie };
  // Asks the user for a file name; an empty answer cancels. Tests put their
  // own in place of the file dialog.
  using FileChooser = std::function<QString(Request)>;
  // Asked before the window closes while the run has unsaved changes, or a
  // trajectory or (`filming`) a movie is being recorded. Tests put their own
  // in place of the box.
  enum class CloseAnswer { save, discard, cancel };
  using CloseAsker = std::function<CloseAnswer(bool filming)>;

  // What the file actions need of the window's views: what a state file
  // keeps of them, and showing a run just opened.
  struct Views {
    std::function<files::ViewSettings()> settings;
    std::function<void()> showOpened;
  };

  // `window` is the dialogs' parent and carries the title; `view` and `gl`
  // are the view whose frame a screenshot saves.
  FileActions(run::Run &run, physik::Messages &messages, QWidget &window,
              ViewPicture &view, const glBasic::ViewState &gl, Views views);

  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void setCloseAsker(CloseAsker asker) { askClose_ = std::move(asker); }
  // The file chooser's answer, for the window's other recordings.
  QString ask(Request request) const { return chooseFile_(request); }

  // Ctrl+S: to the file last saved or opened, or to one asked for. Returns
  // whether the run was saved.
  bool save();
  // Ctrl+Shift+S.
  bool saveAs();
  // Ctrl+O.
  void open();
  // Ctrl+T: starts recording a trajectory (asks for the file; the frame on
  // show is its first) or stops it.
  void toggleRecording();
  // F12.
  void screenshot();

  // The same without asking; each returns whether it worked.
  bool saveTo(const QString &path);
  bool openFrom(const QString &path);
  bool startRecording(const QString &path);
  void stopRecording();
  bool writeScreenshot(const QString &path);

  // For the info overlay's sign.
  bool isRecording() const { return run_.recordingTrajectory(); }
  // The file last saved or opened.
  QString currentFile() const;

  // The run changed since it was last saved or opened (or started); the
  // window's title shows a mark from then on.
  void noteChange();
  bool hasUnsavedChanges() const { return unsaved_; }
  // The run is as its file holds it (saved, opened, or started from it).
  void markSaved();
  // Before the window closes: with unsaved changes or a recording, asks
  // whether to save first. Returns false when the window is to stay (the
  // answer was Cancel, or the save did not happen); otherwise a recording
  // is closed as a complete file. `filming`: a movie is being recorded
  // (the window finishes it as it closes).
  bool mayClose(bool filming);

  // After every running step: the step's frame. A trajectory is the run's
  // timeline, every step once and in order.
  void recordStep();
  // After the history put another state back (step back or forward,
  // undo, redo, reset): the frames after its step are taken out again, and
  // a step not yet in the file gets its frame; another run on show goes on
  // from its step (run::Run::followHistory).
  void followHistory();

private:
  void tell(const std::string &text);
  bool saveToPath(const std::string &path);
  // "Form1", the file's name and the unsaved mark, and the recording.
  void showTitle();

  run::Run &run_;
  physik::Messages &messages_;
  QWidget &window_;
  ViewPicture &view_;
  const glBasic::ViewState &gl_;
  Views views_;
  FileChooser chooseFile_;
  CloseAsker askClose_;
  bool unsaved_ = false;
  // The file the title names.
  std::string titledFile_;
};

// The file dialog, asked for each request with its own caption and filter;
// a name without a suffix gets the filter's (.json, .xyz, .png).
QString askForFile(QWidget *parent, FileActions::Request request);
// The box that asks Save, Discard or Cancel before the window closes.
FileActions::CloseAnswer askBeforeClosing(QWidget *parent, bool unsaved,
                                          bool recording, bool filming);
