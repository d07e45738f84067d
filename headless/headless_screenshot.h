// The headless run's pictures: the 3-D view of a run drawn off-screen as a
// freshly opened window of the same size would show it, saved as PNG or
// handed on as a movie's frame. One off-screen context serves every
// picture of the run.
#pragma once

#include "display/colour_scheme.h"
#include "display/frame_readback.h"
#include "run/headless_run.h"

#include <cstdint>
#include <memory>

namespace headless {

// The drawing area of the window at its start-up size.
inline constexpr std::int32_t screenshotWidth = 1033;
inline constexpr std::int32_t screenshotHeight = 655;

// Draws the 3-D view of a run off-screen, width × height pixels, as the
// window shows it, into `pixels`. Returns an empty string or what went
// wrong.
std::string drawOffscreen(const physik::SimulationState &sim,
                          const files::ViewSettings &view, std::int32_t width,
                          std::int32_t height, ogl::ColourScheme scheme,
                          glBasic::FramePixels &pixels);

class HeadlessScreenshooter final : public run::Screenshooter {
public:
  explicit HeadlessScreenshooter(
      std::int32_t width = screenshotWidth,
      std::int32_t height = screenshotHeight,
      ogl::ColourScheme scheme = ogl::ColourScheme::standard);
  ~HeadlessScreenshooter() override;
  std::string writeScreenshot(const physik::SimulationState &sim,
                              const files::ViewSettings &view,
                              const std::string &path) override;
  std::string drawFrame(const physik::SimulationState &sim,
                        const files::ViewSettings &view,
                        std::span<const std::uint8_t> &rgb) override;
  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }

private:
  struct Drawing;
  // Opens the context on the first picture; an empty string or why not.
  std::string openDrawing();

  ogl::ColourScheme scheme_;
  std::int32_t width_;
  std::int32_t height_;
  std::unique_ptr<Drawing> drawing_;
};

} // namespace headless
