// A picture that keeps what is drawn on it until it is next cleared: the
// canvas of the flat view and of the axis gauge. Backed by a QImage in
// logical pixels; the owning widget paints image() in its paint event.
#pragma once

#include "flatview/picture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include <cstdint>

class ImagePicture final : public flatview::Picture {
public:
  ImagePicture(QColor background, QColor foreground, QSize size = {1, 1});

  // Changes the size; what is drawn stays where it still fits, new area is
  // background.
  void resize(QSize size);
  const QImage &image() const { return image_; }
  QColor background() const { return background_; }
  QColor foreground() const { return foreground_; }
  // How often the picture was cleared: each clear starts a new drawing.
  std::uint64_t clears() const { return clears_; }

  double scaleWidth() const override;
  double scaleHeight() const override;
  void clear() override;
  void printNumber(double value) override;
  void line(double x1, double y1, double x2, double y2) override;
  void line(double x1, double y1, double x2, double y2,
            flatview::Rgb colour) override;
  void box(double x, double y, double dx, double dy,
           flatview::Rgb colour) override;
  void circle(double cx, double cy, double radius,
              flatview::Rgb colour) override;
  void point(double x, double y) override;

private:
  QImage image_;
  QColor background_;
  QColor foreground_;
  QFont font_;
  double textX_ = 0;
  double textY_ = 0;
  std::uint64_t clears_ = 0;
};
