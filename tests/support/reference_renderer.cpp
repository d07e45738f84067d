/*
 * Walks the scene's lists of drawn record numbers and turns each entry into immediate-mode GL
 * calls. The entry point clears colour and depth, then draws triangles, lines and points in that
 * order, or the points alone when the pass is not everything. Triangles and lines look their
 * corners up through the scene and are skipped whole when one is not found.
 */
#include "tests/support/reference_renderer.h"

#include <GL/gl.h>

namespace testsupport {

namespace {

void colourOf(const ogl::ItemLook &look) {
  glColor4f(look.paint.red, look.paint.green, look.paint.blue,
            look.paint.alpha);
}

void vertexOf(const ogl::ScenePoint &point) {
  glVertex3f(point.position.x, point.position.y, point.position.z);
}

void drawTriangles(const ogl::Scene &scene) {
  const ogl::SceneRecords &records = scene.records;
  // Entries count from 1: with a count of 3, numbers[1] to numbers[3] are read and numbers[0] is
  // not.
  for (std::int32_t k = 1; k <= records.drawnTriangles.count; ++k) {
    const ogl::SceneTriangle &t =
        records.triangles.at[records.drawnTriangles.numbers[k]];
    const ogl::ScenePoint *a = ogl::referencedPoint(scene, t.a);
    const ogl::ScenePoint *b = ogl::referencedPoint(scene, t.b);
    const ogl::ScenePoint *c = ogl::referencedPoint(scene, t.c);
    if (a == nullptr || b == nullptr || c == nullptr)
      continue;
    // Must come before glBegin, since GL rejects a name change inside the pair; outside selection
    // mode it has no effect.
    glLoadName(static_cast<GLuint>(t.look.name));
    colourOf(t.look);
    glBegin(GL_TRIANGLES);
    for (const ogl::ScenePoint *corner : {a, b, c}) {
      // Corner a's normal serves all three corners, so the normal is constant across the face.
      glNormal3f(a->normal.x, a->normal.y, a->normal.z);
      vertexOf(*corner);
    }
    glEnd();
  }
}

void drawLines(const ogl::Scene &scene) {
  const ogl::SceneRecords &records = scene.records;
  for (std::int32_t k = 1; k <= records.drawnLines.count; ++k) {
    const ogl::SceneLine &l = records.lines.at[records.drawnLines.numbers[k]];
    const ogl::ScenePoint *from = ogl::referencedPoint(scene, l.from);
    const ogl::ScenePoint *to = ogl::referencedPoint(scene, l.to);
    if (from == nullptr || to == nullptr)
      continue;
    colourOf(l.look);
    glBegin(GL_LINES);
    vertexOf(*from);
    vertexOf(*to);
    glEnd();
  }
}

// Each point after its name, as the pick draws them.
void drawPoints(const ogl::Scene &scene) {
  const ogl::SceneRecords &records = scene.records;
  for (std::int32_t k = 1; k <= records.drawnPoints.count; ++k) {
    const ogl::ScenePoint &p =
        records.points.at[records.drawnPoints.numbers[k]];
    glLoadName(static_cast<GLuint>(p.look.name));
    colourOf(p.look);
    glBegin(GL_POINTS);
    vertexOf(p);
    glEnd();
  }
}

} // namespace

void drawItemsEachApart(const ogl::Scene &scene, ogl::DrawPass pass) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (pass == ogl::DrawPass::everything) {
    drawTriangles(scene);
    drawLines(scene);
  }
  // Drawn last, so at equal depth the depth test decides whether points cover what lies beneath.
  drawPoints(scene);
}

} // namespace testsupport
