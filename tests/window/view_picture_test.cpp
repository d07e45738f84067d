// The view on its own: which handler a mouse event reaches, with which
// button and modifier codes and where.
#include "window/mouse_codes.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

// The numbers behind the button and modifier sets: 1 left, 2 right,
// 4 middle; 1 Shift, 2 Ctrl, 4 Alt.
int code(MouseButtons buttons) { return static_cast<int>(buttons); }
int code(ModifierKeys keys) { return static_cast<int>(keys); }

struct Delivered {
  char handler; // 'd'own, 'm'ove, 'u'p
  int button;
  int shift;
  float x;
  float y;
  friend bool operator==(const Delivered &, const Delivered &) = default;
};

std::ostream &operator<<(std::ostream &out, const Delivered &d) {
  return out << d.handler << " " << d.button << " " << d.shift << " (" << d.x
             << ", " << d.y << ")";
}

class ViewPictureTest : public testing::Test {
protected:
  void SetUp() override {
    view.resize(300, 200);
    auto record = [this](char handler) {
      return [this, handler](MouseButtons b, ModifierKeys s, float x, float y) {
        delivered.push_back({handler, code(b), code(s), x, y});
      };
    };
    view.setMouseDownHandler(record('d'));
    view.setMouseMoveHandler(record('m'));
    view.setMouseUpHandler(record('u'));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    delivered.clear();
  }

  // Sends a real Qt mouse event at (x, y) of the drawing area.
  void send(QEvent::Type type, QPointF at, Qt::MouseButton button,
            Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    const QPointF local = at + QPointF(view.contentsRect().topLeft());
    QMouseEvent event(type, local, view.mapToGlobal(local), button, held,
                      modifiers);
    QApplication::sendEvent(&view, &event);
  }

  ViewPicture view;
  std::vector<Delivered> delivered;
};

} // namespace

TEST(MouseCodes, ButtonsAndModifiersMapToTheirSums) {
  EXPECT_EQ(buttonCode(Qt::LeftButton), MouseButtons::left);
  EXPECT_EQ(buttonCode(Qt::RightButton), MouseButtons::right);
  EXPECT_EQ(buttonCode(Qt::MiddleButton), MouseButtons::middle);
  EXPECT_EQ(buttonCode(Qt::BackButton), MouseButtons::none);
  const struct {
    Qt::MouseButtons held;
    int code;
  } held[] = {{Qt::NoButton, 0},
              {Qt::LeftButton, 1},
              {Qt::RightButton, 2},
              {Qt::LeftButton | Qt::RightButton, 3},
              {Qt::MiddleButton, 4},
              {Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, 7},
              {Qt::RightButton | Qt::BackButton, 2}};
  for (const auto &h : held)
    EXPECT_EQ(code(heldButtonsCode(h.held)), h.code) << h.held;
  const struct {
    Qt::KeyboardModifiers keys;
    int code;
  } keys[] = {{Qt::NoModifier, 0},
              {Qt::ShiftModifier, 1},
              {Qt::ControlModifier, 2},
              {Qt::AltModifier, 4},
              {Qt::ShiftModifier | Qt::ControlModifier, 3},
              {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7},
              {Qt::MetaModifier | Qt::ShiftModifier, 1}};
  for (const auto &k : keys)
    EXPECT_EQ(code(modifierCode(k.keys)), k.code) << k.keys;
}

TEST_F(ViewPictureTest, DeliversPressMoveAndReleaseWithTheirCodes) {
  send(QEvent::MouseButtonPress, {30, 40}, Qt::RightButton, Qt::RightButton,
       Qt::ShiftModifier);
  send(QEvent::MouseButtonPress, {31, 40}, Qt::LeftButton,
       Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
  send(QEvent::MouseMove, {32.5f, 41.25f}, Qt::NoButton,
       Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
  send(QEvent::MouseButtonRelease, {33, 42}, Qt::LeftButton, Qt::RightButton,
       Qt::AltModifier);
  send(QEvent::MouseButtonRelease, {34, 43}, Qt::RightButton, Qt::NoButton,
       Qt::NoModifier);
  send(QEvent::MouseButtonPress, {5, 6}, Qt::MiddleButton, Qt::MiddleButton,
       Qt::ControlModifier | Qt::AltModifier);
  send(QEvent::MouseMove, {0, 0}, Qt::NoButton, Qt::MiddleButton,
       Qt::NoModifier);
  // A button the handlers know nothing of is not passed on.
  send(QEvent::MouseButtonPress, {7, 8}, Qt::BackButton,
       Qt::MiddleButton | Qt::BackButton, Qt::NoModifier);

  const std::vector<Delivered> expected = {
      {'d', 2, 1, 30, 40}, {'d', 1, 1, 31, 40}, {'m', 3, 2, 32.5f, 41.25f},
      {'u', 1, 4, 33, 42}, {'u', 2, 0, 34, 43}, {'d', 4, 6, 5, 6},
      {'m', 4, 0, 0, 0}};
  EXPECT_EQ(delivered, expected);
}

TEST_F(ViewPictureTest, MovesWithoutButtonsReachTheViewThroughTheGlSurface) {
  ASSERT_TRUE(view.glViewShown());
  const QPoint inside = view.contentsRect().topLeft();
  // The X pointer is shared with every test running at the same time: wait
  // for this move to arrive, whatever other moves come before it.
  QTest::mouseMove(&view, inside + QPoint(120, 80));
  const Delivered expected{'m', 0, 0, 120, 80};
  QTRY_VERIFY(std::find(delivered.begin(), delivered.end(), expected) !=
              delivered.end());
}

TEST_F(ViewPictureTest, ShowsTheFlatPictureWhenTheGlSurfaceIsHidden) {
  view.showGlView(false);
  EXPECT_FALSE(view.glView().isVisible());
  ImagePicture &flat = view.flatPicture();
  EXPECT_EQ(flat.image().size(), view.contentsRect().size());
  flat.clear();
  flat.line(10, 10, 100, 60);
  flat.circle(150, 100, 20, {255, 0, 0});
  view.update();
  const QImage shown = view.grab(view.contentsRect()).toImage();
  EXPECT_EQ(shown.convertToFormat(flat.image().format()), flat.image());

  // The drawing stays when the view is resized; new area is white.
  view.resize(400, 250);
  EXPECT_EQ(flat.image().size(), view.contentsRect().size());
  EXPECT_EQ(flat.image().pixelColor(300, 200), QColor(Qt::white));
  EXPECT_EQ(flat.image().pixelColor(10, 10), QColor(Qt::black));
}
