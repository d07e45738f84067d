// Right drags on the 3-D view: the orbit about the target and the Shift zoom,
// and the drags that move nothing.
#include "mouse_fixture.h"

#include "tests/support/distance.h"

#include <cmath>

namespace {

using Vektor::Vector3;

using testsupport::distance;

// The tolerance applies to each component by itself, not to the distance between the points. A
// tolerance of 0 demands equal values.
void expectNear(const Vector3 &actual, const Vector3 &expected, double tol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// v turned by `degrees` about the axis through the origin, right-hand rule.
Vector3 turned(const Vector3 &v, const Vector3 &axis, double degrees) {
  // Rodrigues' rotation formula, with the sums in double. The axis must have length 1, or the
  // result is scaled as well. For v = (1, 0, 0) about (0, 0, 1) by 90 degrees, k is (0, 1, 0) and
  // d is 0, which gives (0, 1, 0) up to rounding.
  const double a = degrees * 3.14159265358979 / 180;
  const double c = std::cos(a), s = std::sin(a);
  const double d =
      double(axis.x) * v.x + double(axis.y) * v.y + double(axis.z) * v.z;
  const Vector3 k = Vektor::crossProduct(axis, v);
  return Vector3{static_cast<float>(v.x * c + k.x * s + axis.x * d * (1 - c)),
                 static_cast<float>(v.y * c + k.y * s + axis.y * d * (1 - c)),
                 static_cast<float>(v.z * c + k.z * s + axis.z * d * (1 - c))};
}

// Compares without a tolerance, because it serves the drags that must leave the camera untouched:
// even a renormalised axis would count as a change.
bool sameFrame(const Vektor::CoordFrame &a, const Vektor::CoordFrame &b) {
  auto same = [](const Vector3 &u, const Vector3 &v) {
    return u.x == v.x && u.y == v.y && u.z == v.z;
  };
  return same(a.origin, b.origin) && same(a.ex, b.ex) && same(a.ey, b.ey) &&
         same(a.ez, b.ez);
}

} // namespace

TEST_F(MouseTest, OrbitWithoutMovementKeepsTheDirectionAndPutsTheEye300Back) {
  const Vektor::CoordFrame before = form->gl().cameraFrame;
  // The view starts with the eye at 400, so the 300 checked below can come only from the drag and
  // not from the starting position.
  ASSERT_NEAR(distance(before.origin, form->gestures().lookTarget), 400, 1e-3);

  press({120, 80}, Qt::RightButton);
  move({120, 80}, Qt::RightButton);

  const Vektor::CoordFrame &after = form->gl().cameraFrame;
  // Renormalising in 32-bit floats moves the axes only in the last digits.
  expectNear(after.ez, before.ez, 1e-5);
  expectNear(after.ey, before.ey, 1e-5);
  EXPECT_NEAR(distance(after.origin, form->gestures().lookTarget), 300, 1e-3);
  // Tolerance 0: the eye has to be computed from the target and the new ez, not moved from its old
  // place, where rounding would add up over many moves.
  expectNear(after.origin,
             Vektor::pointAlong(form->gestures().lookTarget, after.ez, -300),
             0);
  // The modelview follows: the target lands in the middle of the view.
  const Vector3 target =
      glBasic::projectPoint(form->gl(), form->gestures().lookTarget);
  EXPECT_NEAR(target.x, view()->contentsRect().width() / 2.0, 1e-3);
  EXPECT_NEAR(target.y, view()->contentsRect().height() / 2.0, 1e-3);
  EXPECT_EQ(form->gestures().lastMouseX, 120);
  EXPECT_EQ(form->gestures().lastMouseY, 80);
}

TEST_F(MouseTest, OrbitTurnsOneDegreePerPixelAboutTheVerticalAndTheRightAxis) {
  const Vector3 up{0, 0, 1};
  press({200, 150}, Qt::RightButton);
  move({200, 150}, Qt::RightButton); // eye to 300 units, nothing turned
  const Vektor::CoordFrame start = form->gl().cameraFrame;

  // Ten pixels to the right: the eye goes right round the target.
  move({210, 150}, Qt::RightButton);
  const Vektor::CoordFrame right = form->gl().cameraFrame;
  // The expected axis is worked out from the frame after the first move, since that move already
  // renormalised the axes. Ten pixels make ten degrees about the vertical.
  expectNear(right.ez, turned(start.ez, up, 10), 5e-5);
  // The sign tells the two ways round apart: the eye's path must have a positive part along the
  // old right axis.
  EXPECT_GT(Vektor::dotProduct(Vektor::vectorFromTo(start.origin, right.origin),
                               start.ex),
            0);
  EXPECT_EQ(form->gestures().lastMouseX, 210);

  // Five pixels down (a half-pixel position counts as its nearest pixel
  // afterwards): the eye sinks and the view tilts up.
  move({210, 155.5f}, Qt::RightButton);
  const Vektor::CoordFrame down = form->gl().cameraFrame;
  // From 150 to 155.5 is 5.5 pixels and so 5.5 degrees: the fraction counts in the turn, although
  // the stored position is a whole number.
  expectNear(down.ez, turned(right.ez, right.ex, 5.5), 5e-5);
  // The eye lies at the target minus 300 times ez, so a lower eye and a larger ez.z are two sides
  // of the same turn.
  EXPECT_LT(down.origin.z, right.origin.z);
  EXPECT_GT(down.ez.z, right.ez.z);
  EXPECT_EQ(form->gestures().lastMouseY, 156);
  EXPECT_NEAR(distance(down.origin, form->gestures().lookTarget), 300, 1e-3);
  // The tilt turns about ex itself, which therefore has to stay.
  expectNear(down.ex, right.ex, 5e-5);
}

TEST_F(MouseTest, OtherDragsMoveNothingAndKeepTheLastPressPosition) {
  // `pressed` is the button of the press event and `held` the set reported during the move; they
  // differ in the case with both buttons down.
  const struct {
    const char *what;
    Qt::MouseButton pressed;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers keys;
  } drags[] = {
      {"right with Ctrl", Qt::RightButton, Qt::RightButton,
       Qt::ControlModifier},
      {"right with Alt", Qt::RightButton, Qt::RightButton, Qt::AltModifier},
      {"right with Shift and Ctrl", Qt::RightButton, Qt::RightButton,
       Qt::ShiftModifier | Qt::ControlModifier},
      {"left", Qt::LeftButton, Qt::LeftButton, Qt::NoModifier},
      {"left with Shift", Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier},
      {"left and right", Qt::RightButton, Qt::LeftButton | Qt::RightButton,
       Qt::NoModifier},
      {"middle", Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier},
      {"no button", Qt::NoButton, Qt::NoButton, Qt::NoModifier},
  };
  for (const auto &d : drags) {
    SCOPED_TRACE(d.what);
    if (d.pressed != Qt::NoButton)
      press({50, 60}, d.pressed);
    // Taken after the press, so that the comparison covers the move alone.
    const Vektor::CoordFrame camera = form->gl().cameraFrame;
    const auto modelview = form->gl().modelviewMatrix;
    const double fovY = form->gl().fovY;
    const float fieldOfView = form->gestures().fieldOfView;
    const std::int32_t lastX = form->gestures().lastMouseX,
                       lastY = form->gestures().lastMouseY;

    // 40 pixels each way from the press, far enough that an orbit or a zoom would show plainly.
    move({90, 20}, d.held, d.keys);

    EXPECT_TRUE(sameFrame(form->gl().cameraFrame, camera));
    EXPECT_EQ(form->gl().modelviewMatrix, modelview);
    EXPECT_EQ(form->gl().fovY, fovY);
    EXPECT_EQ(form->gestures().fieldOfView, fieldOfView);
    EXPECT_EQ(form->gestures().lastMouseX, lastX);
    EXPECT_EQ(form->gestures().lastMouseY, lastY);
    // Every move still tells the next pick where the pointer is.
    EXPECT_EQ(form->gestures().mausX, 90);
    EXPECT_EQ(form->gestures().mausY, 20);
    if (d.pressed != Qt::NoButton)
      release({90, 20}, d.pressed);
  }
}

TEST_F(MouseTest, ShiftZoomStepsOneDegreePerEventWithinTenTo160) {
  // The size of the movement does not matter, its sign does: up narrows the angle by one degree,
  // down widens it, none leaves it. From 158, three events of 300 pixels give 159, 160 and then
  // 160 again at the limit.
  const struct {
    const char *what;
    float start;
    float dy; // pointer movement per event
    float expected[3];
  } zooms[] = {
      {"up from 12", 12, -10, {11, 10, 10}},
      {"up by a fraction", 12, -0.25f, {11, 10, 10}},
      {"far down from 158", 158, 300, {159, 160, 160}},
      {"no movement", 42, 0, {42, 42, 42}},
  };
  for (const auto &z : zooms) {
    SCOPED_TRACE(z.what);
    // Puts each case at its own angle; without it a case would go on from where the one before
    // ended.
    form->setFieldOfView(z.start);
    float y = 200;
    press({300, y}, Qt::RightButton, Qt::ShiftModifier);
    for (float expected : z.expected) {
      y += z.dy;
      move({300, y}, Qt::RightButton, Qt::ShiftModifier);
      // Whole degrees are exact in float and double, so plain equality holds in both places where
      // the angle is kept.
      EXPECT_EQ(form->gestures().fieldOfView, expected);
      EXPECT_EQ(form->gl().fovY, expected);
      EXPECT_EQ(form->gl().zNear, 0.5);
      EXPECT_EQ(form->gl().zFar, 10000);
      // nearbyint rounds halves to even by default: in the fractional case y is 199.75, 199.5 and
      // 199.25, stored as 200, 200 and 199.
      EXPECT_EQ(form->gestures().lastMouseY,
                static_cast<std::int32_t>(std::nearbyint(y)));
    }
    release({300, y}, Qt::RightButton);
  }
}

TEST_F(MouseTest, FirstZoomStepGoesOneDegreeFromTheStartingView) {
  // No setFieldOfView here: the angle kept for the gestures and the one in use for drawing must
  // agree from the start, or the first step would jump instead of going from 80 to 79.
  ASSERT_EQ(form->gl().fovY, 80);
  EXPECT_EQ(form->gestures().fieldOfView, 80.0f);
  press({300, 200}, Qt::RightButton, Qt::ShiftModifier);
  move({300, 190}, Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(form->gestures().fieldOfView, 79.0f);
  EXPECT_EQ(form->gl().fovY, 79);
  // The camera itself stays where it was.
  EXPECT_NEAR(
      distance(form->gl().cameraFrame.origin, form->gestures().lookTarget), 400,
      1e-3);
}
