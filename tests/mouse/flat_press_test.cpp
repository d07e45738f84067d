// Presses on the flat view: the hit test on the flat points with its red
// circles, the removal by the right button, the timer held off while a
// button is down, and the selection line on the flat picture.
#include "mouse_fixture.h"

#include <QLineF>

#include <cmath>
#include <vector>

namespace {

const QColor red(255, 0, 0);

class FlatPressTest : public MouseTest {
protected:
  void SetUp() override {
    MouseTest::SetUp();
    chooseFlatView();
    // Every particle far off, so that only the ones a test places are near.
    for (int i = 1; i <= sim().particleCount; ++i) {
      sim().particles[i].flatX = 1000;
      sim().particles[i].flatY = 1000;
    }
    flat().clear();
  }

  ImagePicture &flat() { return view()->flatPicture(); }

  // Puts particle i's flat point at (x, y) of the view.
  void placeFlat(int i, float x, float y) {
    sim().particles[i].flatX = x - sim().flatCentreX;
    sim().particles[i].flatY = y - sim().flatCentreY;
  }

  void setPick(std::int32_t name) { form->scene().pickedName = name; }
};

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
    form->selectedParticle = 0;
    flat().clear();
    placeFlat(40, 103, 100);   // 3 pixels off
    placeFlat(12, 100, 96);    // 4 pixels off
    placeFlat(5, 100, 105.5f); // just beyond reach
    setPick(c.pick);

    press({100, 100}, Qt::LeftButton);
    EXPECT_FALSE(form->timer->isActive());
    EXPECT_EQ(form->selectedParticle, c.expected);
    EXPECT_TRUE(redRingAt(flat().image(), 103, 100));
    EXPECT_TRUE(redRingAt(flat().image(), 100, 96));
    EXPECT_FALSE(redRingAt(flat().image(), 100, 105));
    EXPECT_EQ(sim().particleCount, 92);
    EXPECT_EQ(form->lastMouseX, 100);
    EXPECT_EQ(form->lastMouseY, 100);

    release({100, 100}, Qt::LeftButton);
    EXPECT_TRUE(form->timer->isActive());
    form->timer->stop();
  }
}

TEST_F(FlatPressTest, ReachIsFivePixelsInclusive) {
  placeFlat(9, 50, 50);
  press({53, 54}, Qt::LeftButton); // exactly 5 away
  EXPECT_EQ(form->selectedParticle, 9);
  form->selectedParticle = 0;
  press({53, 54.01f}, Qt::LeftButton);
  EXPECT_EQ(form->selectedParticle, 0);
}

TEST_F(FlatPressTest, RightPressRemovesTheSelectedParticle) {
  const struct {
    const char *what;
    std::int16_t selectedBefore;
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
    form->selectedParticle = c.selectedBefore;
    const std::vector<Vektor::Vector3> before = [&] {
      std::vector<Vektor::Vector3> p;
      for (int i = 1; i <= sim().particleCount; ++i)
        p.push_back(sim().particles[i].position);
      return p;
    }();

    press({200, 120}, Qt::RightButton);
    EXPECT_FALSE(form->timer->isActive());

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
    EXPECT_EQ(form->selectedParticle, 0);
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
  EXPECT_EQ(ogl::pickedItem(form->scene()), pickedOld - 1);
  int marked = 0;
  for (int i = 1; i <= sim().particleCount; ++i)
    marked += sim().particles[i].marked == physik::flagTrue;
  EXPECT_EQ(marked, static_cast<int>(partners.size()));
  for (int i : partners)
    EXPECT_EQ(sim().particles[i].marked, physik::flagTrue) << i;
}

TEST_F(FlatPressTest, RightPressOnThePickedParticleRemovesItAndMarksNothing) {
  placeFlat(30, 200, 120);
  setPick(30);
  press({200, 120}, Qt::RightButton);
  EXPECT_EQ(sim().particleCount, 91);
  EXPECT_EQ(ogl::pickedItem(form->scene()), 0);
  for (int i = 1; i <= sim().particleCount; ++i)
    EXPECT_EQ(sim().particles[i].marked, physik::flagFalse) << i;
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
    form->OGLcheckbox->setCheckState(c.ogl);
    placeFlat(30, 150, 90);
    form->selectedParticle = 12;
    form->lastMouseX = form->lastMouseY = 0;
    const QImage image = flat().image();
    form->timer->start();

    press({150, 90}, c.button);

    EXPECT_TRUE(form->timer->isActive());
    EXPECT_EQ(form->selectedParticle, 12);
    EXPECT_EQ(sim().particleCount, 92);
    EXPECT_EQ(flat().image(), image);
    EXPECT_EQ(form->lastMouseX, 150);
    EXPECT_EQ(form->lastMouseY, 90);
    form->timer->stop();
  }
}

TEST_F(FlatPressTest, PressesFindTheParticlesWhereTheFlatViewDrewThem) {
  // One running step draws the flat view and keeps its points.
  form->pauseButton_Click();
  form->timer_Timer();
  form->pauseButton_Click();
  ASSERT_EQ(sim().stepCount, 1);
  const double originX = sim().flatFrame.origin.x;
  const double originY = sim().flatFrame.origin.y;

  // A particle with no other within ten pixels of its drawn point.
  auto drawn = [&](int i) {
    return QPointF(std::nearbyint(originX + sim().particles[i].flatX),
                   std::nearbyint(originY + sim().particles[i].flatY));
  };
  int alone = 0;
  for (int i = 1; i <= sim().particleCount && alone == 0; ++i) {
    bool isolated = true;
    for (int j = 1; j <= sim().particleCount; ++j)
      if (j != i && QLineF(drawn(i), drawn(j)).length() < 10)
        isolated = false;
    if (isolated)
      alone = i;
  }
  ASSERT_NE(alone, 0);
  const QPoint centre = drawn(alone).toPoint();
  // Its grey circle of radius 7.5 is there on the picture.
  EXPECT_EQ(flat().image().pixelColor(centre + QPoint(7, 0)),
            QColor(128, 128, 128));

  setPick(0);
  press(drawn(alone), Qt::LeftButton);
  EXPECT_EQ(form->selectedParticle, alone);
  EXPECT_GT(redAround(flat().image(), centre.x(), centre.y()), 12);
  release(drawn(alone), Qt::LeftButton);
  form->timer->stop();

  // The selection line runs from that point to the pointer, and stays
  // while no flat draw runs.
  const QPointF to = drawn(alone) + QPointF(60, 25);
  move(to);
  form->timer_Timer(); // paused: the flat view is not drawn again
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
