/*
 * Sets up an OpenGL context that draws into an off-screen EGL pbuffer, with no window system
 * involved. Opening goes through display, configuration, context and surface in turn, and stores
 * each handle as soon as it is obtained. A failure at any stage returns a message, and the
 * destructor then releases whatever had been reached. After a successful open the context is
 * current on the calling thread, and presenting waits for the drawing to finish.
 */
#include "headless/egl_surface.h"

#include "display/frame_format.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <array>

namespace headless {

namespace {

bool hasExactly(EGLDisplay display, EGLConfig config,
                const glBasic::FrameFormat &want) {
  const auto size = [&](EGLint attribute) {
    // A failed query leaves -1 here, which matches no bit count, so the configuration is rejected.
    EGLint value = -1;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
  };
  return size(EGL_RED_SIZE) == want.red && size(EGL_GREEN_SIZE) == want.green &&
         size(EGL_BLUE_SIZE) == want.blue &&
         size(EGL_ALPHA_SIZE) == want.alpha &&
         size(EGL_DEPTH_SIZE) == want.depth &&
         size(EGL_STENCIL_SIZE) == want.stencil &&
         size(EGL_SAMPLES) == want.samples;
}

} // namespace

EglSurface::~EglSurface() {
  if (display_ == nullptr)
    return;
  // The context is released first, because EGL puts off destroying a context or surface that is
  // still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != nullptr)
    eglDestroySurface(display_, surface_);
  if (context_ != nullptr)
    eglDestroyContext(display_, context_);
  // The display itself stays initialised: EGL hands out the same one to
  // every caller of the process, and terminating it unloads Mesa's driver,
  // whose own leftovers the leak checker could then no longer tell apart.
  eglReleaseThread();
}

std::string EglSurface::open(std::int32_t width, std::int32_t height) {
  // An extension function, so its address has to be asked for at run time.
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
          eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr)
    return "EGL offers no platform displays";
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                          EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    return "no surfaceless EGL display (Mesa's EGL is needed)";
  // Stored only after initialisation has succeeded; the destructor takes a null display to mean
  // that there is nothing to release.
  display_ = display;
  // EGL's default is OpenGL ES, and the setting belongs to the thread; it must precede the
  // context's creation, which uses the API bound at that time.
  if (!eglBindAPI(EGL_OPENGL_API))
    return "EGL offers no desktop OpenGL";
  const glBasic::FrameFormat &want = glBasic::frameFormat;
  const EGLint configAttributes[] = {
      EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
      EGL_RED_SIZE,     want.red,        EGL_GREEN_SIZE,      want.green,
      EGL_BLUE_SIZE,    want.blue,       EGL_ALPHA_SIZE,      want.alpha,
      EGL_DEPTH_SIZE,   want.depth,      EGL_STENCIL_SIZE,    want.stencil,
      EGL_NONE};
  // The sizes asked for are smallest sizes, and EGL puts the deepest
  // colours first: the configuration taken is one with exactly the bits of
  // the window's framebuffer, so that both draw the same picture.
  std::array<EGLConfig, 64> candidates{};
  EGLint found = 0;
  // A failed call counts as no candidates and ends in the message below. At most 64 configurations
  // are examined.
  if (!eglChooseConfig(display, configAttributes, candidates.data(),
                       static_cast<EGLint>(candidates.size()), &found))
    found = 0;
  // The first exact match ends the search, so EGL's own order decides between equals.
  EGLConfig config = nullptr;
  for (EGLint k = 0; k < found && config == nullptr; ++k)
    if (hasExactly(display, candidates[std::size_t(k)], want))
      config = candidates[std::size_t(k)];
  if (config == nullptr)
    return "no EGL configuration with the view's colour, depth and stencil "
           "bits for a pbuffer";
  const EGLint contextAttributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,
      2,
      EGL_CONTEXT_MINOR_VERSION,
      1,
      EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
      EGL_NONE};
  EGLContext context =
      eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT)
    return "no OpenGL 2.1 compatibility context";
  context_ = context;
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height,
                                      EGL_NONE};
  EGLSurface surface =
      eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (surface == EGL_NO_SURFACE)
    return "no pbuffer of " + std::to_string(width) + " x " +
           std::to_string(height);
  surface_ = surface;
  // The size is recorded only once a pbuffer of that size exists.
  width_ = width;
  height_ = height;
  makeCurrent();
  return {};
}

// A context is current per thread, so this has to run on the thread that will draw. Before a
// context exists it does nothing.
void EglSurface::makeCurrent() {
  if (context_ != nullptr)
    eglMakeCurrent(display_, surface_, surface_, context_);
}

// A pbuffer has no buffers to swap; waiting for the commands to complete is what makes the picture
// ready.
void EglSurface::present() { glFinish(); }

} // namespace headless
