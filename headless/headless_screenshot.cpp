#include "headless/headless_screenshot.h"

#include "display/camera_moves.h"
#include "display/draw_items.h"
#include "display/frame_readback.h"
#include "display/render_state.h"
#include "display/scene_build.h"
#include "files/atomic_write.h"
#include "headless/egl_surface.h"
#include "view/start_view.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <memory>

namespace headless {

namespace {

class NoMessages final : public physik::Messages {
public:
  void showMessage(std::string_view) override {}
};

} // namespace

std::string drawOffscreen(const physik::SimulationState &sim,
                          const files::ViewSettings &view, std::int32_t width,
                          std::int32_t height, ogl::ColourScheme scheme,
                          glBasic::FramePixels &pixels) {
  EglSurface surface;
  if (const std::string error = surface.open(width, height); !error.empty())
    return "cannot draw without a display: " + error;
  NoMessages messages;
  glBasic::ViewState gl;
  auto scene = std::make_unique<ogl::SceneState>();
  // The window's own sequence: context, scene state, camera, viewport,
  // then the opened run's camera and field of view.
  glBasic::initGl(gl, glBasic::makeGlTarget(surface), messages);
  if (!gl.hasContext)
    return "cannot draw without a display: the context lacks what the view "
           "needs";
  ogl::initScene(*scene, gl);
  glBasic::resizeViewport(gl, 0, 0, width, height);
  gl.cameraFrame = view.cameraFrame;
  glBasic::lookAt(gl, gl.cameraFrame.origin, view::lookTarget,
                  gl.cameraFrame.ey);
  // As the window sets it when it opens the run.
  glBasic::setProjection(gl, glBasic::clampedFieldOfView(view.fieldOfView),
                         view.nearPlane, view::startUpFarPlane);
  ogl::setColourScheme(*scene, scheme);
  // No pointer over it: no particle is drawn as pointed at.
  ogl::buildScene(*scene, gl.cameraFrame, sim, 0);
  ogl::renderScene(*scene, gl);
  if (!glBasic::readFrame(gl, pixels))
    return "the drawn frame could not be read back";
  return {};
}

std::string
HeadlessScreenshooter::writeScreenshot(const physik::SimulationState &sim,
                                       const files::ViewSettings &view,
                                       const std::string &path) {
  glBasic::FramePixels pixels;
  if (const std::string error =
          drawOffscreen(sim, view, width_, height_, scheme_, pixels);
      !error.empty())
    return path + ": " + error;
  const QImage image(pixels.rgb.data(), pixels.width, pixels.height,
                     pixels.width * 3, QImage::Format_RGB888);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    return path + ": the frame could not be made into a PNG";
  return files::writeFileAtomically(
      path, std::string_view(png.constData(), png.size()));
}

} // namespace headless
