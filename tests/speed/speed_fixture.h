// The start-up assembly in a real GL view, moved on by a few deterministic
// steps so that forces, stretches, marks and a pick all colour the scene.
#pragma once

#include "tests/support/gl_fixture.h"

#include "simulation/builder.h"
#include "simulation/time_step.h"

#include <GL/gl.h>

class SpeedTest : public GlViewTest {
protected:
  void startAssembly(int width, int height) {
    startView(width, height);
    glBasic::resizeViewport(gl, 0, 0, width, height);
    physik::initSimulation(*sim);
    sim->paused = false;
    sim->attractionMode = physik::AttractionMode::markedPairs;
    physik::requestShake(*sim);
    for (int k = 0; k < 40; ++k)
      physik::stepSimulation(*sim);
    sim->particles[3].marked = true;
    sim->particles[70].marked = true;
    renderer->pickedName = 12;
  }

  // The eye on a circle about the origin, as the orbit gesture leaves it.
  void placeCamera(float turnDegrees, float liftDegrees, float distance) {
    Vektor::CoordFrame camera = startUpCamera();
    camera = Vektor::rotateFrame(camera, {0, 0, 0}, camera.ex, liftDegrees);
    camera = Vektor::rotateFrame(camera, {0, 0, 0}, {0, 0, 1}, turnDegrees);
    camera = Vektor::normalizeFrame(camera);
    camera.origin = Vektor::pointAlong({0, 0, 0}, camera.ez, -distance);
    gl.cameraFrame = camera;
    glBasic::lookAt(gl, camera.origin, {0, 0, 0}, camera.ey);
  }

  void drawScene() {
    ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
    ogl::renderScene(*scene, *renderer, gl);
  }
};
