// The window's file side: save and open a whole run, record a trajectory,
// take a screenshot. Its keys are lines of the window's key table
// (window/key_table.cpp); every
// failure is told in the window's message box and changes nothing.
#pragma once

#include "files/trajectory.h"
#include "run/start.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;
class SimulationForm;

namespace physik {
class Messages;
}

class FileActions {
public:
  enum class Request { saveRun, openRun, trajectory, screenshot };
  // Asks the user for a file name; an empty answer cancels. Tests put their
  // own in place of the file dialog.
  using FileChooser = std::function<QString(Request)>;
  // Asked before the window closes while the run has unsaved changes or a
  // trajectory is being recorded. Tests put their own in place of the box.
  enum class CloseAnswer { save, discard, cancel };
  using CloseAsker = std::function<CloseAnswer()>;

  FileActions(SimulationForm &form, physik::Messages &messages);

  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void setCloseAsker(CloseAsker asker) { askClose_ = std::move(asker); }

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
  bool isRecording() const { return trajectory_.isOpen(); }
  const QString &currentFile() const { return currentFile_; }

  // The run changed since it was last saved or opened (or started); the
  // window's title shows a mark from then on.
  void noteChange();
  bool hasUnsavedChanges() const { return unsaved_; }
  // Before the window closes: with unsaved changes or a recording, asks
  // whether to save first. Returns false when the window is to stay (the
  // answer was Cancel, or the save did not happen); otherwise a recording
  // is closed as a complete file.
  bool mayClose();

  // After every running step: the step's frame. A trajectory is the run's
  // timeline, every step once and in order.
  void recordStep();
  // After the history put another state back (step back or forward,
  // undo, redo, reset): the frames after its step are taken out again, and
  // a step not yet in the file gets its frame.
  void followHistory();

  // The start the command line asked for, read and checked: the run opened
  // from a state file, or the start-up run, with its seed and mode.
  void applyStart(run::Start start);

private:
  void tell(const std::string &text);
  bool saveToPath(const std::string &path);
  // "Form1", the file's name and the unsaved mark, and the recording.
  void showTitle();
  void markSaved();

  SimulationForm &form_;
  physik::Messages &messages_;
  FileChooser chooseFile_;
  CloseAsker askClose_;
  QString currentFile_;
  // The same as bytes, as the system names the file: a name from the
  // command line need not be valid text.
  std::string currentPath_;
  bool unsaved_ = false;
  files::TrajectoryWriter trajectory_;
};

// The file dialog, asked for each request with its own caption and filter;
// a name without a suffix gets the filter's (.json, .xyz, .png).
QString askForFile(QWidget *parent, FileActions::Request request);
// The box that asks Save, Discard or Cancel before the window closes.
FileActions::CloseAnswer askBeforeClosing(QWidget *parent, bool unsaved,
                                          bool recording);
