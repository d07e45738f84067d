// The 3-D view's native GL window inside the main window: input that reaches
// the window itself goes on to the view's handlers and to the main window,
// and the last 3-D frame stays on show until the flat view first draws.
#include "form_fixture.h"
#include "recording_view.h"

#include "window/axis_picturebox.h"
#include "window/mouse_codes.h"
#include "window/view_picture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

#include <vector>

namespace {

ViewPicture *viewOf(SimulationForm &form) {
  return testsupport::child<ViewPicture>(form, "anzeigePicture");
}

// Where a mouse event is sent: to the view, as Qt does for the pointer's
// events, or to the GL window over it.
enum class Target { view, glWindow };

void PrintTo(Target target, std::ostream *out) {
  *out << (target == Target::view ? "view" : "GL window");
}

class MouseDeliveryTest : public ViewPictureTest,
                          public testing::WithParamInterface<Target> {
protected:
  void deliver(QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    if (GetParam() == Target::view)
      send(type, at, button, held, modifiers);
    else
      sendToSurface(type, at, button, held, modifiers);
  }
};

TEST_P(MouseDeliveryTest, PressMoveAndReleaseReachTheHandlersWithTheirCodes) {
  QWindow *surface = view.glView().surfaceWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(surface));
  EXPECT_EQ(surface->geometry().topLeft(), view.contentsRect().topLeft());
  deliver(QEvent::MouseButtonPress, {30, 40}, Qt::RightButton, Qt::RightButton,
          Qt::ShiftModifier);
  deliver(QEvent::MouseButtonPress, {31, 40}, Qt::LeftButton,
          Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
  deliver(QEvent::MouseMove, {32.5f, 41.25f}, Qt::NoButton,
          Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
  deliver(QEvent::MouseButtonRelease, {33, 42}, Qt::LeftButton, Qt::RightButton,
          Qt::AltModifier);
  deliver(QEvent::MouseButtonRelease, {34, 43}, Qt::RightButton, Qt::NoButton,
          Qt::NoModifier);
  deliver(QEvent::MouseButtonPress, {5, 6}, Qt::MiddleButton, Qt::MiddleButton,
          Qt::ControlModifier | Qt::AltModifier);
  deliver(QEvent::MouseMove, {0, 0}, Qt::NoButton, Qt::MiddleButton,
          Qt::NoModifier);
  // A button the handlers know nothing of is not passed on.
  deliver(QEvent::MouseButtonPress, {7, 8}, Qt::BackButton,
          Qt::MiddleButton | Qt::BackButton, Qt::NoModifier);
  // Beyond the drawing area while a button is held, as the pointer's grab
  // gives.
  deliver(QEvent::MouseMove, {-4, 250}, Qt::NoButton, Qt::RightButton,
          Qt::NoModifier);

  const std::vector<Delivered> expected = {
      {'d', 2, 1, 30, 40}, {'d', 1, 1, 31, 40}, {'m', 3, 2, 32.5f, 41.25f},
      {'u', 1, 4, 33, 42}, {'u', 2, 0, 34, 43}, {'d', 4, 6, 5, 6},
      {'m', 4, 0, 0, 0},   {'m', 2, 0, -4, 250}};
  EXPECT_EQ(delivered, expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, MouseDeliveryTest,
                         testing::Values(Target::view, Target::glWindow));

TEST_F(ViewPictureTest, ClicksOnTheGlWindowReachTheViewsHandlers) {
  QWindow *surface = view.glView().surfaceWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(surface));
  QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier,
                    QPoint(50, 60));
  QTest::mouseClick(surface, Qt::RightButton, Qt::ShiftModifier,
                    QPoint(120, 90));
  const std::vector<Delivered> expected = {{'d', 1, 2, 50, 60},
                                           {'u', 1, 2, 50, 60},
                                           {'d', 2, 1, 120, 90},
                                           {'u', 2, 1, 120, 90}};
  std::vector<Delivered> pressesAndReleases;
  for (const Delivered &d : delivered)
    if (d.handler != 'm')
      pressesAndReleases.push_back(d);
  EXPECT_EQ(pressesAndReleases, expected);
}

// Records the keys that reach the main window.
class KeyRecorder final : public QObject {
public:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::KeyPress ||
        event->type() == QEvent::KeyRelease)
      keys.push_back({event->type(), static_cast<QKeyEvent *>(event)->key()});
    return false;
  }
  std::vector<std::pair<QEvent::Type, int>> keys;
};

