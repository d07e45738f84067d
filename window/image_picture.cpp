#include "window/image_picture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

// Coordinates name pixels the way QPainter's aliased one-pixel pen places
// them: the point (x, y) lands on the pixel whose top-left corner is (x, y).
// Lines and points need no adjustment for that; circles and boxes are laid
// out on pixel centres to match.

namespace {

QColor toQColor(flatview::Rgb colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

QImage blankImage(QSize size, const QColor &background) {
  QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  if (!image.isNull())
    image.fill(background);
  return image;
}

// Aliased one-pixel drawing, as on a plain picture box.
void preparePainter(QPainter &painter, const QColor &colour) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(colour, 0));
  painter.setBrush(Qt::NoBrush);
}

// " 92 " or "-3 ": the blank stands in for the plus sign.
QString numberText(double value) {
  const QString sign = value < 0 ? QStringLiteral("-") : QStringLiteral(" ");
  return sign + QString::number(std::abs(value), 'g', 15) + QStringLiteral(" ");
}

} // namespace

ImagePicture::ImagePicture(QColor background, QColor foreground, QSize size)
    : image_(blankImage(size, background)), background_(background),
      foreground_(foreground), font_() {}

void ImagePicture::resize(QSize size) {
  if (size == image_.size())
    return;
  QImage grown = blankImage(size, background_);
  if (!grown.isNull() && !image_.isNull()) {
    QPainter painter(&grown);
    painter.drawImage(0, 0, image_);
  }
  image_ = grown;
}

double ImagePicture::scaleWidth() const { return image_.width(); }

double ImagePicture::scaleHeight() const { return image_.height(); }

void ImagePicture::clear() {
  if (!image_.isNull())
    image_.fill(background_);
  textX_ = 0;
  textY_ = 0;
  ++clears_;
}

void ImagePicture::printNumber(double value) {
  const QFontMetricsF metrics =
      image_.isNull() ? QFontMetricsF(font_) : QFontMetricsF(font_, &image_);
  if (!image_.isNull()) {
    QPainter painter(&image_);
    preparePainter(painter, foreground_);
    painter.setFont(font_);
    // The text position is the text's top-left corner, not its baseline.
    painter.drawText(QPointF(textX_, textY_ + metrics.ascent()),
                     numberText(value));
  }
  textX_ = 0;
  textY_ += metrics.height();
}

void ImagePicture::line(double x1, double y1, double x2, double y2) {
  line(x1, y1, x2, y2,
       flatview::Rgb{static_cast<std::uint8_t>(foreground_.red()),
                     static_cast<std::uint8_t>(foreground_.green()),
                     static_cast<std::uint8_t>(foreground_.blue())});
}

void ImagePicture::line(double x1, double y1, double x2, double y2,
                        flatview::Rgb colour) {
  if (image_.isNull())
    return;
  QPainter painter(&image_);
  preparePainter(painter, toQColor(colour));
  painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Filled, and like a line it includes the pixels of both corners: a box of
// offset (1, 0) covers two pixels of one row.
void ImagePicture::box(double x, double y, double dx, double dy,
                       flatview::Rgb colour) {
  if (image_.isNull() || !std::isfinite(x + dx) || !std::isfinite(y + dy))
    return;
  const double left = std::min(x, x + dx);
  const double top = std::min(y, y + dy);
  const QRectF covered(left, top, std::abs(dx) + 1, std::abs(dy) + 1);
  // Only what lies on the image is filled, which keeps far-off corners out of
  // the integer arithmetic of the fill.
  const QRectF onImage = covered.intersected(QRectF(image_.rect()));
  if (onImage.isEmpty())
    return;
  QPainter painter(&image_);
  painter.fillRect(onImage, toQColor(colour));
}

// An outline centred on the middle of the centre pixel. Its pixels lie a
// whole number of pixels from the centre, as far out as keeps their outer edge
// within the radius, so the ring spans the same number of pixels on every side
// (radius 7.5: fifteen pixels across).
void ImagePicture::circle(double cx, double cy, double radius,
                          flatview::Rgb colour) {
  if (image_.isNull() || !std::isfinite(cx) || !std::isfinite(cy) ||
      !std::isfinite(radius))
    return;
  const double ring = std::max(0.0, std::floor(radius - 0.5));
  QPainter painter(&image_);
  preparePainter(painter, toQColor(colour));
  painter.drawEllipse(QPointF(cx + 0.5, cy + 0.5), ring, ring);
}

void ImagePicture::point(double x, double y) {
  if (!image_.isNull()) {
    QPainter painter(&image_);
    preparePainter(painter, foreground_);
    painter.drawPoint(QPointF(x, y));
  }
  textX_ = x;
  textY_ = y;
}
