// The live plot of the energies: a separate window, shown and hidden with
// F3, with the kinetic, spring, pair and total energy (the attraction and
// the repulsion as optional lines) and a read-out of them, of the last 60 s of
// simulated time, one sample per step. Each running step, the tick and
// every move through the history hand it the state now; while it is
// shown it records them in a fixed ring, and its own timer puts what was
// recorded into the chart at most ten times a second, so that the tick
// itself adds no more than a sample per step. The energy axis fits the
// newest 10 s on show at round tick values; the mouse wheel zooms, a drag
// pans, and Home gives the axes back to the run. Energies beyond the range
// of a float are no sample; the read-out says so. Hidden, it does nothing.
#pragma once

#include "series/energy_series.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class EnergyChartView;
class QAction;
class QChart;
class QLabel;
class QLineSeries;
class QPushButton;
class QTimer;
class QValueAxis;

namespace physik {
class Messages;
struct SimulationState;
} // namespace physik

class EnergyPlotWindow final : public QWidget {
  Q_OBJECT

public:
  // A window of its own, deleted with `owner`; `messages` tells of a failed
  // export and must outlive it.
  EnergyPlotWindow(QWidget *owner, physik::Messages &messages);
  ~EnergyPlotWindow() override;

  // After every tick and history move: records the state's energies at its
  // step while shown.
  void follow(const physik::SimulationState &state);
  // The energies of the state at `step`: recorded while shown, as follow()
  // records them.
  void followStep(std::int64_t step, const physik::Energies &energies);
  // Drops every sample: another run is on show, whose time axis they do not
  // belong on.
  void startOver();
  // Whether samples are recorded now: a step need not form energies else.
  bool following() const { return isVisible(); }
  // Puts the recorded samples into the chart when they changed.
  void refresh();
  // Writes the recorded samples as CSV; false, with a message, when the file
  // cannot be written.
  bool exportCsv(const QString &path);

  const series::EnergySeries &recorded() const { return *recorded_; }
  QChart *chart() const { return chart_; }
  EnergyChartView *chartView() const { return view_; }
  // kinetic, spring, pair, total, and the optional attraction and repulsion
  static constexpr int lineCount = 6;
  const std::array<QLineSeries *, lineCount> &lines() const { return lines_; }
  // The newest sample's time and the values of the lines shown.
  QLabel *readout() const { return readout_; }
  QPushButton *exportButton() const { return exportButton_; }

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  void exportFromDialog();
  // Gives the axes back to the run after a zoom or a pan.
  void followRun();
  void showReadout();

  physik::Messages &messages_;
  std::unique_ptr<series::EnergySeries> recorded_;
  bool changed_ = false;
  QChart *chart_;
  std::array<QLineSeries *, lineCount> lines_{};
  QValueAxis *timeAxis_;
  QValueAxis *energyAxis_;
  QPushButton *exportButton_;
  QLabel *readout_;
  EnergyChartView *view_ = nullptr;
  // The step of the newest energies beyond the range of a float, which the
  // plot did not take; -1 when the newest were finite.
  std::int64_t beyondFloatStep_ = -1;
  // Whether the axes follow the run; a zoom or a pan keeps them until Home.
  bool followed_ = true;
  QTimer *refreshTimer_;
};

// F3 in the plot window itself hides it again; in the main window F3 is a
// line of the program's key table.
QAction *addEnergyPlotCloseKey(EnergyPlotWindow &plot);
