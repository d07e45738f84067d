// The window as it comes up: controls, start-up state, resizing, the timer.
#include "form_fixture.h"
#include "tests/support/form_controls.h"

#include "simulation/nearest.h"
#include "window/axis_picturebox.h"
#include "window/view_picture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// One expected row per control. The geometry is in window coordinates, and the caption is UTF-8,
// which is why the test decodes it with fromUtf8.
struct ControlLayout {
  const char *name;
  const char *caption;
  QRect geometry;
};

// The empty captions stand for a line edit without text and for a widget that captionOf finds no
// text in.
const ControlLayout controls[] = {
    {"tiltButton", "Tilt", {8, 8, 57, 17}},
    {"clearButton", "clear", {72, 8, 57, 17}},
    {"clsCheckbox", "CLS", {144, 8, 57, 17}},
    {"pauseButton", "Pause", {208, 8, 81, 17}},
    {"Command1", "Command1", {312, 8, 81, 17}},
    {"Command2", "l\u00f6schen", {400, 8, 81, 17}},
    {"OGLcheckbox", "OGL", {488, 8, 81, 25}},
    {"attractionButton", "toggle attraction", {544, 8, 121, 25}},
    {"StatusText", "", {696, 8, 185, 25}},
    {"AxisPicturebox", "", {8, 288, 97, 89}},
};

// Push buttons and check boxes share QAbstractButton, so one cast serves both. Any widget that is
// neither a button nor a line edit gives a null string, which compares equal to the empty caption
// in the table.
QString captionOf(QWidget *w) {
  if (auto *b = qobject_cast<QAbstractButton *>(w))
    return b->text();
  if (auto *e = qobject_cast<QLineEdit *>(w))
    return e->text();
  return {};
}

} // namespace

TEST_F(FormTest, ControlsHaveTheirCaptionsPositionsAndSizes) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
  EXPECT_EQ(form->size(), QSize(1047, 707));
  for (const ControlLayout &c : controls) {
    // Adds the control's name to a failure inside the loop, which would otherwise show only the
    // values.
    SCOPED_TRACE(c.name);
    auto *w = form->findChild<QWidget *>(QString::fromLatin1(c.name));
    // Has to stop the test, because the checks below dereference the pointer.
    ASSERT_NE(w, nullptr);
    // A widget's geometry is relative to its parent, so the table's positions are window positions
    // only if the form is the direct parent.
    EXPECT_EQ(w->parentWidget(), form.get());
    EXPECT_EQ(captionOf(w), QString::fromUtf8(c.caption));
    EXPECT_EQ(w->geometry(), c.geometry);
  }
  // Each control is of the kind its name stands for.
  EXPECT_NE(
      qobject_cast<QPushButton *>(form->findChild<QWidget *>("tiltButton")),
      nullptr);
  EXPECT_NE(
      qobject_cast<QCheckBox *>(form->findChild<QWidget *>("OGLcheckbox")),
      nullptr);
  EXPECT_NE(
      qobject_cast<ViewPicture *>(form->findChild<QWidget *>("anzeigePicture")),
      nullptr);
  // The timer is no widget, so it is looked up as a plain QObject.
  EXPECT_NE(qobject_cast<QTimer *>(form->findChild<QObject *>("timer")),
            nullptr);

  EXPECT_EQ(testsupport::child<QCheckBox>(*form, "clsCheckbox")->checkState(),
            Qt::Checked);
  EXPECT_EQ(testsupport::child<QCheckBox>(*form, "OGLcheckbox")->checkState(),
            Qt::Checked);
  EXPECT_TRUE(form->threeDChosen());
  EXPECT_TRUE(testsupport::child<QLineEdit>(*form, "StatusText")->isVisible());
  // The gauge is hidden while OGL is checked; clearing that box brings it up, as the next test
  // shows.
  EXPECT_FALSE(
      testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")->isVisible());
}

