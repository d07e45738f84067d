// Presses on the flat view: the hit test on the flat points with its red
// circles, the removal by the right button, the timer held off while a
// button is down, and the selection line on the flat picture.
#include "mouse_fixture.h"
#include "tests/support/form_controls.h"
#include "tests/support/form_internals.h"

#include <QLineF>

#include <cmath>
#include <vector>

namespace {

const QColor red(255, 0, 0);

bool redRingAt(const QImage &image, int x, int y) {
  // Radius 5 on the picture: the ring's pixels lie 4 from the centre pixel.
  return image.pixelColor(x + 4, y) == red &&
         image.pixelColor(x - 4, y) == red &&
         image.pixelColor(x, y + 4) == red && image.pixelColor(x, y - 4) == red;
}

// Red pixels anywhere in the square that a ring of radius 5 round (x, y)
// fits in, whether its centre was a whole pixel or not.
int redAround(const QImage &image, int x, int y) {
  int count = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx)
      count += image.pixelColor(x + dx, y + dy) == red;
  return count;
}

class FlatPressTest : public MouseTest {
protected:
  void SetUp() override {
    MouseTest::SetUp();
    chooseFlatView();
    // Every particle far off, so that only the ones a test places are near.
    for (int i = 1; i <= sim().particleCount; ++i) {
      FormInternals::flatView(*form).points[i].flatX = 1000;
      FormInternals::flatView(*form).points[i].flatY = 1000;
    }
    flat().clear();
  }

  ImagePicture &flat() { return view()->flatPicture(); }

  // Puts particle i's flat point at (x, y) of the view (no flat draw has
  // run yet, so the points lie about the view's centre).
  void placeFlat(int i, float x, float y) {
    const flatview::FlatView &flatView = form->flatView();
    ASSERT_FALSE(flatView.drawnOnce);
    FormInternals::flatView(*form).points[i].flatX =
        x - static_cast<float>(flatView.flatCentreX);
    FormInternals::flatView(*form).points[i].flatY =
        y - static_cast<float>(flatView.flatCentreY);
  }

  void setPick(std::int32_t name) { form->run().point(name); }

  // One running step, which draws the flat view and keeps its points, then
  // paused again.
  void drawFlatOnce() {
    QPushButton *pause = testsupport::child<QPushButton>(*form, "pauseButton");
    const std::int64_t steps = sim().stepCount;
    pause->click();
    form->tick();
    pause->click();
    ASSERT_EQ(sim().stepCount, steps + 1);
    origin = QPointF(form->flatView().flatFrame.origin.x,
                     form->flatView().flatFrame.origin.y);
  }

  // Where the last flat draw put particle i, rounded to a pixel.
  QPointF drawn(int i) const {
    return QPointF(
        std::nearbyint(origin.x() + form->flatView().points[i].flatX),
        std::nearbyint(origin.y() + form->flatView().points[i].flatY));
  }

  // A particle with no other within ten pixels of its drawn point; 0 when
  // there is none.
  int isolatedParticle() const {
    for (int i = 1; i <= form->sim().particleCount; ++i) {
      bool isolated = true;
      for (int j = 1; j <= form->sim().particleCount; ++j)
        if (j != i && QLineF(drawn(i), drawn(j)).length() < 10)
          isolated = false;
      if (isolated)
        return i;
    }
    return 0;
  }

  // A left press on particle i's circle on show, with no pick to override
  // it, selects i and rings it in red.
  void expectPressSelects(int i) {
    const QPoint centre = drawn(i).toPoint();
    // Its grey circle of radius 7.5 is there on the picture.
    ASSERT_EQ(flat().image().pixelColor(centre + QPoint(7, 0)),
              QColor(128, 128, 128));
    setPick(0);
    press(drawn(i), Qt::LeftButton);
    EXPECT_EQ(form->run().selectedParticle(), i);
    EXPECT_GT(redAround(flat().image(), centre.x(), centre.y()), 12);
    release(drawn(i), Qt::LeftButton);
    testsupport::child<QTimer>(*form, "timer")->stop();
  }

  // The picture's origin at the last flat draw.
  QPointF origin;
};

} // namespace

