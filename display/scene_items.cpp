#include "display/scene_items.h"

namespace ogl {

std::int32_t addItem(SceneState &state, std::int32_t kind, float x, float y,
                     float z, bool visible, std::int32_t colour,
                     std::int32_t name) {
  // The list has a fixed size: once it is full, further items are dropped
  // (number 0, "none") and the frame is drawn with what fits.
  if (state.oglItemCount >= maxItems)
    return 0;
  state.oglItemCount += 1;
  const std::int32_t n = state.oglItemCount;
  OglItem &item = state.oglItems[n];
  item.colour = colour;
  const Rgba &paint = state.oglColors[colour];
  item.red = paint.red;
  item.green = paint.green;
  item.blue = paint.blue;
  item.alpha = paint.alpha;
  item.kind = kind;
  item.visible = visible;
  item.x = x;
  item.y = y;
  item.z = z;
  item.name = name;
  return n;
}

std::int32_t addPoint(SceneState &state, const Vektor::Vector3 &position,
                      bool visible, std::int32_t colour, std::int32_t name) {
  return addItem(state, pointKind, position.x, position.y, position.z, visible,
                 colour, name);
}

std::int32_t addLine(SceneState &state, std::int32_t a, std::int32_t b,
                     bool visible, std::int32_t colour, std::int32_t name) {
  return addItem(state, lineKind, static_cast<float>(a), static_cast<float>(b),
                 0, visible, colour, name);
}

std::int32_t addTriangle(SceneState &state, std::int32_t a, std::int32_t b,
                         std::int32_t c, bool visible, std::int32_t colour,
                         std::int32_t name, physik::Messages &messages) {
  // A corner dropped by a full list is 0 too; the triangle itself would be
  // dropped as well, so a full list stays silent instead of warning every
  // frame.
  if (state.oglItemCount >= maxItems)
    return 0;
  if (a == 0 || b == 0 || c == 0)
    messages.showMessage(
        "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt");
  return addItem(state, triangleKind, static_cast<float>(a),
                 static_cast<float>(b), static_cast<float>(c), visible, colour,
                 name);
}

void indexItems(SceneState &state) {
  for (auto &list : state.itemsByKind)
    list[0] = 0;
  for (std::int32_t i = 1; i <= state.oglItemCount; ++i) {
    const OglItem &item = state.oglItems[i];
    if (!item.visible || item.colour == 0)
      continue;
    auto &list = state.itemsByKind[item.kind];
    list[0] = list[0] + 1;
    list[list[0]] = i;
  }
}

} // namespace ogl
