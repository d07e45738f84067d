// The energy plot's chart view: the mouse wheel zooms both axes about the
// pointer and a drag with the left button pans them. Either tells that the
// user chose the view, so that the plot stops fitting its axes until Home.
#pragma once

#include <QChartView>
#include <QPoint>

class EnergyChartView final : public QChartView {
  Q_OBJECT

public:
  explicit EnergyChartView(QChart *chart);

signals:
  void viewChosen();

protected:
  void wheelEvent(QWheelEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  bool dragging_ = false;
  QPoint dragFrom_;
};