TEST_F(FlatPressTest, LeftPressCirclesEveryParticleInReachAndSelects) {
  const struct {
    const char *what;
    std::int32_t pick;
    int expected;
  } cases[] = {
      {"without a pick the higher number", 0, 40},
      {"the pick wins", 70, 70},
      {"a pick that names no particle does not", 93, 40},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    form->setSelectedParticle(0);
    flat().clear();
    placeFlat(40, 103, 100);   // 3 pixels off
    placeFlat(12, 100, 96);    // 4 pixels off
    placeFlat(5, 100, 105.5f); // just beyond reach
    setPick(c.pick);

    press({100, 100}, Qt::LeftButton);
    EXPECT_FALSE(testsupport::child<QTimer>(*form, "timer")->isActive());
    EXPECT_EQ(form->run().selectedParticle(), c.expected);
    EXPECT_TRUE(redRingAt(flat().image(), 103, 100));
    EXPECT_TRUE(redRingAt(flat().image(), 100, 96));
    EXPECT_FALSE(redRingAt(flat().image(), 100, 105));
    EXPECT_EQ(sim().particleCount, 92);
    EXPECT_EQ(form->gestures().lastMouseX, 100);
    EXPECT_EQ(form->gestures().lastMouseY, 100);

    release({100, 100}, Qt::LeftButton);
    EXPECT_TRUE(testsupport::child<QTimer>(*form, "timer")->isActive());
    testsupport::child<QTimer>(*form, "timer")->stop();
  }
}

TEST_F(FlatPressTest, ReachIsFivePixelsInclusive) {
  placeFlat(9, 50, 50);
  press({53, 54}, Qt::LeftButton); // exactly 5 away
  EXPECT_EQ(form->run().selectedParticle(), 9);
  form->setSelectedParticle(0);
  press({53, 54.01f}, Qt::LeftButton);
  EXPECT_EQ(form->run().selectedParticle(), 0);
}

