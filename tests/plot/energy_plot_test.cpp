// The energy plot on the real display: F3 opens it as a window of its own
// and closes it again, from the form and from the plot; while it is shown
// the run fills its four lines with a sample of every step, it follows the
// history back, and it exports what it recorded as CSV.
#include "series/energy_series.h"
#include "simulation/energy.h"
#include "tests/support/form_controls.h"
#include "tests/support/manual_time.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/step_range.h"
#include "tests/window/form_fixture.h"
#include "window/energy_chart_view.h"
#include "window/energy_plot_window.h"
#include "window/file_actions.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QWheelEvent>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

class EnergyPlotTest : public FormTest {
protected:
  EnergyPlotWindow &plot() {
    return *testsupport::child<EnergyPlotWindow>(*form, "energyPlot");
  }
  void press(const char *button) {
    click(testsupport::child<QPushButton>(*form, button));
  }

  // F3 as a user presses it, to the active window. Other tests share the X
  // server and take its focus at any moment, so the window is made Qt's
  // active one right before the press, in the same turn of the event loop;
  // should a focus change still come between, nothing toggles, and the
  // press is repeated until the plot has been shown or hidden once.
  void pressF3On(QWidget &window) {
    const bool wasShown = plot().isVisible();
    for (int attempt = 0; attempt < 20; ++attempt) {
      QApplication::setActiveWindow(&window);
      QTest::keyClick(&window, Qt::Key_F3);
      if (plot().isVisible() != wasShown)
        return;
      QTest::qWait(50);
    }
    FAIL() << "F3 never reached " << window.objectName().toStdString();
  }

  void openWithF3() {
    ASSERT_NO_FATAL_FAILURE(pressF3On(*form));
    ASSERT_TRUE(plot().isVisible());
    // The state now is the first sample, before any tick.
    ASSERT_EQ(plot().recorded().size(), 1);
    ASSERT_EQ(plot().recorded().newest().step, sim().stepCount);
    ASSERT_EQ(plot().recorded().newest().energies,
              physik::computeEnergies(sim()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot()));
  }

  void ticks(int count) {
    for (int k = 0; k < count; ++k)
      form->tick();
  }

  std::vector<std::int64_t> recordedSteps() {
    std::vector<std::int64_t> steps;
    for (int i = 0; i < plot().recorded().size(); ++i)
      steps.push_back(plot().recorded().at(i).step);
    return steps;
  }
};

TEST_F(EnergyPlotTest, F3OpensAWindowOfItsOwnAndClosesIt) {
  EXPECT_FALSE(plot().isVisible());
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  EXPECT_TRUE(plot().isWindow());
  EXPECT_NE(plot().windowHandle(), form->windowHandle());
  EXPECT_EQ(plot().windowTitle(), QStringLiteral("Energies"));

  ASSERT_NO_FATAL_FAILURE(pressF3On(plot()));
  EXPECT_FALSE(plot().isVisible());
  EXPECT_TRUE(form->isVisible());

  ASSERT_NO_FATAL_FAILURE(openWithF3());
  plot().close();
  EXPECT_FALSE(plot().isVisible());
}

