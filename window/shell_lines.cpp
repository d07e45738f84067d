#include "window/shell_lines.h"

#include "simulation/force_laws.h"
#include "simulation/shell_generator.h"

#include <algorithm>
#include <cmath>

namespace {

// The widest extent of the live particles along x or y, the two directions
// that wrap, and which of them it is.
struct Span {
  double across = 0;
  char axis = 'x';
};

Span widestSpan(const physik::SimulationState &sim) {
  if (sim.particleCount == 0)
    return {};
  const Vektor::Vector3 &first = sim.particles[1].position;
  float lowX = first.x, highX = first.x, lowY = first.y, highY = first.y;
  for (int i = 2; i <= sim.particleCount; ++i) {
    const Vektor::Vector3 &p = sim.particles[i].position;
    lowX = std::min(lowX, p.x);
    highX = std::max(highX, p.x);
    lowY = std::min(lowY, p.y);
    highY = std::max(highY, p.y);
  }
  const double x = double(highX) - lowX, y = double(highY) - lowY;
  return x >= y ? Span{x, 'x'} : Span{y, 'y'};
}

} // namespace

QStringList shellInfoLines(const physik::SimulationState &sim) {
  if (sim.shellSize == physik::ShellSize{})
    return {};
  QStringList lines{QStringLiteral("shell %1,%2 (T = %3)")
                        .arg(sim.shellSize.h)
                        .arg(sim.shellSize.k)
                        .arg(physik::triangulationNumber(sim.shellSize))};
  // Two attracting particles meet across the wrap once the span is within
  // their reach of the period; the warning comes one reach earlier. The
  // period is the run's own, which its parameter raises.
  const double reach =
      std::sqrt(double(physik::shellPairReachSquared(sim.laws, true)));
  const double period = sim.laws.wrapPeriod;
  if (const Span span = widestSpan(sim); span.across > period - 2 * reach)
    lines << QStringLiteral("WRAP-AROUND NEAR: %1 across in %2 of the period "
                            "%3 (space.period raises it)")
                 .arg(span.across, 0, 'f', 0)
                 .arg(QLatin1Char(span.axis))
                 .arg(period, 0, 'f', 0);
  return lines;
}
