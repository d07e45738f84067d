// A picture that draws nothing, for runs of the core where only the state
// matters.
#pragma once

#include "flatview/picture.h"

namespace testsupport {

class SilentPicture final : public flatview::Picture {
public:
  explicit SilentPicture(double width = 425, double height = 305)
      : width_(width), height_(height) {}
  double scaleWidth() const override { return width_; }
  double scaleHeight() const override { return height_; }
  void clear() override {}
  void printNumber(double) override {}
  void line(double, double, double, double) override {}
  void line(double, double, double, double, flatview::Rgb) override {}
  void box(double, double, double, double, flatview::Rgb) override {}
  void circle(double, double, double, flatview::Rgb) override {}
  void point(double, double) override {}

private:
  double width_;
  double height_;
};

} // namespace testsupport
