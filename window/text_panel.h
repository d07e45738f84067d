// A panel of text lines laid over the view: white text on a dark, slightly
// translucent ground, legible on the black 3-D view and the white flat view.
// It is drawn by Qt over the flat picture and handed to the 3-D display as a
// picture over its frame; hidden, it is drawn nowhere.
#pragma once

#include "display/frame_overlay.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QStringList>

class QPainter;

class TextPanel {
public:
  enum class Corner { topLeft, topRight };

  explicit TextPanel(Corner corner) : corner_(corner) {}

  bool shown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }

  // Lays the lines out for a view of `view` logical pixels at `ratio` device
  // pixels per logical pixel: in as many columns and at as large a type (from
  // 13 down to 8 pixels) as fit. Returns whether the picture changed.
  bool update(const QStringList &lines, QSize view, double ratio);

  // Over the flat picture, whose top-left corner is `origin`.
  void paint(QPainter &painter, QPoint origin) const;
  // The same picture for the 3-D display.
  ogl::OverlayPicture overlayPicture() const;

  const QImage &image() const { return image_; }
  // Top-left corner in logical pixels of the view.
  QPoint position() const { return position_; }

private:
  Corner corner_;
  bool shown_ = false;
  QStringList lines_;
  QSize view_;
  double ratio_ = 0;
  QImage image_;
  QPoint position_;
};
