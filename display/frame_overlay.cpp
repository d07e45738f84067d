/*
 * Blends premultiplied pictures over the frame with glDrawPixels, in a projection where one unit
 * is one device pixel, and then puts back the GL state it changed.
 */
#include "display/frame_overlay.h"

#include <GL/gl.h>

namespace ogl {

void drawOverlays(const FrameOverlays &overlays, const glBasic::ViewState &gl) {
  // The count must lie between 0 and most; the span does not check it.
  drawPictures(std::span(overlays.pictures.data(), std::size_t(overlays.count)),
               gl);
}

void drawPictures(std::span<const OverlayPicture> pictures,
                  const glBasic::ViewState &gl) {
  if (pictures.empty())
    return;
  const GLint width = gl.viewport[2];
  const GLint height = gl.viewport[3];
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT |
               GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_CURRENT_BIT |
               GL_DEPTH_BUFFER_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  // The colours already carry their alpha: red 1 at alpha 0.5 is stored as 0.5, and over 0.4 it
  // gives 0.5 + 0.4 * 0.5 = 0.7.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(gl.viewport[0], gl.viewport[1], width, height);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Rows go down from the top edge of the picture.
  glPixelZoom(1, -1);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  for (const OverlayPicture &p : pictures) {
    // The raster position must lie inside the view, or nothing is drawn.
    if (p.rgba == nullptr || p.left < 0 || p.top < 0 || p.left >= width ||
        p.top >= height)
      continue;
    // GL counts y from the bottom: in a view 600 high, a top of 10 becomes 590.
    glRasterPos2i(p.left, height - p.top);
    glDrawPixels(p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba);
  }

  // The matrices go back before glPopAttrib, which restores the caller's matrix mode but not the
  // matrices themselves.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}

} // namespace ogl
