// The scene's typed records, the lists of drawn records and the palette.
#include "display/palette.h"
#include "display/scene_items.h"
#include "tests/support/recording_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the scene's storage without a window or OpenGL. The add functions append a record to
// the array of its kind, copy its colour from the palette and return its number, or 0 when the
// scene is full. indexItems then gathers the numbers of the records to draw into one list per
// kind. Messages go to a recorder, so tests can compare the exact warnings, such as this text.
const char *const cornerZeroWarning =
    "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt";

class ItemsTest : public ::testing::Test {
protected:
  // The palette has to be filled before anything is added, because a record copies its paint from
  // it at that moment.
  void SetUp() override { ogl::fillPalette(*scene); }

  // Lists count from 1 like the records: slot 0 is skipped, and a count of 2 gives slots 1 and 2.
  static std::vector<std::int32_t> listed(const ogl::DrawList &list) {
    return {list.numbers.begin() + 1, list.numbers.begin() + 1 + list.count};
  }

  std::unique_ptr<ogl::Scene> scene = std::make_unique<ogl::Scene>();
  testsupport::RecordingMessages messages;
};

struct PaletteEntry {
  int index;
  ogl::Rgba colour;
};

TEST_F(ItemsTest, PaletteHoldsTheTwentyFourColours) {
  // Colours 1 to 24 are eight hues at alpha 1, 0.4 and 0.1, so 3, 11 and 19 are all red. Green
  // breaks the pattern, with 0.8 in entry 8 but 1 in 16 and 24. Entries 0 and 25 at the ends are
  // fully transparent.
  const PaletteEntry table[] = {
      {0, {0, 0, 0, 0}},           {1, {0, 0, 0, 1}},
      {2, {1, 1, 1, 1}},           {3, {1, 0, 0, 1}},
      {4, {0.5f, 0, 0.5f, 1}},     {5, {0, 0, 1, 1}},
      {6, {1, 0.5f, 0, 1}},        {7, {1, 1, 0, 1}},
      {8, {0, 0.8f, 0, 1}},        {9, {0, 0, 0, 0.4f}},
      {10, {1, 1, 1, 0.4f}},       {11, {1, 0, 0, 0.4f}},
      {12, {0.5f, 0, 0.5f, 0.4f}}, {13, {0, 0, 1, 0.4f}},
      {14, {1, 0.5f, 0, 0.4f}},    {15, {1, 1, 0, 0.4f}},
      {16, {0, 1, 0, 0.4f}},       {17, {0, 0, 0, 0.1f}},
      {18, {1, 1, 1, 0.1f}},       {19, {1, 0, 0, 0.1f}},
      {20, {0.5f, 0, 0.5f, 0.1f}}, {21, {0, 0, 1, 0.1f}},
      {22, {1, 0.5f, 0, 0.1f}},    {23, {1, 1, 0, 0.1f}},
      {24, {0, 1, 0, 0.1f}},       {25, {0, 0, 0, 0}},
  };
  for (const PaletteEntry &entry : table) {
    SCOPED_TRACE(entry.index);
    const ogl::Rgba &got = scene->oglColors[entry.index];
    EXPECT_EQ(got.red, entry.colour.red);
    EXPECT_EQ(got.green, entry.colour.green);
    EXPECT_EQ(got.blue, entry.colour.blue);
    EXPECT_EQ(got.alpha, entry.colour.alpha);
  }
}