TEST_F(FormTest, KeysOnTheGlWindowReachTheMainWindow) {
  QWindow *surface = viewOf(*form)->glView().surfaceWindow();
  KeyRecorder recorder;
  form->installEventFilter(&recorder);
  QTest::keyClick(surface, Qt::Key_V);
  const std::vector<std::pair<QEvent::Type, int>> expected = {
      {QEvent::KeyPress, Qt::Key_V}, {QEvent::KeyRelease, Qt::Key_V}};
  EXPECT_EQ(recorder.keys, expected);

  // A shortcut of the window fires from the GL window too.
  int triggered = 0;
  auto *action = new QAction(form.get());
  action->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
  action->setShortcutContext(Qt::WindowShortcut);
  form->addAction(action);
  QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
  QApplication::setActiveWindow(form.get());
  QTest::keyClick(surface, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(triggered, 1);
  form->removeEventFilter(&recorder);
}

QImage opaque(const QImage &image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// Pixels that are not the black background.
int litPixels(const QImage &frame) {
  int lit = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      lit += (frame.pixel(x, y) & 0xFFFFFFu) != 0;
  return lit;
}

TEST_F(FormTest, ClearingOglWhilePausedKeepsTheLastFrameUntilTheFlatViewDraws) {
  ViewPicture *view = viewOf(*form);
  form->tick();
  const QImage frame = opaque(view->glView().grabFramebuffer());
  ASSERT_FALSE(frame.isNull());
  ASSERT_GT(litPixels(frame), 1000);

  testsupport::child<QCheckBox>(*form, "OGLcheckbox")
      ->setCheckState(Qt::Unchecked);
  form->tick();
  form->tick();
  ASSERT_FALSE(view->glViewShown());
  const QImage shown = opaque(view->grab(view->contentsRect()).toImage());
  EXPECT_EQ(shown.size(), frame.size());
  EXPECT_TRUE(shown == frame);
  // The gauge lies over the kept frame.
  EXPECT_TRUE(
      testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")->isVisible());
  EXPECT_EQ(form->childAt(20, 300),
            testsupport::child<AxisPicturebox>(*form, "AxisPicturebox"));

  // The first flat draw replaces it.
  click(testsupport::child<QPushButton>(*form, "pauseButton"));
  form->tick();
  const QImage &flat = view->flatPicture().image();
  const QImage after = view->grab(view->contentsRect())
                           .toImage()
                           .scaled(flat.size())
                           .convertToFormat(flat.format());
  EXPECT_EQ(after, flat);
}

} // namespace

namespace {

// Hidden and shown again, the GL window is exposed anew: it shows the frame
// it kept, without drawing it again.
TEST_F(FormTest, AnExposeShowsTheKeptFrameWithoutDrawingIt) {
  GlView &gl = viewOf(*form)->glView();
  form->tick();
  const QImage frame = opaque(gl.grabFramebuffer());
  const std::uint64_t state = gl.framebufferState();
  QSignalSpy swapped(&gl, &GlView::frameSwapped);
  gl.hide();
  gl.show();
  QTRY_VERIFY(swapped.count() >= 1);
  EXPECT_EQ(gl.framebufferState(), state);
  EXPECT_TRUE(opaque(gl.grabFramebuffer()) == frame);
}

// A new size gives the window new buffers without the frame: it is drawn
// again at the new size and put on the screen before any tick, and the next
// tick draws in full.
TEST_F(FormTest, ANewSizeDrawsTheFrameAgainWithoutATick) {
  GlView &gl = viewOf(*form)->glView();
  form->tick();
  const std::uint64_t state = gl.framebufferState();
  QSignalSpy swapped(&gl, &GlView::frameSwapped);
  form->resize(800, 560);
  QTRY_COMPARE(form->size(), QSize(800, 560));
  QTRY_VERIFY(swapped.count() >= 1);
  EXPECT_NE(gl.framebufferState(), state);
  const QImage redrawn = opaque(gl.grabFramebuffer());
  EXPECT_EQ(redrawn.size(), gl.size() * gl.devicePixelRatioF());

  const std::uint64_t before = gl.framebufferState();
  form->tick();
  EXPECT_NE(gl.framebufferState(), before);
  const QImage ticked = opaque(gl.grabFramebuffer());
  EXPECT_GT(litPixels(redrawn), 1000);
  EXPECT_TRUE(ticked == redrawn);
}

} // namespace
