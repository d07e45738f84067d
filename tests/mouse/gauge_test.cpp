// Drags on the axis gauge set the screen direction of one axis of the flat
// projection.
#include "mouse_fixture.h"
#include "tests/support/form_controls.h"
#include "tests/support/form_internals.h"

namespace {

// Fixes the gauge's size, so that the pointer positions in the tests can be written as plain
// pixels: the centre of 94 x 86 is (47, 43).
class GaugeTest : public MouseTest {
protected:
  // The base set-up comes first, as the lines after it work on the form.
  void SetUp() override {
    MouseTest::SetUp();
    chooseFlatView();
    // A drawing area of 94 x 86 inside the two-pixel border.
    testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")->resize(98, 90);
    ASSERT_EQ(testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")
                  ->contentsRect()
                  .size(),
              QSize(94, 86));
    // The picture has to have taken on the new width as well, not just the widget, before
    // positions on it mean anything.
    ASSERT_EQ(testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")
                  ->picture()
                  .scaleWidth(),
              94);
  }
};

// Gathers the three axes so that a table can name one of them by a pointer to member.
struct Axes {
  Vektor::Vector3 ex, ey, ez;
};

Axes axesOf(const Vektor::CoordFrame &f) { return {f.ex, f.ey, f.ez}; }

} // namespace

TEST_F(GaugeTest, TheButtonsChooseTheAxisAndThePointerItsTip) {
  const struct {
    Qt::MouseButtons held;
    Qt::KeyboardModifiers keys;
    Vektor::Vector3 Axes::*axis; // nullptr: none is set
  } buttons[] = {
      {Qt::LeftButton, Qt::NoModifier, &Axes::ex},
      {Qt::RightButton, Qt::NoModifier, &Axes::ey},
      {Qt::LeftButton | Qt::RightButton, Qt::NoModifier, &Axes::ez},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, &Axes::ex},
      {Qt::MiddleButton, Qt::NoModifier, nullptr},
      {Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier, nullptr},
      {Qt::NoButton, Qt::NoModifier, nullptr},
  };
  // Twenty pixels from the centre make one unit, with y growing downwards. (57.5, 38) is 10.5 to
  // the right and 5 up, hence 0.525 and -0.25.
  const struct {
    QPointF at;
    float x, y;
  } tips[] = {{{47, 43}, 0, 0},
              {{67, 43}, 1, 0},
              {{27, 63}, -1, 1},
              {{57.5, 38}, 0.525f, -0.25f}};
  for (const auto &b : buttons)
    for (const auto &t : tips) {
      SCOPED_TRACE(testing::Message()
                   << b.held << " at " << t.at.x() << ", " << t.at.y());
      // Start from a frame whose every component is known and distinct.
      Vektor::CoordFrame &frame = FormInternals::flatView(*form).flatFrame;
      // Set again for each pair of buttons and tip, because the drag before may have written to
      // the same frame.
      frame.origin = {5, 6, 7};
      frame.ex = {0.1f, 0.2f, 0.3f};
      frame.ey = {0.4f, 0.5f, 0.6f};
      frame.ez = {0.7f, 0.8f, 0.9f};
      // A copy, changed in x and y of the chosen axis alone: its z and the other two axes must
      // come through the drag as they were.
      Axes expected = axesOf(frame);
      if (b.axis != nullptr) {
        (expected.*b.axis).x = t.x;
        (expected.*b.axis).y = t.y;
      }

      dragOnGauge(t.at, b.held);

      // `frame` is a reference into the form, so this reads what the drag left there.
      const Axes actual = axesOf(frame);
      for (auto axis : {&Axes::ex, &Axes::ey, &Axes::ez}) {
        EXPECT_EQ((actual.*axis).x, (expected.*axis).x);
        EXPECT_EQ((actual.*axis).y, (expected.*axis).y);
        EXPECT_EQ((actual.*axis).z, (expected.*axis).z);
      }
      EXPECT_EQ(frame.origin.x, 5);
      EXPECT_EQ(frame.origin.y, 6);
      EXPECT_EQ(frame.origin.z, 7);
    }
}

TEST_F(GaugeTest, TheNextTickShowsTheDraggedArrow) {
  // 20 right and 20 up of the centre, which sets ex to (1, -1).
  dragOnGauge({67, 23}, Qt::LeftButton);
  const QColor red(255, 0, 0);
  // Halfway along the new arrow, and not red yet: the drag changes the frame, and the drawing
  // waits for the tick.
  EXPECT_NE(testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")
                ->picture()
                .image()
                .pixelColor(57, 33),
            red);
  form->tick();
  // Red from the centre (47, 43) up to the tip at (67, 23).
  const QImage after =
      testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")
          ->picture()
          .image();
  EXPECT_EQ(after.pixelColor(57, 33), red);
  // One pixel short of the tip on the same diagonal, so the arrow is seen to reach its end.
  EXPECT_EQ(after.pixelColor(66, 24), red);
}
