/*
 * Turns lines of text into one image that serves both the flat and the 3-D view. The update method
 * does all the work: it tries type sizes and column counts until the text fits, then draws with
 * the same font metrics it measured with. The other methods only read the image and position that
 * update left, so it has to run again whenever the text, view size or pixel ratio changes.
 */
#include "window/text_panel.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int margin = 4;
constexpr int padding = 6;
constexpr int columnGap = 16;
constexpr int largestType = 13;
constexpr int smallestType = 8;
constexpr int mostColumns = 4;
const QColor ground(0, 0, 0, 200);
const QColor ink(255, 255, 255);

QFont typeOf(int pixels) {
  QFont font;
  font.setPixelSize(pixels);
  return font;
}

struct Layout {
  int type = smallestType;
  int columns = 1;
  int rows = 0;
  QSize size;
};

Layout layOut(const QStringList &lines, int type, int columns) {
  const QFontMetrics metrics(typeOf(type));
  Layout layout{type, columns, 0, {}};
  // Rounds up, so the last column may be shorter: 10 lines in 4 columns give (10 + 3) / 4 = 3
  // rows, filled 3, 3, 3 and 1.
  layout.rows = (int(lines.size()) + columns - 1) / columns;
  int width = 0;
  for (int c = 0; c < columns; ++c) {
    int widest = 0;
    for (int r = 0; r < layout.rows; ++r) {
      const int k = c * layout.rows + r;
      if (k < lines.size())
        widest = std::max(widest, metrics.horizontalAdvance(lines[k]));
    }
    width += widest + (c > 0 ? columnGap : 0);
  }
  layout.size = {width + 2 * padding,
                 layout.rows * metrics.lineSpacing() + 2 * padding};
  return layout;
}

// The largest type that fits, with as few columns as it needs.
Layout fitted(const QStringList &lines, QSize room) {
  // Size is the outer loop, so 13 pixels in four columns wins over 12 pixels in one.
  for (int type = largestType; type >= smallestType; --type)
    for (int columns = 1; columns <= mostColumns; ++columns) {
      const Layout layout = layOut(lines, type, columns);
      if (layout.size.width() <= room.width() &&
          layout.size.height() <= room.height())
        return layout;
    }
  // Nothing fits: the smallest type in the fewest columns that fit across,
  // cut off below.
  for (int columns = mostColumns; columns > 1; --columns) {
    const Layout layout = layOut(lines, smallestType, columns);
    if (layout.size.width() <= room.width())
      return layout;
  }
  return layOut(lines, smallestType, 1);
}

} // namespace

bool TextPanel::update(const QStringList &lines, QSize view, double ratio) {
  if (lines == lines_ && view == view_ && ratio == ratio_ && !image_.isNull())
    return false;
  lines_ = lines;
  view_ = view;
  ratio_ = ratio;

  // The lower bound of 1 keeps the image from being empty when the view is smaller than its two
  // margins.
  const QSize room(std::max(1, view.width() - 2 * margin),
                   std::max(1, view.height() - 2 * margin));
  const Layout layout = fitted(lines, room);
  const QSize size(std::min(layout.size.width(), room.width()),
                   std::min(layout.size.height(), room.height()));
  // Sized in device pixels, rounded up: 101 logical pixels at ratio 1.5 give 152. The ratio set on
  // the image lets the painter below keep working in logical pixels.
  image_ = QImage(QSize(int(std::ceil(size.width() * ratio)),
                        int(std::ceil(size.height() * ratio))),
                  QImage::Format_RGBA8888_Premultiplied);
  image_.setDevicePixelRatio(ratio);
  image_.fill(ground);
  QPainter painter(&image_);
  painter.setFont(typeOf(layout.type));
  painter.setPen(ink);
  const QFontMetrics metrics(painter.font());
  int x = padding;
  for (int c = 0; c < layout.columns; ++c) {
    int widest = 0;
    for (int r = 0; r < layout.rows; ++r) {
      const int k = c * layout.rows + r;
      if (k >= lines.size())
        break;
      painter.drawText(
          x, padding + r * metrics.lineSpacing() + metrics.ascent(), lines[k]);
      widest = std::max(widest, metrics.horizontalAdvance(lines[k]));
    }
    x += widest + columnGap;
  }
  painter.end();

  position_ =
      corner_ == Corner::topLeft
          ? QPoint(margin, margin)
          : QPoint(std::max(margin, view.width() - margin - size.width()),
                   margin);
  return true;
}

void TextPanel::paint(QPainter &painter, QPoint origin) const {
  if (shown_ && !image_.isNull())
    painter.drawImage(origin + position_, image_);
}

// The pixel pointer refers to image_'s own data, which the next redraw in update replaces. The
// position becomes device pixels: 596 at ratio 1.5 gives 894.
ogl::OverlayPicture TextPanel::overlayPicture() const {
  return {image_.constBits(), image_.width(), image_.height(),
          int(std::lround(position_.x() * ratio_)),
          int(std::lround(position_.y() * ratio_))};
}
