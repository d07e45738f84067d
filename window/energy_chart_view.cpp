#include "window/energy_chart_view.h"

#include <QMouseEvent>
#include <QValueAxis>
#include <QWheelEvent>

#include <cmath>

namespace {

// One notch of the wheel away from the user shows 80 % of the span.
constexpr double zoomPerNotch = 0.8;

void zoomAxis(QAbstractAxis *axis, double about, double factor) {
  auto *values = qobject_cast<QValueAxis *>(axis);
  if (values == nullptr)
    return;
  values->setRange(about + (values->min() - about) * factor,
                   about + (values->max() - about) * factor);
}

} // namespace

EnergyChartView::EnergyChartView(QChart *chart) : QChartView(chart) {
  setRenderHint(QPainter::Antialiasing);
}

void EnergyChartView::wheelEvent(QWheelEvent *event) {
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) {
    event->ignore();
    return;
  }
  const double factor = std::pow(zoomPerNotch, notches);
  const QPointF about = chart()->mapToValue(
      chart()->mapFromScene(mapToScene(event->position().toPoint())));
  for (QAbstractAxis *axis : chart()->axes(Qt::Horizontal))
    zoomAxis(axis, about.x(), factor);
  for (QAbstractAxis *axis : chart()->axes(Qt::Vertical))
    zoomAxis(axis, about.y(), factor);
  event->accept();
  emit viewChosen();
}

void EnergyChartView::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    QChartView::mousePressEvent(event);
    return;
  }
  dragging_ = true;
  dragFrom_ = event->position().toPoint();
  event->accept();
}

void EnergyChartView::mouseMoveEvent(QMouseEvent *event) {
  if (!dragging_) {
    QChartView::mouseMoveEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  const QPoint moved = at - dragFrom_;
  dragFrom_ = at;
  // The chart follows the pointer: its content moves with the drag.
  chart()->scroll(-moved.x(), moved.y());
  event->accept();
  emit viewChosen();
}

void EnergyChartView::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    event->accept();
    return;
  }
  QChartView::mouseReleaseEvent(event);
}
