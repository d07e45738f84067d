// The headless run's screenshot: the 3-D view of a run drawn off-screen as
// a freshly opened window of the start-up size would show it, saved as PNG.
#pragma once

#include "display/colour_scheme.h"
#include "display/frame_readback.h"
#include "run/headless_run.h"

#include <cstdint>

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
      ogl::ColourScheme scheme = ogl::ColourScheme::standard)
      : scheme_(scheme), width_(width), height_(height) {}
  std::string writeScreenshot(const physik::SimulationState &sim,
                              const files::ViewSettings &view,
                              const std::string &path) override;

private:
  ogl::ColourScheme scheme_;
  std::int32_t width_;
  std::int32_t height_;
};

} // namespace headless
