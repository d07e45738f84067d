/*
 * Creates an OpenGL context on an off-screen pbuffer and releases it again. open() goes from
 * display to configuration to context to pbuffer and stores each handle as soon as it exists, so
 * that the destructor can release whatever a failed open() had reached. A null handle means not
 * created, both there and in makeCurrent().
 */
#include "headless/egl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

namespace headless {

EglSurface::~EglSurface() {
  if (display_ == nullptr)
    return;
  // EGL puts off destroying a context or surface that is still current, so both are unbound first.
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
  // An extension function: its address has to be asked for at run time.
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
          eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr)
    return "EGL offers no platform displays";
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                          EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    return "no surfaceless EGL display (Mesa's EGL is needed)";
  // Stored only once eglInitialize has succeeded; until then the destructor has nothing to do.
  display_ = display;
  // The thread's current API starts as OpenGL ES, and eglCreateContext would make a context of
  // that kind.
  if (!eglBindAPI(EGL_OPENGL_API))
    return "EGL offers no desktop OpenGL";
  // The sizes are minimums, so a configuration with 24 depth bits and 8 stencil bits matches too.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     16,
                                     EGL_STENCIL_SIZE,
                                     1,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // Finding no match still counts as success for eglChooseConfig, hence the separate test of the
  // count.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) ||
      configs < 1)
    return "no EGL configuration with depth and stencil for a pbuffer";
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
  width_ = width;
  height_ = height;
  makeCurrent();
  return {};
}

void EglSurface::makeCurrent() {
  if (context_ != nullptr)
    eglMakeCurrent(display_, surface_, surface_, context_);
}

// A pbuffer has no buffers to swap; glFinish returns once all drawing commands have completed.
void EglSurface::present() { glFinish(); }

} // namespace headless
