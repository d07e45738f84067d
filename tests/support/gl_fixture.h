// A real OpenGL view for the display's tests: a GlView shown as a top-level
// window on the X server, with the display's state objects around it.
#pragma once

#include "display/draw_items.h"
#include "display/gl_basic.h"
#include "display/pick.h"
#include "display/render_state.h"
#include "display/scene_build.h"
#include "simulation/state.h"
#include "tests/support/recording_messages.h"
#include "window/gl_view.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <memory>
#include <string>
#include <vector>

// Shows a view of the given logical size and waits until it is exposed and
// its context exists.
std::unique_ptr<GlView> showView(int width, int height);

// The camera of the program's start-up: 400 units from the origin on the -y
// side, lifted by 25 degrees, looking at the origin.
Vektor::CoordFrame startUpCamera();

class GlViewTest : public ::testing::Test {
protected:
  // Starts the view as the program does: target, context, scene, camera.
  void startView(int width = 400, int height = 300);
  // Makes the view's context current for direct GL calls of a test.
  void useContext() { view->makeCurrent(); }
  // Logical window position of a world point in the current camera.
  QPointF project(const Vektor::Vector3 &world) const;
  // The world point under a logical window position at window depth z.
  Vektor::Vector3 worldAt(double x, double y, double z) const;
  // The presented frame as the widget shows it.
  QImage grab();
  // Red, green, blue (0..255) of the current framebuffer at a logical
  // window position; the context must be current.
  std::array<int, 3> readPixel(QPointF logical) const;
  // Replaces the items with drawn points, point k named k.
  void setPoints(const std::vector<Vektor::Vector3> &positions);
  // Pushes fog far away so that hand-made items show in their own colour.
  void pushFogAway();

  std::unique_ptr<GlView> view;
  glBasic::ViewState gl;
  std::unique_ptr<ogl::Scene> scene = std::make_unique<ogl::Scene>();
  std::unique_ptr<ogl::RendererMemory> renderer =
      std::make_unique<ogl::RendererMemory>();
  std::unique_ptr<physik::SimulationState> sim =
      std::make_unique<physik::SimulationState>();
  testsupport::RecordingMessages messages;
};
