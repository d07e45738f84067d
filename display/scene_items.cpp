#include "display/scene_items.h"

namespace ogl {

namespace {

ItemLook lookOf(const Scene &scene, bool visible, std::int32_t colour,
                std::int32_t name) {
  return {visible, colour, scene.oglColors[colour], name};
}

// The scene has a fixed size: once it is full, further records are dropped
// (number 0, "none") and the frame is drawn with what fits.
bool full(const Scene &scene) { return itemCount(scene.records) >= maxItems; }

template <class Record>
std::int32_t append(RecordTable<Record> &table, const Record &record) {
  table.count += 1;
  table.at[table.count] = record;
  return table.count;
}

template <class Record>
void listDrawn(const RecordTable<Record> &table, DrawList &list) {
  list.count = 0;
  for (std::int32_t n = 1; n <= table.count; ++n) {
    const ItemLook &look = table.at[n].look;
    if (look.visible && look.colour != 0)
      list.numbers[++list.count] = n;
  }
}

} // namespace

void clearItems(Scene &scene) {
  SceneRecords &records = scene.records;
  records.points.count = 0;
  records.lines.count = 0;
  records.triangles.count = 0;
  records.drawnPoints.count = 0;
  records.drawnLines.count = 0;
  records.drawnTriangles.count = 0;
}

std::int32_t addPoint(Scene &scene, const Vektor::Vector3 &position,
                      bool visible, std::int32_t colour, std::int32_t name) {
  if (full(scene))
    return 0;
  return append(scene.records.points,
                ScenePoint{position, Vektor::nullVector,
                           lookOf(scene, visible, colour, name)});
}

std::int32_t addLine(Scene &scene, std::int32_t from, std::int32_t to,
                     bool visible, std::int32_t colour, std::int32_t name) {
  if (full(scene))
    return 0;
  return append(scene.records.lines,
                SceneLine{from, to, lookOf(scene, visible, colour, name)});
}

std::int32_t addTriangle(Scene &scene, std::int32_t a, std::int32_t b,
                         std::int32_t c, bool visible, std::int32_t colour,
                         std::int32_t name, physik::Messages &messages) {
  // A corner dropped by a full scene is 0 too; the triangle itself would be
  // dropped as well, so a full scene stays silent instead of warning every
  // frame.
  if (full(scene))
    return 0;
  if (a == 0 || b == 0 || c == 0)
    messages.showMessage(
        "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt");
  return append(scene.records.triangles,
                SceneTriangle{a, b, c, lookOf(scene, visible, colour, name)});
}

void indexItems(Scene &scene) {
  SceneRecords &records = scene.records;
  listDrawn(records.points, records.drawnPoints);
  listDrawn(records.lines, records.drawnLines);
  listDrawn(records.triangles, records.drawnTriangles);
}

} // namespace ogl
