#include "window/energy_plot_window.h"

#include "run/csv_file.h"
#include "series/energy_csv.h"
#include "simulation/energy.h"
#include "simulation/host.h"
#include "simulation/state.h"
#include "window/energy_chart_view.h"
#include "window/window_toggle.h"

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace {

constexpr const char *lineNames[EnergyPlotWindow::lineCount] = {
    "kinetic", "spring", "pair", "total", "attraction", "repulsion"};
constexpr int firstOptionalLine = 4;

constexpr int refreshMilliseconds = 100;
// Points drawn per line at most; the export keeps every sample.
constexpr int mostPointsPerLine = 1200;
// The energy axis fits the lines over the newest 10 s on show: a start-up
// far above the energies the run settles at would flatten them for the
// whole minute on show; older values beyond the range run off the chart.
constexpr double fittedSeconds = 10;

float plotted(const physik::Energies &e, int line) {
  switch (line) {
  case 0:
    return e.kinetic;
  case 1:
    return e.spring;
  case 2:
    return e.pair;
  case 3:
    return e.total;
  case 4:
    return e.attraction;
  default:
    return e.repulsion;
  }
}

QPointF pointOf(const series::EnergySample &sample, int line) {
  return {series::simulatedSeconds(sample.step),
          double(plotted(sample.energies, line))};
}

// The axis from low to high with a margin, at round tick values, its labels
// with the decimals the tick interval needs and no more.
void fitEnergyAxis(QValueAxis &axis, double low, double high) {
  const double margin = std::max(0.05 * (high - low), 0.5);
  axis.setRange(low - margin, high + margin);
  axis.applyNiceNumbers();
  const double interval =
      (axis.max() - axis.min()) / std::max(1, axis.tickCount() - 1);
  const int decimals =
      std::clamp(int(-std::floor(std::log10(interval) + 1e-9)), 0, 6);
  axis.setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

} // namespace

EnergyPlotWindow::EnergyPlotWindow(QWidget *owner, physik::Messages &messages)
    : QWidget(owner, Qt::Window), messages_(messages),
      recorded_(std::make_unique<series::EnergySeries>()), chart_(new QChart),
      timeAxis_(new QValueAxis), energyAxis_(new QValueAxis),
      exportButton_(new QPushButton(QStringLiteral("Export CSV..."))),
      readout_(new QLabel), refreshTimer_(new QTimer(this)) {
  setObjectName(QStringLiteral("energyPlot"));
  setWindowTitle(QStringLiteral("Energies"));
  resize(720, 440);

  timeAxis_->setTitleText(QStringLiteral("simulated time (s)"));
  timeAxis_->setLabelFormat(QStringLiteral("%.0f"));
  energyAxis_->setTitleText(
      QStringLiteral("energy (force unit \u00d7 length unit)"));
  chart_->addAxis(timeAxis_, Qt::AlignBottom);
  chart_->addAxis(energyAxis_, Qt::AlignLeft);
  for (int line = 0; line < lineCount; ++line) {
    lines_[line] = new QLineSeries(chart_);
    lines_[line]->setName(QString::fromLatin1(lineNames[line]));
    chart_->addSeries(lines_[line]);
    lines_[line]->attachAxis(timeAxis_);
    lines_[line]->attachAxis(energyAxis_);
  }
  chart_->legend()->setVisible(true);
  chart_->legend()->setAlignment(Qt::AlignBottom);
  timeAxis_->setRange(0, series::shownSeconds);
  energyAxis_->setRange(-1, 1);

  view_ = new EnergyChartView(chart_);
  view_->setObjectName(QStringLiteral("energyChart"));
  connect(view_, &EnergyChartView::viewChosen, this,
          [this] { followed_ = false; });
  // Home gives the view back to the run: the last minute, the axis fitted.
  auto *home = new QAction(QStringLiteral("Follow the run"), this);
  home->setShortcut(Qt::Key_Home);
  home->setShortcutContext(Qt::WindowShortcut);
  connect(home, &QAction::triggered, this, &EnergyPlotWindow::followRun);
  addAction(home);
  exportButton_->setObjectName(QStringLiteral("exportCsvButton"));
  exportButton_->setToolTip(
      QStringLiteral("Write the energies of the plot to a CSV file"));
  readout_->setObjectName(QStringLiteral("energyReadout"));
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(readout_);
  buttons->addStretch();
  // The parts of the pair energy are optional lines, hidden at first.
  for (int line = firstOptionalLine; line < lineCount; ++line) {
    lines_[line]->setVisible(false);
    auto *box = new QCheckBox(QString::fromLatin1(lineNames[line]));
    box->setObjectName(QString::fromLatin1(lineNames[line]) +
                       QStringLiteral("Line"));
    box->setToolTip(QStringLiteral("Show the %1 energy as a line of its own")
                        .arg(QString::fromLatin1(lineNames[line])));
    connect(box, &QCheckBox::toggled, this, [this, line](bool on) {
      lines_[line]->setVisible(on);
      changed_ = true;
      refresh();
    });
    buttons->addWidget(box);
  }
  buttons->addWidget(exportButton_);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addLayout(buttons);

  connect(exportButton_, &QPushButton::clicked, this,
          &EnergyPlotWindow::exportFromDialog);
  refreshTimer_->setInterval(refreshMilliseconds);
  connect(refreshTimer_, &QTimer::timeout, this, &EnergyPlotWindow::refresh);
}

// Defined here because the header only declares EnergyWorkspace, and its unique_ptr needs the
// complete type to delete it.
EnergyPlotWindow::~EnergyPlotWindow() = default;

void EnergyPlotWindow::follow(const physik::SimulationState &state) {
  if (following())
    followStep(state.stepCount, physik::computeEnergies(state));
}

void EnergyPlotWindow::followStep(std::int64_t step,
                                  const physik::Energies &energies) {
  if (!following())
    return;
  // Energies beyond the range of a float are no sample: the chart and the
  // export keep to finite values, and the read-out says which step left.
  if (!physik::allFinite(energies)) {
    if (beyondFloatStep_ != step) {
      beyondFloatStep_ = step;
      changed_ = true;
    }
    return;
  }
  if (beyondFloatStep_ >= 0) {
    beyondFloatStep_ = -1;
    changed_ = true;
  }
  // A paused run gives the same sample tick after tick, and a step finds
  // the state the tick before it ended with: nothing to redraw.
  if (!recorded_->empty() && recorded_->newest().step == step &&
      recorded_->newest().energies == energies)
    return;
  recorded_->add(step, energies);
  changed_ = true;
}

void EnergyPlotWindow::refresh() {
  if (!changed_)
    return;
  changed_ = false;
  const series::EnergySeries &s = *recorded_;
  const int stride =
      std::max(1, (s.size() + mostPointsPerLine - 1) / mostPointsPerLine);
  const double end = s.empty() ? 0 : series::simulatedSeconds(s.newest().step);
  const double start = std::max(0.0, end - series::shownSeconds);
  const double fittedFrom = end - fittedSeconds;
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (int line = 0; line < lineCount; ++line) {
    QList<QPointF> points;
    points.reserve(s.size() / stride + 1);
    for (int i = 0; i < s.size(); i += stride)
      points.append(pointOf(s.at(i), line));
    if (!s.empty() && (s.size() - 1) % stride != 0)
      points.append(pointOf(s.newest(), line));
    for (const QPointF &p : points)
      if (lines_[line]->isVisible() && p.x() >= fittedFrom) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
      }
    lines_[line]->replace(points);
    // A line of one point draws nothing: a lone sample shows as a point.
    lines_[line]->setPointsVisible(s.size() == 1);
  }
  if (followed_) {
    timeAxis_->setRange(start, start + series::shownSeconds);
    if (low > high)
      low = high = 0;
    fitEnergyAxis(*energyAxis_, low, high);
  }
  showReadout();
}