TEST_F(FlatPressTest, RightPressRemovesTheSelectedParticle) {
  const struct {
    const char *what;
    std::int32_t selectedBefore;
    bool inReach; // particle 30 lies under the press
    int removed;  // 0: none
  } cases[] = {
      {"the one within reach", 0, true, 30},
      {"the earlier selection when none is in reach", 20, false, 20},
      {"nothing when nothing was ever selected", 0, false, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    SetUp();
    if (c.inReach)
      placeFlat(30, 200, 120);
    form->setSelectedParticle(c.selectedBefore);
    const std::vector<Vektor::Vector3> before = [&] {
      std::vector<Vektor::Vector3> p;
      for (int i = 1; i <= sim().particleCount; ++i)
        p.push_back(sim().particles[i].position);
      return p;
    }();

    press({200, 120}, Qt::RightButton);
    EXPECT_FALSE(testsupport::child<QTimer>(*form, "timer")->isActive());

    if (c.removed == 0) {
      EXPECT_EQ(sim().particleCount, 92);
      continue;
    }
    ASSERT_EQ(sim().particleCount, 91);
    // The particle after it moved into its place.
    EXPECT_EQ(sim().particles[c.removed].position.x,
              before[c.removed].x); // before is 0-based: old c.removed + 1
    EXPECT_EQ(sim().particles[c.removed].position.y, before[c.removed].y);
    // The removed particle was the selection, which now names none.
    EXPECT_EQ(form->run().selectedParticle(), 0);
  }
}

TEST_F(FlatPressTest, RightPressMarksThePickedParticleAfterTheRemoval) {
  placeFlat(30, 200, 120);
  const int pickedOld = 60; // above the removed one: it moves down to 59
  std::vector<int> partners;
  for (int i = 1; i <= sim().particleCount; ++i)
    if (i != pickedOld && sim().bonds[i][pickedOld] == 1)
      partners.push_back(i < 30 ? i : i - 1);
  ASSERT_FALSE(partners.empty());
  setPick(pickedOld);

  press({200, 120}, Qt::RightButton);

  ASSERT_EQ(sim().particleCount, 91);
  EXPECT_EQ(form->run().pointedParticle(), pickedOld - 1);
  int marked = 0;
  for (int i = 1; i <= sim().particleCount; ++i)
    marked += sim().particles[i].marked == true;
  EXPECT_EQ(marked, static_cast<int>(partners.size()));
  for (int i : partners)
    EXPECT_EQ(sim().particles[i].marked, true) << i;
}

TEST_F(FlatPressTest, RightPressOnThePickedParticleRemovesItAndMarksNothing) {
  placeFlat(30, 200, 120);
  setPick(30);
  press({200, 120}, Qt::RightButton);
  EXPECT_EQ(sim().particleCount, 91);
  EXPECT_EQ(form->run().pointedParticle(), 0);
  for (int i = 1; i <= sim().particleCount; ++i)
    EXPECT_EQ(sim().particles[i].marked, false) << i;
}

TEST_F(FlatPressTest, OtherPressesLeaveTheTimerRunningAndTouchOnlyThePosition) {
  const struct {
    const char *what;
    Qt::MouseButton button;
    Qt::CheckState ogl;
  } cases[] = {
      {"middle button", Qt::MiddleButton, Qt::Unchecked},
      {"left with OGL grey", Qt::LeftButton, Qt::PartiallyChecked},
      {"right with OGL grey", Qt::RightButton, Qt::PartiallyChecked},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::child<QCheckBox>(*form, "OGLcheckbox")->setCheckState(c.ogl);
    placeFlat(30, 150, 90);
    form->setSelectedParticle(12);
    // The middle button only takes the press position.
    press({0, 0}, Qt::MiddleButton);
    ASSERT_EQ(form->gestures().lastMouseX, 0);
    ASSERT_EQ(form->gestures().lastMouseY, 0);
    const QImage image = flat().image();
    testsupport::child<QTimer>(*form, "timer")->start();

    press({150, 90}, c.button);

    EXPECT_TRUE(testsupport::child<QTimer>(*form, "timer")->isActive());
    EXPECT_EQ(form->run().selectedParticle(), 12);
    EXPECT_EQ(sim().particleCount, 92);
    EXPECT_EQ(flat().image(), image);
    EXPECT_EQ(form->gestures().lastMouseX, 150);
    EXPECT_EQ(form->gestures().lastMouseY, 90);
    testsupport::child<QTimer>(*form, "timer")->stop();
  }
}

TEST_F(FlatPressTest, PressesFindTheParticlesWhereTheFlatViewDrewThem) {
  ASSERT_NO_FATAL_FAILURE(drawFlatOnce());
  const int alone = isolatedParticle();
  ASSERT_NE(alone, 0);
  ASSERT_NO_FATAL_FAILURE(expectPressSelects(alone));

  // The selection line runs from that point to the pointer, and stays
  // while no flat draw runs.
  const QPointF to = drawn(alone) + QPointF(60, 25);
  move(to);
  form->tick(); // paused: the flat view is not drawn again
  const QImage image = flat().image();
  for (int k = 10; k <= 100; k += 10) {
    const QPointF p = drawn(alone) + (to - drawn(alone)) * (k / 100.0);
    int black = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        black +=
            image.pixelColor(static_cast<int>(p.x()) + dx,
                             static_cast<int>(p.y()) + dy) == QColor(Qt::black);
    EXPECT_GT(black, 0) << k;
  }
  EXPECT_EQ(sim().particleCount, 92);
}

namespace {

// The picture on show stays as it was drawn when the window is resized while
// paused (nothing draws the flat view then): a press must find the particles
// where that picture shows them, not about the new centre of the view.
TEST_F(FlatPressTest, AfterAResizeWhilePausedPressesFindTheParticlesOnShow) {
  ASSERT_NO_FATAL_FAILURE(drawFlatOnce());
  const int alone = isolatedParticle();
  ASSERT_NE(alone, 0);
  const std::int32_t centreX = form->flatView().flatCentreX;
  const std::int32_t centreY = form->flatView().flatCentreY;

  form->resize(700, 480);
  QTRY_COMPARE(form->size(), QSize(700, 480));
  ASSERT_NE(form->flatView().flatCentreX, centreX);
  ASSERT_NE(form->flatView().flatCentreY, centreY);
  form->tick(); // paused: the flat view is not drawn again
  ASSERT_NO_FATAL_FAILURE(expectPressSelects(alone));

  // The next running step draws about the new centre, and presses follow.
  ASSERT_NO_FATAL_FAILURE(drawFlatOnce());
  const int next = isolatedParticle();
  ASSERT_NE(next, 0);
  ASSERT_NO_FATAL_FAILURE(expectPressSelects(next));
}

} // namespace