TEST_F(FormTest, ViewFillsTheWindowAndTheGaugeLiesOverItsLowerLeft) {
  // Shown, the view ends 1.6 pixels (rounded to 2) short of the right edge
  // and 8 short of the bottom.
  EXPECT_EQ(
      testsupport::child<ViewPicture>(*form, "anzeigePicture")->geometry(),
      QRect(8, 40, 1037, 659));
  EXPECT_TRUE(
      testsupport::child<ViewPicture>(*form, "anzeigePicture")->glViewShown());
  // Both rectangles are in the view's own coordinates, so the GL view must fill the view inside
  // its frame.
  EXPECT_EQ(
      testsupport::child<ViewPicture>(*form, "anzeigePicture")
          ->glView()
          .geometry(),
      testsupport::child<ViewPicture>(*form, "anzeigePicture")->contentsRect());

  testsupport::child<QCheckBox>(*form, "OGLcheckbox")
      ->setCheckState(Qt::Unchecked);
  // childAt passes over hidden widgets, so the gauge must be visible before the stacking can be
  // checked.
  ASSERT_TRUE(
      testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")->isVisible());
  // The gauge covers x 8 to 104 and y 288 to 376. The point (20, 300) lies in both gauge and view,
  // so getting the gauge proves it is on top; (200, 300) lies right of it and must give the view.
  EXPECT_EQ(form->childAt(20, 300),
            testsupport::child<AxisPicturebox>(*form, "AxisPicturebox"));
  EXPECT_EQ(form->childAt(200, 300),
            testsupport::child<ViewPicture>(*form, "anzeigePicture"));
}

TEST_F(FormTest, PicturesHaveTheirColours) {
  const ImagePicture &flat =
      testsupport::child<ViewPicture>(*form, "anzeigePicture")->flatPicture();
  EXPECT_EQ(flat.background(), QColor(Qt::white));
  EXPECT_EQ(flat.foreground(), QColor(Qt::black));
  const ImagePicture &gauge =
      testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")->picture();
  // The gauge's colours come from the desktop's palette, so they are compared with the widget's
  // palette and not with fixed colours.
  EXPECT_EQ(gauge.background(),
            testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")
                ->palette()
                .color(QPalette::Window));
  EXPECT_EQ(gauge.foreground(),
            testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")
                ->palette()
                .color(QPalette::WindowText));
}

TEST_F(FormTest, StartUpBuildsThePausedAssemblyAndPlacesTheCamera) {
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(form->gl().hasContext);
  // Ties the run to the fixture's recorder; without this the empty message list above would prove
  // nothing.
  EXPECT_EQ(sim().messages, &messages);
  EXPECT_EQ(
      form->flatView().flatPicture,
      &testsupport::child<ViewPicture>(*form, "anzeigePicture")->flatPicture());
  // The scene is drawn once at start-up, from the finished assembly.
  EXPECT_EQ(form->scene().records.drawnPoints.count, 92);
  EXPECT_EQ(form->scene().records.drawnTriangles.count, 240);
  EXPECT_EQ(sim().particleCount, 92);
  EXPECT_EQ(sim().triangleCount, 240);
  EXPECT_EQ(sim().paused, true);
  EXPECT_EQ(sim().attractionMode, physik::AttractionMode::none);
  EXPECT_EQ(sim().stepCount, 0);
  EXPECT_EQ(form->gestures().fieldOfView, 80.0f);
  EXPECT_EQ(form->gestures().mausX, 0);
  EXPECT_EQ(form->gestures().mausY, 0);
  EXPECT_EQ(form->run().selectedParticle(), 0);
  EXPECT_EQ(form->gestures().lookTarget.x, 0.0f);
  EXPECT_EQ(form->gestures().lookTarget.y, 0.0f);
  EXPECT_EQ(form->gestures().lookTarget.z, 0.0f);

  // The camera stands 400 units from the origin: 362.523² + 169.047² is about 400². Its ez is the
  // direction back to the origin, 362.523 / 400 = 0.90631 and -169.047 / 400 = -0.42262.
  const Vektor::CoordFrame &camera = form->gl().cameraFrame;
  const struct {
    const char *what;
    Vektor::Vector3 actual, expected;
  } axes[] = {{"origin", camera.origin, {0, -362.523f, 169.047f}},
              {"ex", camera.ex, {1, 0, 0}},
              {"ey", camera.ey, {0, 0.42262f, 0.90631f}},
              {"ez", camera.ez, {0, 0.90631f, -0.42262f}}};
  for (const auto &a : axes) {
    SCOPED_TRACE(a.what);
    // Only the camera's origin has a y beyond 100. Its values are in the hundreds and given to
    // three decimals, so it gets the wider tolerance; the unit axes get the tighter one.
    const float tolerance = std::abs(a.expected.y) > 100 ? 1e-2f : 1e-4f;
    EXPECT_NEAR(a.actual.x, a.expected.x, tolerance);
    EXPECT_NEAR(a.actual.y, a.expected.y, tolerance);
    EXPECT_NEAR(a.actual.z, a.expected.z, tolerance);
  }
  // The modelview looks at the origin: it lies on the eye's axis, 400
  // units away.
  const auto &m = form->gl().modelviewMatrix;
  // The matrix is stored by columns, so elements 12 to 14 are the translation: where the world's
  // origin lands in eye space. The eye looks along -z, hence -400.
  EXPECT_NEAR(m[12], 0, 1e-3);
  EXPECT_NEAR(m[13], 0, 1e-3);
  EXPECT_NEAR(m[14], -400, 1e-3);
}

// Comparing from the first number on also shows that start-up leaves the sequence at its
// beginning: a single draw would shift all five.
TEST_F(FormTest, StartUpSeedsTheRandomSource) {
  physik::MersenneUniform reference;
  reference.seed(physik::startUpSeed);
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(sim().random->nextUniform(), reference.nextUniform());
}

struct ResizeCase {
  QSize window;
  QSize view;
};

// GoogleTest finds this through the type's namespace, so it must stay in the same one as
// ResizeCase. It names a case by its window, such as 600x400.
void PrintTo(const ResizeCase &c, std::ostream *out) {
  *out << c.window.width() << "x" << c.window.height();
}

class FormResizeTest : public FormTest,
                       public testing::WithParamInterface<ResizeCase> {};

TEST_P(FormResizeTest, ViewFollowsTheWindowAndNeverFallsBelowTenPixels) {
  const ResizeCase c = GetParam();
  form->resize(c.window);
  // The window system may apply the new size later, so this runs the event loop until the size has
  // arrived.
  QTRY_COMPARE(form->size(), c.window);
  ViewPicture *view = testsupport::child<ViewPicture>(*form, "anzeigePicture");
  EXPECT_EQ(view->pos(), QPoint(8, 40));
  // For a 600x400 window: 600 - 1.2 x 8 = 590.4 gives 590, and 400 - 1.2 x 40 = 352. For 1x1 both
  // results are negative and the minimum of 10 holds.
  EXPECT_EQ(view->size(), c.view);

  // The GL view, the flat image, the flat centre and the viewport must all follow this one size,
  // the view without its frame.
  const QSize inner = view->contentsRect().size();
  EXPECT_EQ(view->innerWidth(), inner.width());
  EXPECT_EQ(view->innerHeight(), inner.height());
  EXPECT_EQ(view->glView().size(), inner);
  EXPECT_EQ(view->flatPicture().image().size(), inner);
  EXPECT_EQ(form->flatView().flatCentreX, physik::nearest(0.5 * inner.width()));
  EXPECT_EQ(form->flatView().flatCentreY,
            physik::nearest(0.5 * inner.height()));
  EXPECT_EQ(form->gl().logicalWidth, inner.width());
  EXPECT_EQ(form->gl().logicalHeight, inner.height());
  const double ratio = view->glView().devicePixelRatioF();
  // The viewport is in device pixels while the logical size is not: at a ratio of 2, a width of
  // 1000 needs a viewport of 2000.
  EXPECT_EQ(form->gl().viewport[2], physik::nearest(inner.width() * ratio));
  EXPECT_EQ(form->gl().viewport[3], physik::nearest(inner.height() * ratio));

  // A tick draws at the new size without trouble.
  form->tick();
  EXPECT_TRUE(messages.shown.empty());
}

// View size = client size - 1.2 x its position (rounded in 1/15 pixel), at
// least 10 pixels; windows beyond 2194 pixels overflow nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, FormResizeTest,
                         testing::Values(ResizeCase{{1047, 707}, {1037, 659}},
                                         ResizeCase{{1, 1}, {10, 10}},
                                         ResizeCase{{20, 60}, {10, 12}},
                                         ResizeCase{{600, 400}, {590, 352}},
                                         ResizeCase{{2300, 2300}, {2290, 2252}},
                                         ResizeCase{{4000, 3000},
                                                    {3990, 2952}}));

TEST_F(FormTest, TimerIsAPreciseTenMillisecondTimerThatDrivesTheSteps) {
  EXPECT_EQ(testsupport::child<QTimer>(*form, "timer")->timerType(),
            Qt::PreciseTimer);
  EXPECT_EQ(testsupport::child<QTimer>(*form, "timer")->interval(), 10);
  EXPECT_FALSE(testsupport::child<QTimer>(*form, "timer")->isSingleShot());

  // Start-up leaves the run paused and the fixture leaves the timer stopped, so both are undone
  // before steps can be expected.
  sim().paused = false;
  testsupport::child<QTimer>(*form, "timer")->start();
  // Waits for at least three steps, since one could come from a single shot. The long limit allows
  // for a busy machine and is no measure of the timer's speed.
  QTRY_VERIFY_WITH_TIMEOUT(sim().stepCount >= 3, 10000);
}