TEST_F(EnergyPlotTest, TheRunFillsTheLinesWhileItIsShown) {
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  QChart &chart = *plot().chart();
  EXPECT_TRUE(chart.legend()->isVisible());
  const auto horizontal = chart.axes(Qt::Horizontal);
  const auto vertical = chart.axes(Qt::Vertical);
  ASSERT_EQ(horizontal.size(), 1);
  ASSERT_EQ(vertical.size(), 1);
  EXPECT_EQ(horizontal[0]->titleText(), QStringLiteral("simulated time (s)"));
  EXPECT_TRUE(vertical[0]->titleText().startsWith(QStringLiteral("energy (")));

  // Paused from start-up: one sample, at rest, the state now, drawn as a
  // point (a line of one point draws nothing).
  ticks(3);
  ASSERT_EQ(plot().recorded().size(), 1);
  EXPECT_EQ(plot().recorded().newest().energies.kinetic, 0);
  EXPECT_EQ(plot().recorded().newest().energies,
            physik::computeEnergies(sim()));
  for (QLineSeries *line : plot().lines()) {
    QTRY_COMPARE(line->count(), 1);
    EXPECT_TRUE(line->pointsVisible());
  }

  press("pauseButton");
  press("tiltButton");
  ticks(50);
  EXPECT_EQ(plot().recorded().size(), 51);
  EXPECT_EQ(plot().recorded().newest().step, sim().stepCount);
  EXPECT_GT(plot().recorded().newest().energies.kinetic, 0);
  // The plot's own timer draws what was recorded.
  for (QLineSeries *line : plot().lines()) {
    QTRY_COMPARE(line->count(), 51);
    EXPECT_FALSE(line->pointsVisible());
  }
  const QList<QPointF> kinetic = plot().lines()[0]->points();
  EXPECT_DOUBLE_EQ(kinetic.last().x(),
                   series::simulatedSeconds(sim().stepCount));
  EXPECT_FLOAT_EQ(float(kinetic.last().y()),
                  physik::computeEnergies(sim()).kinetic);

  // Closed, it records nothing; opened again, it starts afresh.
  ASSERT_NO_FATAL_FAILURE(pressF3On(plot()));
  ticks(10);
  EXPECT_EQ(plot().recorded().size(), 51);
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  // The step samples the state it finds, the tick the state it leaves.
  ticks(1);
  ASSERT_EQ(plot().recorded().size(), 2);
  EXPECT_EQ(plot().recorded().at(0).step, sim().stepCount - 1);
}

// With the clock catching up (several steps in one tick) every step gets
// its sample, once and in order, with the energies computeEnergies gives.
TEST_F(EnergyPlotTest, RecordsEveryStepOfATickThatCatchesUp) {
  testsupport::ManualTime time;
  form->setTimeSource(time);
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  press("pauseButton");
  press("tiltButton");
  for (int k = 0; k < 6; ++k) {
    time.advanceMs(45);
    form->tick();
  }
  press("pauseButton");
  const std::int64_t last = sim().stepCount;
  ASSERT_GT(last, 12);
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, last));
  EXPECT_EQ(plot().recorded().newest().energies,
            physik::computeEnergies(sim()));
  EXPECT_GT(plot().recorded().at(1).energies.kinetic, 0);
}

// A change while the run goes on (the attraction switched on between two
// ticks) is the sample of its step, as a paused tick would take it, before
// the next step is sampled.
TEST_F(EnergyPlotTest, AChangeWhileRunningIsTheSampleOfItsStep) {
  testsupport::ManualTime time;
  form->setTimeSource(time);
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  press("pauseButton");
  for (int k = 0; k < 20; ++k) {
    time.advanceMs(10);
    form->tick();
  }
  press("attractionButton");
  press("attractionButton");
  ASSERT_EQ(sim().attractionMode, physik::AttractionMode::allPairs);
  const std::int64_t changedAt = sim().stepCount;
  const physik::Energies changed = physik::computeEnergies(sim());
  time.advanceMs(10);
  form->tick();
  press("pauseButton");
  ASSERT_GT(sim().stepCount, changedAt);
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, sim().stepCount));
  const series::EnergySeries &recorded = plot().recorded();
  EXPECT_EQ(recorded.at(int(changedAt)).energies, changed);
  EXPECT_EQ(recorded.newest().energies, physik::computeEnergies(sim()));
}

// Stepping back, undoing and resetting take the samples after the new step
// out at once; stepping forward again samples the step once more.
TEST_F(EnergyPlotTest, FollowsTheHistoryBack) {
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  for (int k = 0; k < 6; ++k)
    form->stepForward();
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, 6));
  form->stepBack();
  form->stepBack();
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, 4));
  EXPECT_EQ(plot().recorded().newest().energies,
            physik::computeEnergies(sim()));
  form->stepForward();
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, 5));
  // A kick, then a step, then undo of both: back to before the kick.
  press("tiltButton");
  form->stepForward();
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, 6));
  form->undo();
  form->undo();
  ASSERT_EQ(sim().stepCount, 5);
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, 5));
  EXPECT_EQ(plot().recorded().newest().energies,
            physik::computeEnergies(sim()));
  form->reset();
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, 0));
}

