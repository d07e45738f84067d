// The scene item list, the lists by kind and the palette.
#include "display/palette.h"
#include "display/scene_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingMessages final : public physik::Messages {
public:
  void showMessage(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

const char *const cornerZeroWarning =
    "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt";

class ItemsTest : public ::testing::Test {
protected:
  void SetUp() override { ogl::fillPalette(*scene); }

  std::vector<std::int32_t> listed(std::int32_t kind) const {
    const auto &list = scene->itemsByKind[kind];
    return {list.begin() + 1, list.begin() + 1 + list[0]};
  }

  std::unique_ptr<ogl::SceneState> scene = std::make_unique<ogl::SceneState>();
  RecordingMessages messages;
};

struct PaletteEntry {
  int index;
  ogl::Rgba colour;
};

TEST_F(ItemsTest, PaletteHoldsTheTwentyFourColours) {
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

TEST_F(ItemsTest, ItemsAreNumberedFromOneAfterAResetAndStoreWhatTheyAreGiven) {
  scene->oglItemCount = 7;
  scene->oglItemCount = 0;
  EXPECT_EQ(ogl::addPoint(*scene, {1.5f, -2, 3}, true, 3, 42), 1);
  EXPECT_EQ(ogl::addLine(*scene, 1, 1, true, 8, 0), 2);
  EXPECT_EQ(ogl::addTriangle(*scene, 1, 2, 1, false, 5, 1001, messages), 3);

  const ogl::OglItem &point = scene->oglItems[1];
  EXPECT_EQ(point.kind, ogl::pointKind);
  EXPECT_EQ(point.x, 1.5f);
  EXPECT_EQ(point.y, -2);
  EXPECT_EQ(point.z, 3);
  EXPECT_EQ(point.name, 42);
  EXPECT_EQ(point.red, 1); // copied from colour 3
  EXPECT_EQ(point.green, 0);
  EXPECT_EQ(point.alpha, 1);

  const ogl::OglItem &line = scene->oglItems[2];
  EXPECT_EQ(line.kind, ogl::lineKind);
  EXPECT_EQ(line.x, 1);
  EXPECT_EQ(line.y, 1);
  EXPECT_EQ(line.z, 0);
  EXPECT_EQ(line.green, 0.8f);

  const ogl::OglItem &triangle = scene->oglItems[3];
  EXPECT_EQ(triangle.kind, ogl::triangleKind);
  EXPECT_EQ(triangle.x, 1);
  EXPECT_EQ(triangle.y, 2);
  EXPECT_EQ(triangle.z, 1);
  EXPECT_FALSE(triangle.visible);
  EXPECT_EQ(triangle.normal, Vektor::nullVector);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ItemsTest, OnlyVisibleColouredItemsAreListedByKindInOrder) {
  ogl::indexItems(*scene);
  for (std::int32_t kind : {ogl::pointKind, ogl::lineKind, ogl::triangleKind})
    EXPECT_TRUE(listed(kind).empty());

  ogl::addPoint(*scene, {}, true, 8, 1);   // 1 listed
  ogl::addPoint(*scene, {}, false, 5, 0);  // 2 vertex only
  ogl::addPoint(*scene, {}, true, 0, 3);   // 3 colour 0: never drawn
  ogl::addLine(*scene, 1, 2, true, 8, 0);  // 4 listed
  ogl::addLine(*scene, 1, 2, false, 8, 0); // 5 invisible
  ogl::addPoint(*scene, {}, true, 5, 6);   // 6 listed
  ogl::addTriangle(*scene, 1, 2, 6, true, 5, 1001, messages); // 7 listed
  ogl::addTriangle(*scene, 1, 2, 6, true, 0, 1002, messages); // 8 colour 0
  ogl::indexItems(*scene);

  EXPECT_EQ(listed(ogl::pointKind), (std::vector<std::int32_t>{1, 6}));
  EXPECT_EQ(listed(ogl::lineKind), (std::vector<std::int32_t>{4}));
  EXPECT_EQ(listed(ogl::triangleKind), (std::vector<std::int32_t>{7}));
  EXPECT_EQ(scene->oglItems[3].alpha, 0); // colour 0 copies (0, 0, 0, 0)
}

TEST_F(ItemsTest, ATriangleWithACornerZeroWarnsOnceAndIsStillAdded) {
  const std::int32_t corners[][3] = {
      {0, 2, 3}, {1, 0, 3}, {1, 2, 0}, {0, 0, 0}};
  for (const auto &c : corners) {
    messages.shown.clear();
    const std::int32_t n =
        ogl::addTriangle(*scene, c[0], c[1], c[2], true, 5, 1001, messages);
    ASSERT_EQ(messages.shown, std::vector<std::string>{cornerZeroWarning});
    EXPECT_EQ(n, scene->oglItemCount);
    EXPECT_EQ(scene->oglItems[n].kind, ogl::triangleKind);
  }
  messages.shown.clear();
  ogl::addLine(*scene, 0, 0, true, 8, 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ItemsTest, AFullListDropsFurtherItemsSilently) {
  for (int i = 1; i <= ogl::maxItems; ++i)
    ASSERT_EQ(ogl::addPoint(*scene, {}, false, 5, 0), i);
  EXPECT_EQ(ogl::addPoint(*scene, {1, 2, 3}, true, 8, 1), 0);
  EXPECT_EQ(ogl::addLine(*scene, 1, 2, true, 8, 0), 0);
  // Corners dropped by the full list are 0: no warning for them.
  EXPECT_EQ(ogl::addTriangle(*scene, 0, 0, 0, true, 5, 1001, messages), 0);
  EXPECT_EQ(scene->oglItemCount, ogl::maxItems);
  EXPECT_TRUE(messages.shown.empty());
  ogl::indexItems(*scene);
  EXPECT_TRUE(listed(ogl::pointKind).empty());
}

} // namespace
