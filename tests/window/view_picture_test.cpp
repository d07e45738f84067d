// The view on its own: which handler a mouse event reaches, with which
// button and modifier codes and where.
#include "recording_view.h"

#include "window/mouse_codes.h"

#include <algorithm>
#include <vector>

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
