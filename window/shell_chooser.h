// The chooser of a shell size for a new run (the N key): every size of the
// icosahedral family that fits, one line each, with its T and particle count
// and the chiral sizes marked.
#pragma once

#include "simulation/state.h"

#include <QDialog>
#include <QString>

#include <optional>

class QListWidget;

// "T = 31   (5, 1)   932 particles   chiral", "T =  9   (3, 0)   272
// particles".
QString shellSizeLine(physik::ShellSize size);

// The dialog: a list of physik::shellSizesThatFit() in that order, `current`
// chosen at first when it is among them; for a run without a size (the
// start-up assembly) the shell (1, 1) of the same springs.
class ShellChooser : public QDialog {
  Q_OBJECT

public:
  ShellChooser(physik::ShellSize current, QWidget *parent = nullptr);
  // The size on the chosen line; none when no line is chosen.
  std::optional<physik::ShellSize> chosenSize() const;
  QListWidget &list() { return *list_; }

private:
  QListWidget *list_;
};

// Shows the dialog modally: the size chosen, or none when cancelled.
std::optional<physik::ShellSize> askForShellSize(QWidget *parent,
                                                 physik::ShellSize current);