TEST_F(ItemsTest,
       RecordsAreNumberedFromOneAfterAClearAndStoreWhatTheyAreGiven) {
  // These two records are there to be cleared: without them, numbers starting at 1 would not show
  // that clearItems resets the counts.
  ogl::addPoint(*scene, {}, true, 8, 1);
  ogl::addLine(*scene, 1, 1, true, 8, 0);
  ogl::clearItems(*scene);
  EXPECT_EQ(ogl::addPoint(*scene, {1.5f, -2, 3}, true, 3, 42), 1);
  EXPECT_EQ(ogl::addLine(*scene, 1, 1, true, 8, 0), 1);
  EXPECT_EQ(ogl::addTriangle(*scene, 1, 2, 1, false, 5, 1001, messages), 1);
  // Each kind has its own numbering, so this is point 2 although a line and a triangle came in
  // between; itemCount adds the kinds up to 4.
  EXPECT_EQ(ogl::addPoint(*scene, {}, false, 5, 0), 2);
  EXPECT_EQ(ogl::itemCount(scene->records), 4);

  const ogl::ScenePoint &point = scene->records.points.at[1];
  EXPECT_EQ(point.position, (Vektor::Vector3{1.5f, -2, 3}));
  EXPECT_EQ(point.normal, Vektor::nullVector);
  EXPECT_EQ(point.look.name, 42);
  EXPECT_TRUE(point.look.visible);
  EXPECT_EQ(point.look.colour, 3);
  EXPECT_EQ(point.look.paint, (ogl::Rgba{1, 0, 0, 1})); // copied from colour 3

  const ogl::SceneLine &line = scene->records.lines.at[1];
  EXPECT_EQ(line.from, 1);
  EXPECT_EQ(line.to, 1);
  EXPECT_EQ(line.look.paint.green, 0.8f);

  const ogl::SceneTriangle &triangle = scene->records.triangles.at[1];
  EXPECT_EQ(triangle.a, 1);
  EXPECT_EQ(triangle.b, 2);
  EXPECT_EQ(triangle.c, 1);
  EXPECT_FALSE(triangle.look.visible);
  EXPECT_EQ(triangle.look.name, 1001);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ItemsTest, OnlyVisibleColouredRecordsAreListedByKindInOrder) {
  ogl::indexItems(*scene);
  // Being a reference, this also shows the lists that the second indexItems builds further down.
  const ogl::SceneRecords &records = scene->records;
  EXPECT_TRUE(listed(records.drawnPoints).empty());
  EXPECT_TRUE(listed(records.drawnLines).empty());
  EXPECT_TRUE(listed(records.drawnTriangles).empty());

  ogl::addPoint(*scene, {}, true, 8, 1);   // point 1 listed
  ogl::addPoint(*scene, {}, false, 5, 0);  // point 2 vertex only
  ogl::addPoint(*scene, {}, true, 0, 3);   // point 3 colour 0: never drawn
  ogl::addLine(*scene, 1, 2, true, 8, 0);  // line 1 listed
  ogl::addLine(*scene, 1, 2, false, 8, 0); // line 2 invisible
  ogl::addPoint(*scene, {}, true, 5, 6);   // point 4 listed
  ogl::addTriangle(*scene, 1, 2, 4, true, 5, 1001, messages); // listed
  ogl::addTriangle(*scene, 1, 2, 4, true, 0, 1002, messages); // colour 0
  ogl::indexItems(*scene);

  EXPECT_EQ(listed(records.drawnPoints), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(listed(records.drawnLines), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(listed(records.drawnTriangles), (std::vector<std::int32_t>{1}));
  // Colour 0 copies (0, 0, 0, 0).
  EXPECT_EQ(records.points.at[3].look.paint.alpha, 0);
}

TEST_F(ItemsTest, ATriangleWithACornerZeroWarnsOnceAndIsStillAdded) {
  // Puts the zero in each corner in turn and then in all three, which must still give a single
  // warning.
  const std::int32_t corners[][3] = {
      {0, 2, 3}, {1, 0, 3}, {1, 2, 0}, {0, 0, 0}};
  for (const auto &c : corners) {
    messages.shown.clear();
    const std::int32_t n =
        ogl::addTriangle(*scene, c[0], c[1], c[2], true, 5, 1001, messages);
    ASSERT_EQ(messages.shown, std::vector<std::string>{cornerZeroWarning});
    EXPECT_EQ(n, scene->records.triangles.count);
    const ogl::SceneTriangle &t = scene->records.triangles.at[n];
    EXPECT_EQ((std::array<std::int32_t, 3>{t.a, t.b, t.c}),
              (std::array<std::int32_t, 3>{c[0], c[1], c[2]}));
  }
  messages.shown.clear();
  // Lines may have 0 at both ends without a message; the warning belongs to triangles.
  ogl::addLine(*scene, 0, 0, true, 8, 0);
  EXPECT_TRUE(messages.shown.empty());
}

// The limit counts points, lines and triangles together.
TEST_F(ItemsTest, AFullSceneDropsFurtherRecordsSilently) {
  // Leaves exactly two places, which the line and the triangle below take. The points are
  // invisible, so the drawn list must be empty at the end; the visible point refused with 0 would
  // show up there had it been stored.
  for (int i = 1; i <= ogl::maxItems - 2; ++i)
    ASSERT_EQ(ogl::addPoint(*scene, {}, false, 5, 0), i);
  ASSERT_EQ(ogl::addLine(*scene, 1, 2, false, 8, 0), 1);
  ASSERT_EQ(ogl::addTriangle(*scene, 1, 2, 3, false, 5, 1001, messages), 1);
  EXPECT_EQ(ogl::addPoint(*scene, {1, 2, 3}, true, 8, 1), 0);
  EXPECT_EQ(ogl::addLine(*scene, 1, 2, true, 8, 0), 0);
  // Corners dropped by the full scene are 0: no warning for them.
  EXPECT_EQ(ogl::addTriangle(*scene, 0, 0, 0, true, 5, 1001, messages), 0);
  EXPECT_EQ(ogl::itemCount(scene->records), ogl::maxItems);
  EXPECT_TRUE(messages.shown.empty());
  ogl::indexItems(*scene);
  EXPECT_TRUE(listed(scene->records.drawnPoints).empty());
}

} // namespace
