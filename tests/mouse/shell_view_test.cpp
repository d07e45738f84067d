// The window on shells of the icosahedral family: the largest shell that
// fits (T = 31, 932 particles) named in the information with its wrap-around
// warning, framed whole by Home, picked, measured, drawn flat and turned by
// the gauge; and the N key's new run, one undoable action.
#include "mouse_fixture.h"
#include "run/start.h"
#include "simulation/shell_generator.h"
#include "tests/support/form_controls.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_sizes.h"
#include "tests/support/state_bits.h"
#include "window/file_actions.h"
#include "window/shell_chooser.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <optional>

namespace {

using testsupport::sameBits;
using testsupport::stateBits;

class ShellView : public MouseTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MouseTest::SetUp());
    run::StartOptions start;
    start.shell = physik::ShellSize{5, 1};
    form->applyStart(run::readStart(start));
    form->tick();
    ASSERT_EQ(sim().particleCount, 932);
  }

  QString statusText() {
    return testsupport::child<QLineEdit>(*form, "StatusText")->text();
  }

  // Every particle lies in front of the eye and inside the drawing area.
  void expectEveryParticleInView() {
    const QSize area = view()->contentsRect().size();
    for (int i = 1; i <= sim().particleCount; ++i) {
      const Vektor::Vector3 p = onScreen(i);
      ASSERT_TRUE(p.x > 0 && double(p.x) < area.width() && p.y > 0 &&
                  double(p.y) < area.height() && p.z > 0 && p.z < 1)
          << "particle " << i << " at " << p.x << ", " << p.y << ", " << p.z;
    }
  }
};

TEST_F(ShellView, InformationNamesTheSizeAndWarnsNearTheWrapAround) {
  const QStringList lines = form->infoLines();
  EXPECT_TRUE(lines.contains("particles 932"));
  EXPECT_TRUE(lines.contains("springs 2790"));
  EXPECT_TRUE(lines.contains("triangles 2480"));
  const qsizetype shell = lines.indexOf("shell 5,1 (T = 31)");
  ASSERT_GE(shell, 0) << lines.join('|').toStdString();
  // After the counts, before the mode.
  EXPECT_EQ(lines[shell - 1], "triangles 2480");
  const QStringList warnings = lines.filter("WRAP-AROUND NEAR: ");
  ASSERT_EQ(warnings.size(), 1) << lines.join('|').toStdString();
  EXPECT_TRUE(
      warnings[0].endsWith(" of the period 500 (space.period raises it)"))
      << warnings[0].toStdString();
  // A period raised as the warning says takes it away.
  physik::ForceLaws wider = sim().laws;
  wider.wrapPeriod = 1000;
  ASSERT_EQ(form->run().setLaws(wider), "");
  EXPECT_TRUE(form->infoLines().filter("WRAP").isEmpty());
  EXPECT_TRUE(form->infoLines().contains("shell 5,1 (T = 31)"));

  // A shell well inside the period is named without a warning.
  ASSERT_TRUE(form->newShellRun({3, 0}));
  EXPECT_TRUE(form->infoLines().contains("shell 3,0 (T = 9)"));
  EXPECT_TRUE(form->infoLines().filter("WRAP").isEmpty());
}

// Home after the camera was orbited and zoomed: the whole shell on show,
// from the camera the start views give it. An orbit keeps the eye as far
// out, so the shell stays on show.
TEST_F(ShellView, HomeFramesTheWholeShellAndAnOrbitKeepsItOnShow) {
  press({200, 200}, Qt::RightButton);
  move({260, 170}, Qt::RightButton);
  ASSERT_NO_FATAL_FAILURE(expectEveryParticleInView());
  move({260, 120}, Qt::RightButton, Qt::ShiftModifier);
  release({260, 120}, Qt::RightButton);
  form->homeView();
  EXPECT_TRUE(sameBits(form->camera(), run::homeCameraFrame(sim())));
  EXPECT_EQ(form->gestures().fieldOfView, 80.0f);
  expectEveryParticleInView();
  // Reset goes back to the shell as the run started, framed the same way.
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  form->tick();
  form->reset();
  EXPECT_EQ(stateBits(sim()), stateBits(*run::shellState({5, 1})));
  expectEveryParticleInView();
}

TEST_F(ShellView, PickSelectionAndDistanceReadOutReachEveryNumber) {
  const int front = frontParticle();
  ASSERT_NO_FATAL_FAILURE(selectWithAClick(front));
  const int other = pickableAwayFrom(front);
  ASSERT_NE(other, 0);
  move(at(onScreen(other)));
  EXPECT_EQ(statusText(), distanceText(sim(), front, other));

  // The pick names particles beyond the start-up assembly's 92 too.
  int high = 0;
  for (int i = sim().particleCount; i > 92 && high == 0; --i)
    if (onScreen(i).z < onScreen(front).z + 0.002f &&
        pickAt(at(onScreen(i))) == i)
      high = i;
  EXPECT_GT(high, 92);
}

