#include "display/palette.h"

namespace ogl {

void fillPalette(Scene &scene) {
  // Hues of the opaque set; the two translucent sets repeat them with full
  // green instead of 0.8.
  struct Hue {
    float red, green, blue;
  };
  constexpr Hue hues[8] = {{0, 0, 0}, {1, 1, 1},    {1, 0, 0}, {0.5f, 0, 0.5f},
                           {0, 0, 1}, {1, 0.5f, 0}, {1, 1, 0}, {0, 0.8f, 0}};
  constexpr float alphas[3] = {1, 0.4f, 0.1f};
  for (int set = 0; set < 3; ++set) {
    for (int k = 0; k < 8; ++k) {
      Hue hue = hues[k];
      if (k == 7 && set > 0)
        hue.green = 1;
      scene.oglColors[1 + 8 * set + k] =
          Rgba{hue.red, hue.green, hue.blue, alphas[set]};
    }
  }
  scene.oglColors[0] = Rgba{};
  scene.oglColors[25] = Rgba{};
}

} // namespace ogl
