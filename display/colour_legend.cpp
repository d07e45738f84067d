/*
 * Paints two colour bars with titles and scales into a small canvas, then enlarges it by a whole
 * factor into the legend's own pixels. The legend remembers its scheme and scale, so calling
 * paintLegend() again with the same values costs nothing. legendPicture() then only places the
 * finished pixels in the view, so painting must come first.
 */
#include "display/colour_legend.h"

#include <array>
#include <cmath>
#include <string_view>

namespace ogl {

namespace {

// Sizes in pixels before scaling.
constexpr std::int32_t padding = 6;
constexpr std::int32_t barWidth = 160;
constexpr std::int32_t barHeight = 10;
constexpr std::int32_t glyphWidth = 5;
constexpr std::int32_t glyphHeight = 9;
// One blank column separates neighbouring letters.
constexpr std::int32_t advance = glyphWidth + 1;
constexpr std::int32_t labelGap = 3;
constexpr std::int32_t sectionGap = 6;
// 9 + 3 + 10 + 3 + 9 = 34 pixels: title, gap, bar, gap and scale.
constexpr std::int32_t sectionHeight =
    glyphHeight + labelGap + barHeight + labelGap + glyphHeight;
// 6 + 160 + 6 = 172 pixels; the height below comes to 6 + 34 + 6 + 34 + 6 = 86.
constexpr std::int32_t legendWidth = padding + barWidth + padding;
constexpr std::int32_t legendHeight =
    padding + sectionHeight + sectionGap + sectionHeight + padding;

// As the information panel's.
constexpr std::array<std::uint8_t, 4> ground = {0, 0, 0, 200};
constexpr std::array<std::uint8_t, 4> ink = {255, 255, 255, 255};

// A new character in a title or scale needs an entry in the table below, or it is left blank.
struct Glyph {
  char letter;
  // Rows from the top, '#' inked.
  std::array<std::string_view, glyphHeight> rows;
};

// Only the characters the labels use; rows below the last given are blank
// (the last two are for descenders).
constexpr Glyph glyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#...", "####.", ".#...", ".#...", ".#...", ".#..."}},
    {'g',
     {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#",
      ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p',
     {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....",
      "#...."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
};

// The picture before scaling, one pixel per unscaled pixel.
class Canvas {
public:
  Canvas() : rgba_(std::size_t(legendWidth * legendHeight * 4)) {
    for (std::size_t k = 0; k < rgba_.size(); k += 4)
      std::copy(ground.begin(), ground.end(),
                rgba_.begin() + std::ptrdiff_t(k));
  }

  void put(std::int32_t x, std::int32_t y,
           const std::array<std::uint8_t, 4> &colour) {
    // Four bytes per pixel, row by row. Nothing is clipped, so callers must stay within
    // legendWidth and legendHeight.
    const auto k = std::size_t((y * legendWidth + x) * 4);
    std::copy(colour.begin(), colour.end(), rgba_.begin() + std::ptrdiff_t(k));
  }

  void text(std::string_view line, std::int32_t left, std::int32_t top) {
    // A character without a glyph, such as the space in "spring length", draws nothing but still
    // takes up its advance.
    for (std::size_t c = 0; c < line.size(); ++c)
      for (const Glyph &glyph : glyphs) {
        if (glyph.letter != line[c])
          continue;
        // Rows left out of the table are empty views, so the size has to be tested before a column
        // is read.
        for (std::int32_t y = 0; y < glyphHeight; ++y)
          for (std::int32_t x = 0; x < glyphWidth; ++x)
            if (std::size_t(x) < glyph.rows[std::size_t(y)].size() &&
                glyph.rows[std::size_t(y)][std::size_t(x)] == '#')
              put(left + std::int32_t(c) * advance + x, top + y, ink);
      }
  }

  // Left-aligned at 0, centred at 0.5, right-aligned at 1 of the bar.
  void label(std::string_view line, double along, std::int32_t top) {
    // The gap after the last letter is not counted, so "0.002" is 5 * 6 - 1 = 29 wide. At 1 it
    // starts at 6 + 131 = 137 and ends at 165, the bar's last column.
    const std::int32_t width = std::int32_t(line.size()) * advance - 1;
    const auto left = static_cast<std::int32_t>(
        padding + std::lround(along * (barWidth - width)));
    text(line, left, top);
  }

  void bar(std::span<const Rgb> map, std::int32_t top) {
    const auto byte = [](float c) {
      return static_cast<std::uint8_t>(std::lround(c * 255.0));
    };
    for (std::int32_t x = 0; x < barWidth; ++x) {
      // Dividing by barWidth - 1 gives the first column exactly 0 and the last exactly 1, so both
      // ends of the map are shown.
      const Rgb c = mapColour(map, double(x) / (barWidth - 1));
      for (std::int32_t y = 0; y < barHeight; ++y)
        put(padding + x, top + y,
            {byte(c.red), byte(c.green), byte(c.blue), 255});
    }
  }

  const std::vector<std::uint8_t> &rgba() const { return rgba_; }

private:
  std::vector<std::uint8_t> rgba_;
};

// One bar with its title above and the ends of its scale below.
void paintSection(Canvas &canvas, std::string_view title,
                  std::span<const Rgb> map,
                  std::span<const std::string_view> scale, std::int32_t top,
                  LegendBox &bar) {
  canvas.text(title, padding, top);
  const std::int32_t barTop = top + glyphHeight + labelGap;
  canvas.bar(map, barTop);
  // In unscaled pixels; paintLegend() scales the box once both sections are painted.
  bar = {padding, barTop, barWidth, barHeight};
  // Spreads the labels evenly: three stand at 0, 0.5 and 1. At least two are needed, as the
  // division is by their number less one.
  for (std::size_t k = 0; k < scale.size(); ++k)
    canvas.label(scale[k], double(k) / double(scale.size() - 1),
                 barTop + barHeight + labelGap);
}

LegendBox scaled(const LegendBox &box, std::int32_t scale) {
  return {box.left * scale, box.top * scale, box.width * scale,
          box.height * scale};
}

} // namespace

void paintLegend(ColourLegend &legend, ColourScheme scheme,
                 std::int32_t scale) {
  // The pixels depend on nothing but these two values, the maps and texts being fixed for a
  // scheme.
  if (legend.scheme == scheme && legend.scale == scale)
    return;
  Canvas canvas;
  // The force scale's top is 1 / forceScaleFactor; the springs' ends lie
  // half the span either side of the rest length.
  constexpr std::string_view forceScale[] = {"0", "0.002"};
  constexpr std::string_view springScale[] = {"35", "45", "55"};
  LegendBox forceBar;
  LegendBox springBar;
  paintSection(canvas, "force", forceMap(scheme), forceScale, padding,
               forceBar);
  paintSection(canvas, "spring length", springMap(), springScale,
               padding + sectionHeight + sectionGap, springBar);

  legend.scheme = scheme;
  legend.scale = scale;
  legend.width = legendWidth * scale;
  legend.height = legendHeight * scale;
  legend.forceBar = scaled(forceBar, scale);
  legend.springBar = scaled(springBar, scale);
  legend.rgba.resize(std::size_t(legend.width * legend.height * 4));
  const std::vector<std::uint8_t> &from = canvas.rgba();
  for (std::int32_t y = 0; y < legend.height; ++y)
    for (std::int32_t x = 0; x < legend.width; ++x) {
      // Whole-number division repeats each canvas pixel scale times both ways: at scale 2, the
      // pixel x = 5, y = 3 reads canvas pixel x = 2, y = 1.
      const auto k = std::size_t(((y / scale) * legendWidth + x / scale) * 4);
      const auto n = std::size_t((y * legend.width + x) * 4);
      std::copy(from.begin() + std::ptrdiff_t(k),
                from.begin() + std::ptrdiff_t(k + 4),
                legend.rgba.begin() + std::ptrdiff_t(n));
    }
}

OverlayPicture legendPicture(const ColourLegend &legend,
                             std::int32_t viewHeight) {
  // The margin grows with the legend. In a view 600 high at scale 2 it is 8 and the legend 172
  // high, so the last value is 600 - 8 - 172 = 420. The picture refers to legend.rgba without
  // copying it, so the legend must outlive it and not be repainted meanwhile.
  const std::int32_t margin = 4 * legend.scale;
  return {legend.rgba.data(), legend.width, legend.height, margin,
          viewHeight - margin - legend.height};
}

} // namespace ogl
