#include "display/render_state.h"
#include "display/frame_memory.h"
#include "display/palette.h"

#include <GL/gl.h>

namespace ogl {

namespace {

void setRenderState(const Scene &scene, RendererMemory &memory) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glPointSize(7);
  glLineWidth(3.5f);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_LINE_SMOOTH);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_LIGHTING);

  // Every frame takes start and end from the scene (the depth range of the
  // particles); the fog colour is the background's black.
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, scene.fogStart);
  glFogf(GL_FOG_END, scene.fogEnd);
  glFogf(GL_FOG_DENSITY, 0.3f);
  const GLfloat fogColour[4] = {0, 0, 0, 0};
  glFogfv(GL_FOG_COLOR, fogColour);
  glHint(GL_FOG_HINT, GL_NICEST);

  glEnable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_POLYGON_OFFSET_LINE);
  glEnable(GL_POLYGON_OFFSET_POINT);
  glPolygonOffset(1, 1);

  // The buffer lives in the renderer's memory, which stays put for the run.
  glSelectBuffer(selectBufferSize, memory.selectBuffer.data());
}

} // namespace

void initScene(Scene &scene, RendererMemory &memory, glBasic::ViewState &gl) {
  fillPalette(scene);
  glBasic::lookAt(gl, Vektor::Vector3{0, -300, 0}, Vektor::Vector3{0, 0, 0},
                  Vektor::Vector3{0, 0, 1});
  clearItems(scene);
  scene.fogStart = 10;
  scene.fogEnd = 500;
  forgetFrameOnShow(memory);
  if (glBasic::makeContextCurrent(gl))
    setRenderState(scene, memory);
  indexItems(scene);
}

} // namespace ogl
