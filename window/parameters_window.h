// The run's physical parameters in a window of their own, shown and hidden
// with F4: one box per parameter of the table (simulation/parameters.h),
// labelled, with its unit, grouped as the table groups them, and a
// "Defaults" button. An edit is committed when it is finished (Enter, or the
// focus leaving the box) or stepped (the arrow keys, the box's arrows, the
// wheel), never per keystroke; each committed edit is one action of the run
// (Run::setLaws), which the next step reads and which undo takes back. A
// value or a set of laws that cannot run changes nothing: the window's status
// line says why and the box shows the run's value again. The boxes follow
// the run: after every tick and every move through the history they show the
// laws of the state now.
#pragma once

#include "simulation/force_laws.h"

#include <QStringList>
#include <QWidget>

#include <string_view>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace run {
class Run;
} // namespace run

class ParametersWindow final : public QWidget {
  Q_OBJECT

public:
  // A window of its own, deleted with `owner`, on the laws of `run`, which
  // must outlive it.
  ParametersWindow(QWidget *owner, run::Run &run);

  // Shows the laws of the run's state now. Hidden, or with those laws on
  // show already, it does nothing (it runs after every tick).
  void follow();

  // The box of the parameter called `name` (its object name), or null.
  QDoubleSpinBox *box(std::string_view name) const;
  QLabel *status() const { return status_; }
  QPushButton *defaultsButton() const { return defaults_; }

signals:
  // The run took a change of its laws from this window.
  void lawsChanged();

protected:
  void showEvent(QShowEvent *event) override;

private:
  // A box finished or stepped to `value`.
  void commit(std::size_t parameter, double value);
  // A box was left with a number outside its parameter's own range.
  void refuse(std::size_t parameter, double value);
  void apply(const physik::ForceLaws &laws);
  void showLaws(const physik::ForceLaws &laws);

  run::Run &run_;
  // In the table's order.
  std::vector<QDoubleSpinBox *> boxes_;
  QLabel *status_;
  QPushButton *defaults_;
  physik::ForceLaws shown_;
};

// The information panel's line when any parameter differs from its
// default, naming how many and (the first few of) which; none otherwise.
QStringList parameterInfoLines(const physik::ForceLaws &laws);
