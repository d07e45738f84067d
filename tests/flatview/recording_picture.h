// A Picture that only writes down what is drawn on it, in order, so that the
// geometry of a drawing can be compared with tables.
#pragma once

#include "flatview/picture.h"

#include <optional>
#include <ostream>
#include <vector>

namespace flattest {

// Stores each drawing call as a Call in the public calls vector and paints nothing. A Call has
// four numbers whose meaning depends on its op: two end points for a line, corner and extents for
// a box, centre and radius for a circle, with unused places left at 0. The size comes from the
// constructor, and asking for it is not recorded.
enum class Op { clear, number, line, box, circle, point };

struct Call {
  // Not explicit, so that a braced list such as {Op::line, x1, y1, x2, y2} converts to a Call in
  // push_back.
  Call(Op kind, double p = 0, double q = 0, double r = 0, double s = 0,
       std::optional<flatview::Rgb> paint = {})
      : op(kind), a(p), b(q), c(r), d(s), colour(paint) {}

  Op op;
  double a, b, c, d;
  // Empty for what is drawn in the foreground colour.
  std::optional<flatview::Rgb> colour;
  // Doubles are compared exactly and a NaN equals nothing, not even itself. A line without a
  // colour differs from one given the foreground colour explicitly.
  friend bool operator==(const Call &, const Call &) = default;
};

inline std::ostream &operator<<(std::ostream &out, const Call &call) {
  // Indexed by the value of Op, so the names must stay in the order of the enumerators.
  static const char *const names[] = {"clear", "number", "line",
                                      "box",   "circle", "point"};
  out << names[static_cast<int>(call.op)] << '(' << call.a << ", " << call.b
      << ", " << call.c << ", " << call.d << ')';
  if (call.colour)
    out << " rgb(" << int(call.colour->red) << ", " << int(call.colour->green)
        << ", " << int(call.colour->blue) << ')';
  return out;
}

class RecordingPicture final : public flatview::Picture {
public:
  RecordingPicture(double width, double height)
      : width_(width), height_(height) {}

  std::vector<Call> calls;

  double scaleWidth() const override { return width_; }
  double scaleHeight() const override { return height_; }
  // Recorded like the rest; earlier calls are kept, so two draws in a row add up in the list.
  void clear() override { calls.push_back({Op::clear}); }
  void printNumber(double value) override {
    calls.push_back({Op::number, value});
  }
  void line(double x1, double y1, double x2, double y2) override {
    calls.push_back({Op::line, x1, y1, x2, y2});
  }
  void line(double x1, double y1, double x2, double y2,
            flatview::Rgb colour) override {
    calls.push_back({Op::line, x1, y1, x2, y2, colour});
  }
  void box(double x, double y, double dx, double dy,
           flatview::Rgb colour) override {
    calls.push_back({Op::box, x, y, dx, dy, colour});
  }
  void circle(double cx, double cy, double radius,
              flatview::Rgb colour) override {
    calls.push_back({Op::circle, cx, cy, radius, 0, colour});
  }
  void point(double x, double y) override {
    calls.push_back({Op::point, x, y});
  }

  // Returns copies in the order drawn, which stay valid when calls grows.
  std::vector<Call> only(Op op) const {
    std::vector<Call> found;
    for (const Call &call : calls)
      if (call.op == op)
        found.push_back(call);
    return found;
  }

private:
  double width_;
  double height_;
};

} // namespace flattest