// The flat view draws every particle of the shell and a press there selects
// one of the high numbers; the gauge turns the flat projection.
TEST_F(ShellView, FlatViewAndGaugeWork) {
  ASSERT_NO_FATAL_FAILURE(chooseFlatView());
  QPushButton *pause = testsupport::child<QPushButton>(*form, "pauseButton");
  pause->click();
  form->tick();
  pause->click();
  ASSERT_EQ(sim().stepCount, 1);
  EXPECT_TRUE(messages.shown.empty());
  const flatview::FlatView &flat = form->flatView();
  const QPointF origin(flat.flatFrame.origin.x, flat.flatFrame.origin.y);
  const auto drawn = [&](int i) {
    return QPointF(std::nearbyint(origin.x() + flat.points[i].flatX),
                   std::nearbyint(origin.y() + flat.points[i].flatY));
  };
  // A high number with no other particle within ten pixels on the picture.
  int lone = 0;
  for (int i = sim().particleCount; i > 92 && lone == 0; --i) {
    bool alone = true;
    for (int j = 1; j <= sim().particleCount && alone; ++j)
      alone = j == i || QLineF(drawn(i), drawn(j)).length() >= 10;
    const QPointF p = drawn(i);
    if (alone && p.x() > 10 && p.y() > 10 &&
        p.x() < view()->contentsRect().width() - 10 &&
        p.y() < view()->contentsRect().height() - 10)
      lone = i;
  }
  ASSERT_GT(lone, 92);
  form->run().point(0);
  press(drawn(lone), Qt::LeftButton);
  release(drawn(lone), Qt::LeftButton);
  testsupport::child<QTimer>(*form, "timer")->stop();
  EXPECT_EQ(form->run().selectedParticle(), lone);

  const float before = flat.flatFrame.ex.y;
  dragOnGauge({67, 13}, Qt::LeftButton);
  EXPECT_NE(flat.flatFrame.ex.y, before);
}

// A saved shell opened again in place of another run: its size in the
// information, and Home frames it.
TEST_F(ShellView, SavedShellOpensWithItsSizeAndHomeFramesIt) {
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  for (int k = 0; k < 3; ++k)
    form->tick();
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  const auto saved = stateBits(sim());
  const QString path = QString::fromStdString(testsupport::scratchFolder() +
                                              "window_shell_5_1.json");
  ASSERT_TRUE(form->fileActions().saveTo(path));
  ASSERT_TRUE(form->newShellRun({2, 0}));
  ASSERT_TRUE(form->fileActions().openFrom(path));
  EXPECT_EQ(stateBits(sim()), saved);
  EXPECT_TRUE(form->infoLines().contains("shell 5,1 (T = 31)"));
  form->homeView();
  EXPECT_TRUE(sameBits(form->camera(), run::homeCameraFrame(sim())));
  expectEveryParticleInView();
}

// From the start-up assembly: N's new run is one action; undone, the
// assembly comes back bit for bit and Home gives the start-up camera again;
// cancelled, nothing changes.
TEST_F(MouseTest, NewShellRunFromNIsOneUndoableAction) {
  const auto startUp = stateBits(sim());
  const Vektor::CoordFrame startCamera = form->camera();
  form->setShellAsker([] { return std::nullopt; });
  form->chooseShell();
  EXPECT_EQ(stateBits(sim()), startUp);
  EXPECT_EQ(form->history().actionsBack(), 0);

  form->setShellAsker([] { return physik::ShellSize{1, 2}; });
  form->chooseShell();
  EXPECT_EQ(sim().shellSize, (physik::ShellSize{1, 2}));
  EXPECT_TRUE(sim().paused);
  const auto shell = stateBits(sim());
  EXPECT_EQ(shell, stateBits(*run::shellState({1, 2})));
  EXPECT_TRUE(sameBits(form->camera(), run::homeCameraFrame(sim())));
  EXPECT_TRUE(form->infoLines().contains("shell 1,2 (T = 7)"));

  form->undo();
  EXPECT_EQ(stateBits(sim()), startUp);
  form->homeView();
  EXPECT_TRUE(sameBits(form->camera(), startCamera));
  EXPECT_TRUE(form->infoLines().filter("shell").isEmpty());
  form->redo();
  EXPECT_EQ(stateBits(sim()), shell);

  // A size that does not fit changes nothing.
  EXPECT_FALSE(form->newShellRun({6, 0}));
  EXPECT_EQ(stateBits(sim()), shell);
}

// The start-up assembly has no shell line, and the same assembly built from
// its size keeps the start-up camera at Home.
TEST_F(MouseTest, StartUpSizeKeepsTheStartUpCamera) {
  EXPECT_TRUE(form->infoLines().filter("shell").isEmpty());
  EXPECT_TRUE(form->infoLines().filter("WRAP").isEmpty());
  const Vektor::CoordFrame startCamera = form->camera();
  ASSERT_TRUE(form->newShellRun({1, 1}));
  EXPECT_TRUE(sameBits(form->camera(), startCamera));
}

TEST(ShellChooserDialog, ListsEverySizeThatFitsWithTParticlesAndChirality) {
  const std::vector<physik::ShellSize> sizes = physik::shellSizesThatFit();
  ShellChooser chooser({2, 1});
  ASSERT_EQ(chooser.list().count(), int(sizes.size()));
  for (int row = 0; row < chooser.list().count(); ++row) {
    SCOPED_TRACE(testsupport::shellSizeName(sizes[std::size_t(row)]));
    EXPECT_EQ(chooser.list().item(row)->text(),
              shellSizeLine(sizes[std::size_t(row)]));
    chooser.list().setCurrentRow(row);
    EXPECT_EQ(chooser.chosenSize(), sizes[std::size_t(row)]);
  }
  EXPECT_EQ(shellSizeLine({5, 1}), "T = 31   (5, 1)   932 particles   chiral");
  EXPECT_EQ(shellSizeLine({2, 2}), "T = 12   (2, 2)   362 particles");
  EXPECT_EQ(shellSizeLine({3, 0}), "T =  9   (3, 0)   272 particles");
  // The run's size is chosen at first; for the start-up assembly, which has
  // no size, the shell of its springs.
  EXPECT_EQ(ShellChooser({2, 1}).chosenSize(), (physik::ShellSize{2, 1}));
  EXPECT_EQ(ShellChooser({}).chosenSize(), (physik::ShellSize{1, 1}));
}

} // namespace