// Another run on show (a new run from a shell size, the run before it given
// back by an undo, a file opened) starts the plot over: no sample of
// another run stays on its time axis.
TEST_F(EnergyPlotTest, StartsOverWithAnotherRunOnShow) {
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  // A run at step 10 to open at the end, later than the run then on show.
  for (int k = 0; k < 10; ++k)
    form->stepForward();
  const std::string saved = testsupport::scratchFolder() + "plotted-run.json";
  ASSERT_TRUE(form->fileActions().saveTo(QString::fromStdString(saved)));
  form->reset();
  for (int k = 0; k < 5; ++k)
    form->stepForward();
  ASSERT_TRUE(form->newShellRun({2, 0}));
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(0, 0));
  for (int k = 0; k < 3; ++k)
    form->stepForward();
  form->undo();
  ASSERT_EQ(sim().stepCount, 5);
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(5, 5));
  EXPECT_EQ(plot().recorded().newest().energies,
            physik::computeEnergies(sim()));
  form->stepForward();
  ASSERT_TRUE(form->fileActions().openFrom(QString::fromStdString(saved)));
  EXPECT_EQ(recordedSteps(), testsupport::stepsFrom(10, 10));
}

// The energy axis fits what the newest 10 s on show hold, at round tick
// values with the decimals they need: a start-up far above the settled
// energies, a minute on show, does not flatten them.
TEST_F(EnergyPlotTest, TheEnergyAxisFitsTheSettledValues) {
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  physik::Energies startUp;
  startUp.spring = 24941;
  startUp.total = 24941;
  physik::Energies settled;
  settled.kinetic = 0.25f;
  settled.spring = 47.5f;
  settled.total = 47.75f;
  for (std::int64_t step = 1; step <= 3000; ++step)
    plot().followStep(step, step < 200 ? startUp : settled);
  plot().refresh();
  const auto *axis =
      qobject_cast<QValueAxis *>(plot().chart()->axes(Qt::Vertical)[0]);
  ASSERT_NE(axis, nullptr);
  EXPECT_LE(axis->min(), 0);
  EXPECT_GE(axis->max(), 47.75);
  // The settled values fill at least half of the axis.
  EXPECT_GE(47.75, 0.5 * (axis->max() - axis->min()));
  const double interval = (axis->max() - axis->min()) / (axis->tickCount() - 1);
  EXPECT_DOUBLE_EQ(std::round(axis->min() / interval) * interval, axis->min());
  EXPECT_EQ(axis->labelFormat(), QStringLiteral("%.0f"));

  // Values close together get the decimals that tell them apart.
  settled.kinetic = 47.5f;
  settled.pair = 47.6f;
  for (std::int64_t step = 3001; step <= 5000; ++step)
    plot().followStep(step, settled);
  plot().refresh();
  EXPECT_GE(axis->min(), 46);
  EXPECT_LE(axis->max(), 49);
  EXPECT_EQ(axis->labelFormat(), QStringLiteral("%.1f"));
}

// The read-out names the newest sample's time and the values of the lines
// shown; attraction and repulsion are lines of their own when asked for.
TEST_F(EnergyPlotTest, ReadsOutTheNewestValuesAndShowsThePartsOfThePairEnergy) {
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  press("pauseButton");
  press("tiltButton");
  ticks(30);
  press("pauseButton");
  plot().refresh();
  const physik::Energies now = physik::computeEnergies(sim());
  const auto shown = [](float value) {
    return QString::number(double(value), 'g', 6);
  };
  const QString text = plot().readout()->text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("0.30 s"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("total ") + shown(now.total)));
  EXPECT_TRUE(text.contains(QStringLiteral("kinetic ") + shown(now.kinetic)));
  EXPECT_FALSE(text.contains(QStringLiteral("attraction")));

  QLineSeries *attraction = plot().lines()[4];
  QLineSeries *repulsion = plot().lines()[5];
  EXPECT_EQ(attraction->name(), QStringLiteral("attraction"));
  EXPECT_EQ(repulsion->name(), QStringLiteral("repulsion"));
  EXPECT_FALSE(attraction->isVisible());
  EXPECT_FALSE(repulsion->isVisible());
  click(testsupport::child<QCheckBox>(plot(), "attractionLine"));
  EXPECT_TRUE(attraction->isVisible());
  EXPECT_FALSE(repulsion->isVisible());
  ASSERT_EQ(attraction->count(), 31);
  EXPECT_FLOAT_EQ(float(attraction->points().last().y()), now.attraction);
  EXPECT_TRUE(plot().readout()->text().contains(QStringLiteral("attraction ") +
                                                shown(now.attraction)));
  click(testsupport::child<QCheckBox>(plot(), "attractionLine"));
  EXPECT_FALSE(attraction->isVisible());
}

