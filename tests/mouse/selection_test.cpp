// Selecting, marking and measuring on the 3-D view, with the pick of the
// real frame under the pointer.
#include "mouse_fixture.h"
#include "tests/support/form_controls.h"

#include <QLineEdit>
#include <QLocale>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST_F(MouseTest, LeftPressOnAParticleSelectsIt) {
  const int front = frontParticle();
  const QPointF there = at(onScreen(front));
  ASSERT_EQ(pickAt(there), front);

  // The timer keeps running: only a flat-view press holds it off.
  testsupport::child<QTimer>(*form, "timer")->start();
  press(there, Qt::LeftButton);
  EXPECT_EQ(form->run().selectedParticle(), front);
  EXPECT_TRUE(testsupport::child<QTimer>(*form, "timer")->isActive());
  testsupport::child<QTimer>(*form, "timer")->stop();
  EXPECT_EQ(form->gestures().lastMouseX, std::nearbyint(there.x()));
  EXPECT_EQ(form->gestures().lastMouseY, std::nearbyint(there.y()));
  EXPECT_EQ(sim().particleCount, 92);

  // A press with nothing under the pointer keeps the selection.
  ASSERT_EQ(pickAt({3, 3}), 0);
  press({3, 3}, Qt::LeftButton);
  EXPECT_EQ(form->run().selectedParticle(), front);
}

TEST_F(MouseTest, MovingOverAnotherParticleShowsTheirDistance) {
  const int front = frontParticle();
  ASSERT_NO_FATAL_FAILURE(selectWithAClick(front));
  EXPECT_TRUE(
      testsupport::child<QLineEdit>(*form, "StatusText")->text().isEmpty());

  const int other = pickableAwayFrom(front);
  ASSERT_NE(other, 0);
  // The last pick found the selected particle; the pointer goes straight
  // onto the other without a tick between: the distance is the other's.
  ASSERT_EQ(pickAt(at(onScreen(front))), front);
  move(at(onScreen(other)));
  EXPECT_EQ(testsupport::child<QLineEdit>(*form, "StatusText")->text(),
            distanceText(sim(), front, other));

  // Away from every particle nothing is measured.
  move({4, 4});
  EXPECT_TRUE(
      testsupport::child<QLineEdit>(*form, "StatusText")->text().isEmpty());
}

TEST_F(MouseTest, NothingIsMeasuredWithoutASelection) {
  const int front = frontParticle();
  ASSERT_EQ(pickAt(at(onScreen(front))), front);
  move(at(onScreen(front)));
  EXPECT_TRUE(
      testsupport::child<QLineEdit>(*form, "StatusText")->text().isEmpty());
}

TEST_F(MouseTest, RightPressMarksTheBondedPartnersOfThePickedParticleOnly) {
  const int front = frontParticle();
  ASSERT_EQ(pickAt(at(onScreen(front))), front);
  // The diagonal means nothing, and a mark already set stays.
  sim().bonds[front][front] = 1;
  int earlier = 0;
  for (int i = 1; i <= sim().particleCount && earlier == 0; ++i)
    if (i != front && sim().bonds[i][front] != 1)
      earlier = i;
  sim().particles[earlier].marked = true;

  testsupport::child<QTimer>(*form, "timer")->start();
  press(at(onScreen(front)), Qt::RightButton);
  EXPECT_TRUE(testsupport::child<QTimer>(*form, "timer")->isActive());
  testsupport::child<QTimer>(*form, "timer")->stop();

  int partners = 0;
  for (int i = 1; i <= sim().particleCount; ++i) {
    SCOPED_TRACE(i);
    const bool partner = i != front && sim().bonds[i][front] == 1;
    partners += partner;
    const bool marked = partner || i == earlier;
    EXPECT_EQ(sim().particles[i].marked, marked ? true : false);
  }
  EXPECT_GE(partners, 3);
  // A right press selects nothing and, in 3-D, removes nothing.
  EXPECT_EQ(form->run().selectedParticle(), 0);
  EXPECT_EQ(sim().particleCount, 92);
}

TEST_F(MouseTest, SelectionLineRunsOverTheFrameFromTheParticleAsDrawn) {
  const int front = frontParticle();
  const QPointF from = at(onScreen(front));
  ASSERT_EQ(pickAt(from), front);
  press(from, Qt::LeftButton);
  release(from, Qt::LeftButton);
  testsupport::child<QTimer>(*form, "timer")->stop();
  form->tick(); // a fresh frame with nothing over it

  // Towards the middle of the view, across the lit shell.
  const QPointF to(view()->contentsRect().width() / 2.0,
                   view()->contentsRect().height() / 2.0);
  GlView &gl = view()->glView();
  const double ratio = gl.devicePixelRatioF();
  // The darkest pixel round each point of the segment: a one-pixel line
  // passes through every such 3 x 3 patch.
  auto darkestAlongLine = [&] {
    gl.makeCurrent();
    std::vector<int> darkest;
    for (int k = 4; k <= 96; ++k) {
      const QPointF p = from + (to - from) * (k / 100.0);
      const auto x = static_cast<GLint>(std::floor(p.x() * ratio));
      const auto y = static_cast<GLint>(form->gl().viewport[3] - 1 -
                                        std::floor(p.y() * ratio));
      GLubyte rgba[9][4] = {};
      glReadPixels(x - 1, y - 1, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      int least = 3 * 255;
      for (const auto &px : rgba)
        least = std::min(least, px[0] + px[1] + px[2]);
      darkest.push_back(least);
    }
    return darkest;
  };
  int litBefore = 0;
  for (int b : darkestAlongLine())
    litBefore += b > 0;
  ASSERT_GT(litBefore, 10);

  move(to);
  for (int b : darkestAlongLine())
    EXPECT_EQ(b, 0);

  // The next frame has no line.
  form->tick();
  int litAfter = 0;
  for (int b : darkestAlongLine())
    litAfter += b > 0;
  EXPECT_EQ(litAfter, litBefore);
}
