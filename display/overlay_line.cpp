#include "display/overlay_line.h"

#include <GL/gl.h>

namespace ogl {

void drawLineOverFrame(glBasic::ViewState &gl, float x1, float y1, float x2,
                       float y2) {
  if (!glBasic::makeContextCurrent(gl))
    return;
  const double reported = gl.glTarget.surface->devicePixelRatio();
  const double ratio = reported > 0 ? reported : 1;

  // The scene's render state stays as it was for the next frame.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_VIEWPORT_BIT |
               GL_TRANSFORM_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  glDisable(GL_LINE_SMOOTH);
  glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);

  // Device pixels with y downwards, so that the window's coordinates need
  // only scaling.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, gl.viewport[2], gl.viewport[3], 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // A point (x, y) names the pixel whose top-left corner it is, as on the
  // flat picture: the line runs through the pixel centres.
  glLineWidth(static_cast<GLfloat>(ratio));
  glColor4f(0, 0, 0, 1);
  // From an array, as the frame is drawn (see vertex_arrays.h).
  const GLdouble ends[4] = {x1 * ratio + 0.5, y1 * ratio + 0.5,
                            x2 * ratio + 0.5, y2 * ratio + 0.5};
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_DOUBLE, 0, ends);
  glDrawArrays(GL_LINES, 0, 2);
  glPopClientAttrib();

  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
  glBasic::swapGlBuffers(gl);
}

} // namespace ogl