// The wheel zooms about the pointer and a drag pans; the run's samples then
// leave the axes alone until Home gives them back to the run.
TEST_F(EnergyPlotTest, ZoomsAndPansUntilHome) {
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  press("pauseButton");
  ticks(20);
  plot().refresh();
  QWidget *viewport = plot().chartView()->viewport();
  const auto *time =
      qobject_cast<QValueAxis *>(plot().chart()->axes(Qt::Horizontal)[0]);
  const auto *energy =
      qobject_cast<QValueAxis *>(plot().chart()->axes(Qt::Vertical)[0]);
  ASSERT_DOUBLE_EQ(time->max() - time->min(), series::shownSeconds);
  const double energySpan = energy->max() - energy->min();
  const QPointF centre = plot().chart()->plotArea().center();
  const QPointF at = plot().chartView()->mapFromScene(centre);
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_NEAR(time->max() - time->min(), 0.8 * series::shownSeconds, 1e-9);
  EXPECT_NEAR(energy->max() - energy->min(), 0.8 * energySpan,
              1e-6 * energySpan);
  ticks(20);
  plot().refresh();
  EXPECT_NEAR(time->max() - time->min(), 0.8 * series::shownSeconds, 1e-9);

  const double before = time->min();
  QTest::mousePress(viewport, Qt::LeftButton, {}, at.toPoint());
  QMouseEvent move(QEvent::MouseMove, at + QPointF(-40, 0),
                   viewport->mapToGlobal(at + QPointF(-40, 0)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, {},
                      (at + QPointF(-40, 0)).toPoint());
  // Dragged to the left, the chart shows later times.
  EXPECT_GT(time->min(), before);

  QApplication::setActiveWindow(&plot());
  QTest::keyClick(&plot(), Qt::Key_Home);
  EXPECT_DOUBLE_EQ(time->min(), 0);
  EXPECT_DOUBLE_EQ(time->max(), series::shownSeconds);
  EXPECT_NEAR(energy->max() - energy->min(), energySpan, 1e-6 * energySpan);
}

TEST_F(EnergyPlotTest, ExportsTheRecordedSamplesAsCsv) {
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  press("pauseButton");
  ticks(12);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("energies.csv"));
  ASSERT_TRUE(plot().exportCsv(path));
  std::ifstream in(path.toStdString());
  std::string line;
  int lines = 0;
  std::string last;
  while (std::getline(in, line)) {
    ++lines;
    last = line;
  }
  EXPECT_EQ(lines, 14);
  EXPECT_EQ(last.substr(0, last.find(',', last.find(',') + 1)), "0.12,12");
  EXPECT_TRUE(messages.shown.empty());

  const QString nowhere = dir.filePath(QStringLiteral("missing/energies.csv"));
  EXPECT_FALSE(plot().exportCsv(nowhere));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("could not be written"), std::string::npos);
}

// Energies beyond the range of a float (a state far out in it) are no
// sample: the chart and the export keep to finite values, the read-out says
// which step left, and finite energies again take the note away.
TEST_F(EnergyPlotTest, EnergiesBeyondAFloatAreNoSampleAndTheReadOutSaysSo) {
  ASSERT_NO_FATAL_FAILURE(openWithF3());
  press("pauseButton");
  ticks(3);
  const int samples = plot().recorded().size();
  physik::Energies beyond = physik::computeEnergies(sim());
  beyond.kinetic = beyond.total = std::numeric_limits<float>::infinity();
  plot().followStep(sim().stepCount + 1, beyond);
  plot().refresh();
  EXPECT_EQ(plot().recorded().size(), samples);
  const QString text = plot().readout()->text();
  EXPECT_TRUE(text.contains(QStringLiteral("the energies at step %1 are beyond "
                                           "the range of a float: not plotted")
                                .arg(sim().stepCount + 1)))
      << text.toStdString();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("energies.csv"));
  ASSERT_TRUE(plot().exportCsv(path));
  std::ifstream in(path.toStdString());
  const std::string csv((std::istreambuf_iterator<char>(in)),
                        std::istreambuf_iterator<char>());
  EXPECT_EQ(csv.find("inf"), std::string::npos);

  plot().followStep(sim().stepCount, physik::computeEnergies(sim()));
  plot().refresh();
  EXPECT_FALSE(plot().readout()->text().contains(QStringLiteral("beyond")));
}

} // namespace
