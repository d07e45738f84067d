// The Qt widget that carries the 3-D view's OpenGL context.
//
// The display draws into the widget's framebuffer whenever it likes (in the
// timer tick, after makeCurrent) and presents with present(), which only
// schedules the composite: with partial updates the framebuffer keeps what
// was drawn, so the frame drawn in the tick is the one shown. paintGL draws
// again only when that frame is gone (a new framebuffer after a resize, or an
// expose that nothing was presented for).
#pragma once

#include "display/gl_surface.h"

#include <QOpenGLWidget>

#include <cstdint>
#include <functional>

class GlView : public QOpenGLWidget, public glBasic::GlSurface {
  Q_OBJECT

public:
  explicit GlView(QWidget *parent = nullptr);

  // Runs once, inside initializeGL, with the context current: the place for
  // the program's GL start-up (the context does not exist before the widget
  // is first shown).
  void setInitializeHook(std::function<void()> hook);
  // Draws the current scene items again without presenting them; paintGL
  // calls it when the framebuffer no longer holds the last presented frame.
  void setRepaintHook(std::function<void()> hook);

  // glBasic::GlSurface
  bool hasUsableFormat() const override;
  void makeCurrent() override;
  void present() override;
  double innerWidth() const override;
  double innerHeight() const override;
  double devicePixelRatio() const override;
  std::uint64_t framebufferState() const override { return framebufferState_; }

protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;

private:
  std::function<void()> initializeHook_;
  std::function<void()> repaintHook_;
  bool initialized_ = false;
  // A frame was presented and the framebuffer still holds it.
  bool framePresented_ = false;
  // Changes whenever the framebuffer's content changes other than by the
  // display's own drawing: at every present, a new framebuffer, a repaint.
  std::uint64_t framebufferState_ = 1;
};
