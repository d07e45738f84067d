// The flat view's ticks pick among the points of the last 3-D build. After
// a removal those points must go on naming their particles: the pick then
// stays on its particle and never names a number beyond the live ones.
#include "display/draw_items.h"
#include "display/gl_basic.h"
#include "display/pick.h"
#include "display/render_state.h"
#include "tests/support/form_controls.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scripted_uniform.h"
#include "tests/support/shown_form.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PickAfterRemovalTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::openForm(form, messages));
    form->tick();
  }

  physik::SimulationState &sim() { return form->run().editState(); }

  // Puts the pointer on the particle nearest the eye, picks it in 3-D and
  // then turns to the flat view, whose tick picks among the same points.
  int pickFrontThenGoFlat() {
    int front = 1;
    auto screen = [&](int i) {
      return glBasic::projectPoint(form->gl(), sim().particles[i].position);
    };
    for (int i = 2; i <= sim().particleCount; ++i)
      if (screen(i).z < screen(front).z)
        front = i;
    const Vektor::Vector3 at = screen(front);
    ViewPicture *view =
        testsupport::child<ViewPicture>(*form, "anzeigePicture");
    const QPointF local = QPointF(at.x, at.y) + view->contentsRect().topLeft();
    QMouseEvent move(QEvent::MouseMove, local, view->mapToGlobal(local),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    form->tick();
    testsupport::child<QCheckBox>(*form, "OGLcheckbox")
        ->setCheckState(Qt::Unchecked);
    form->tick();
    return front;
  }

  void removeWithRandom(int index) {
    const int n = sim().particleCount;
    testsupport::ScriptedUniform random{
        {n > 1 ? static_cast<float>(index - 1) / static_cast<float>(n - 1)
               : 0.0f}};
    physik::UniformSource *own = sim().random;
    sim().random = &random;
    QTest::mouseClick(testsupport::child<QPushButton>(*form, "Command2"),
                      Qt::LeftButton);
    sim().random = own;
  }

  testsupport::RecordingMessages messages;
  std::unique_ptr<SimulationForm> form;
};

TEST_F(PickAfterRemovalTest, TheFlatViewsPickStaysOnItsParticle) {
  const int front = pickFrontThenGoFlat();
  ASSERT_FALSE(
      testsupport::child<ViewPicture>(*form, "anzeigePicture")->glViewShown());
  ASSERT_EQ(form->run().pointedParticle(), front);
  ASSERT_GT(front, 2);
  ASSERT_LT(front, 91);

  const struct {
    const char *what;
    int removed;
    int pickedAfter; // in terms of the particles before the removal
  } cases[] = {{"one below", front - 1, front},
               {"one above", front + 1, front},
               {"the last", 92, front},
               {"the picked one", front, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    SetUp();
    ASSERT_EQ(pickFrontThenGoFlat(), front);
    const Vektor::Vector3 pickedPosition = sim().particles[front].position;

    removeWithRandom(c.removed);
    ASSERT_EQ(sim().particleCount, 91);
    form->tick();

    const std::int32_t picked = form->run().pointedParticle();
    ASSERT_LE(picked, sim().particleCount);
    if (c.pickedAfter != 0) {
      ASSERT_GT(picked, 0);
      const Vektor::Vector3 &p = sim().particles[picked].position;
      EXPECT_EQ(p.x, pickedPosition.x);
      EXPECT_EQ(p.y, pickedPosition.y);
      EXPECT_EQ(p.z, pickedPosition.z);
    } else {
      // The number now belongs to the particle that moved into the slot,
      // which lies elsewhere.
      EXPECT_NE(picked, front);
    }
  }
}

TEST_F(PickAfterRemovalTest, RemovingEveryParticleNeverLeavesAPickBeyondThem) {
  pickFrontThenGoFlat();
  while (sim().particleCount > 0) {
    removeWithRandom(1);
    form->tick();
    ASSERT_LE(form->run().pointedParticle(), sim().particleCount);
    ASSERT_GE(form->run().pointedParticle(), 0);
  }
  // And beyond: nothing left to remove, nothing to pick.
  QTest::mouseClick(testsupport::child<QPushButton>(*form, "Command2"),
                    Qt::LeftButton);
  form->tick();
  EXPECT_EQ(form->run().pointedParticle(), 0);
}

} // namespace
