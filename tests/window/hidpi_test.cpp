// The window at a scale factor of 2.
#include "form_fixture.h"
#include "tests/support/form_controls.h"

#include "simulation/nearest.h"
#include "window/view_picture.h"

TEST_F(FormTest, AtDoubleDensityTheLayoutStaysInLogicalPixels) {
  ViewPicture *view = testsupport::child<ViewPicture>(*form, "anzeigePicture");
  ASSERT_EQ(view->glView().devicePixelRatioF(), 2.0);
  EXPECT_EQ(form->size(), QSize(1047, 707));
  EXPECT_EQ(view->geometry(), QRect(8, 40, 1037, 659));

  const QSize inner = view->contentsRect().size();
  EXPECT_EQ(form->flatView().flatCentreX, physik::nearest(0.5 * inner.width()));
  EXPECT_EQ(form->flatView().flatCentreY,
            physik::nearest(0.5 * inner.height()));
  EXPECT_EQ(form->gl().viewport[2], 2 * inner.width());
  EXPECT_EQ(form->gl().viewport[3], 2 * inner.height());

  // Pointer positions reach the handlers in logical pixels.
  // The X pointer is shared with every test running at the same time: wait
  // for this move to arrive, whatever other moves come before it.
  QTest::mouseMove(view, view->contentsRect().topLeft() + QPoint(300, 200));
  QTRY_VERIFY(form->gestures().mausX == 300 && form->gestures().mausY == 200);
  form->tick();
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FormTest, AtDoubleDensityAPanelLiesOverTheFrameInDevicePixels) {
  form->toggleHelp();
  form->tick();
  const QImage &panel = form->helpPanel().image();
  ASSERT_EQ(panel.devicePixelRatio(), 2.0);
  const QImage frame = testsupport::child<ViewPicture>(*form, "anzeigePicture")
                           ->glView()
                           .grabFramebuffer();
  const QPoint at = 2 * form->helpPanel().position();
  // The top rows of the panel lie over the black ground of the 3-D view,
  // where the blended panel shows exactly its own pixels.
  int light = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < panel.width(); ++x) {
      const QRgb shown = frame.pixel(at.x() + x, at.y() + y) & 0xFFFFFFu;
      ASSERT_EQ(shown, panel.pixel(x, y) & 0xFFFFFFu) << x << ", " << y;
      light += qGray(shown) > 200;
    }
  EXPECT_GT(light, 0);
}