void EnergyPlotWindow::followRun() {
  followed_ = true;
  changed_ = true;
  refresh();
}

void EnergyPlotWindow::showReadout() {
  QString text;
  if (!recorded_->empty()) {
    const series::EnergySample &now = recorded_->newest();
    text = QStringLiteral("%1 s").arg(series::simulatedSeconds(now.step), 0,
                                      'f', 2);
    for (int line = 0; line < lineCount; ++line)
      if (lines_[line]->isVisible())
        text += QStringLiteral("   %1 %2")
                    .arg(QString::fromLatin1(lineNames[line]),
                         QString::number(double(plotted(now.energies, line)),
                                         'g', 6));
  }
  if (beyondFloatStep_ >= 0) {
    if (!text.isEmpty())
      text += QStringLiteral("   ");
    const std::string why =
        run::beyondFloat("the energies", beyondFloatStep_, "are").message;
    text += QString::fromStdString(why) + QStringLiteral(": not plotted");
  }
  readout_->setText(text);
}

// A file that does not open and a write that fails end in the same message; the writer is not
// called on an unopened stream.
bool EnergyPlotWindow::exportCsv(const QString &path) {
  std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
  if (out && series::writeEnergyCsv(out, *recorded_))
    return true;
  messages_.showMessage(
      QStringLiteral("The energies could not be written to \"%1\".")
          .arg(path)
          .toStdString());
  return false;
}

void EnergyPlotWindow::exportFromDialog() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Export energies"), QStringLiteral("energies.csv"),
      QStringLiteral("CSV files (*.csv)"));
  if (!path.isEmpty())
    exportCsv(path);
}

void EnergyPlotWindow::startOver() {
  recorded_->clear();
  beyondFloatStep_ = -1;
  followed_ = true;
  changed_ = true;
}

void EnergyPlotWindow::showEvent(QShowEvent *event) {
  // The plot records while it is shown; what it showed before is stale.
  startOver();
  refreshTimer_->start();
  QWidget::showEvent(event);
}

// The samples stay in recorded_ until the window is shown again.
void EnergyPlotWindow::hideEvent(QHideEvent *event) {
  refreshTimer_->stop();
  QWidget::hideEvent(event);
}

QAction *addEnergyPlotCloseKey(EnergyPlotWindow &plot) {
  auto *action = new QAction(QStringLiteral("Energies"), &plot);
  action->setObjectName(QStringLiteral("energyPlotAction"));
  action->setShortcut(Qt::Key_F3);
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, &plot,
                   [&plot] { toggleShown(plot); });
  plot.addAction(action);
  return action;
}
