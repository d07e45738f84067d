/*
 * Draws the view of a run into an off-screen context and hands it on as raw RGB bytes or as a PNG
 * file. The context, scene and renderer memory are made once, at the first picture, and kept for
 * the later ones, while camera, projection and scene content are set anew for each frame. Errors
 * travel upward as strings, empty for success, and each layer puts its own words in front.
 * drawOffscreen does the same for a single picture, with a shooter that lives only for the call.
 */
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

namespace headless {

namespace {

// Drops what initGl has to say, so a failed setup is noticed only through gl.hasContext.
class NoMessages final : public physik::Messages {
public:
  void showMessage(std::string_view) override {}
};

} // namespace

// Members are destroyed in reverse order, so the surface, declared first, outlives the view state,
// scene and renderer memory that were set up with its context.
struct HeadlessScreenshooter::Drawing {
  EglSurface surface;
  NoMessages messages;
  glBasic::ViewState gl;
  std::unique_ptr<ogl::Scene> scene = std::make_unique<ogl::Scene>();
  std::unique_ptr<ogl::RendererMemory> renderer =
      std::make_unique<ogl::RendererMemory>();
  glBasic::FramePixels pixels;
};

HeadlessScreenshooter::HeadlessScreenshooter(std::int32_t width,
                                             std::int32_t height,
                                             ogl::ColourScheme scheme)
    : scheme_(scheme), width_(width), height_(height) {}

HeadlessScreenshooter::~HeadlessScreenshooter() = default;

std::string HeadlessScreenshooter::openDrawing() {
  if (drawing_)
    return {};
  // Built in a local and moved into drawing_ only when every step has succeeded, so after a
  // failure drawing_ stays empty and the next picture tries again from the start.
  auto drawing = std::make_unique<Drawing>();
  if (const std::string error = drawing->surface.open(width_, height_);
      !error.empty())
    return "cannot draw without a display: " + error;
  // The window's own sequence: context, scene state, camera, viewport.
  glBasic::ViewState &gl = drawing->gl;
  glBasic::initGl(gl, glBasic::makeGlTarget(drawing->surface),
                  drawing->messages);
  if (!gl.hasContext)
    return "cannot draw without a display: the context lacks what the view "
           "needs";
  ogl::initScene(*drawing->scene, *drawing->renderer, gl);
  glBasic::resizeViewport(gl, 0, 0, width_, height_);
  ogl::setColourScheme(*drawing->scene, scheme_);
  drawing_ = std::move(drawing);
  return {};
}

std::string
HeadlessScreenshooter::drawFrame(const physik::SimulationState &sim,
                                 const files::ViewSettings &view,
                                 std::span<const std::uint8_t> &rgb) {
  if (const std::string error = openDrawing(); !error.empty())
    return error;
  glBasic::ViewState &gl = drawing_->gl;
  ogl::Scene &scene = *drawing_->scene;
  // Then the run's camera and field of view, as the window sets them when
  // it opens the run.
  gl.cameraFrame = view.cameraFrame;
  glBasic::lookAt(gl, gl.cameraFrame.origin, view::lookTarget,
                  gl.cameraFrame.ey);
  glBasic::setProjection(gl, glBasic::clampedFieldOfView(view.fieldOfView),
                         view.nearPlane, view::startUpFarPlane);
  // No pointer over it: no particle is drawn as pointed at.
  ogl::buildScene(scene, gl.cameraFrame, sim, 0);
  ogl::renderScene(scene, *drawing_->renderer, gl);
  if (!glBasic::readFrame(gl, drawing_->pixels))
    return "the drawn frame could not be read back";
  // The span points into drawing_->pixels: it holds only until the next frame is drawn or the
  // shooter is destroyed.
  rgb = drawing_->pixels.rgb;
  return {};
}

std::string drawOffscreen(const physik::SimulationState &sim,
                          const files::ViewSettings &view, std::int32_t width,
                          std::int32_t height, ogl::ColourScheme scheme,
                          glBasic::FramePixels &pixels) {
  HeadlessScreenshooter shooter(width, height, scheme);
  std::span<const std::uint8_t> rgb;
  if (std::string error = shooter.drawFrame(sim, view, rgb); !error.empty())
    return error;
  pixels.width = width;
  pixels.height = height;
  // Copied, because the bytes belong to the shooter, which is gone when this function returns.
  pixels.rgb.assign(rgb.begin(), rgb.end());
  return {};
}

std::string
HeadlessScreenshooter::writeScreenshot(const physik::SimulationState &sim,
                                       const files::ViewSettings &view,
                                       const std::string &path) {
  std::span<const std::uint8_t> rgb;
  if (const std::string error = drawFrame(sim, view, rgb); !error.empty())
    return path + ": " + error;
  // QImage wraps the bytes without copying them. The row length is given because the rows are
  // packed: 1033 pixels take 3099 bytes, where QImage would otherwise assume rows padded to a
  // multiple of 4, here 3100.
  const QImage image(rgb.data(), width_, height_, width_ * 3,
                     QImage::Format_RGB888);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Encoded in memory first, so a failed encoding never touches the file at path.
  if (!image.save(&buffer, "PNG"))
    return path + ": the frame could not be made into a PNG";
  return files::writeFileAtomically(
      path, std::string_view(png.constData(), png.size()));
}

} // namespace headless
