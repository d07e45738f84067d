// What the tick draws after its step: the 3-D view whenever "OGL" is ticked,
// paused or running; the flat view only after a running step; nothing after
// a step that was stopped for a value that is not finite, which the tick
// tells the user about instead.
#include "form_fixture.h"
#include "tests/support/form_controls.h"
#include "tests/support/form_internals.h"

#include "display/scene_items.h"
#include "simulation/time_step.h"

#include <QCheckBox>

#include <limits>
#include <string>

namespace {

struct RedrawCase {
  const char *name;
  bool running = false;
  Qt::CheckState ogl = Qt::Checked;
  // The next step meets a velocity that is not a number.
  bool spoiled = false;
  bool sceneBuilt = false;
  bool flatDrawn = false;
};

void PrintTo(const RedrawCase &c, std::ostream *out) { *out << c.name; }

class RedrawRuleTest : public FormTest,
                       public testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawRuleTest, TheTickDrawsWhatTheCheckBoxAndTheStepSay) {
  const RedrawCase c = GetParam();
  testsupport::child<QCheckBox>(*form, "OGLcheckbox")->setCheckState(c.ogl);
  sim().paused = !c.running;
  if (c.spoiled)
    sim().particles[7].velocity.y = std::numeric_limits<float>::quiet_NaN();
  // Emptied, the scene shows whether this tick built the scene.
  ogl::clearItems(FormInternals::scene(*form));
  ASSERT_FALSE(form->flatView().drawnOnce);
  const std::int64_t steps = sim().stepCount;

  form->tick();

  EXPECT_EQ(ogl::itemCount(form->scene().records) > 0, c.sceneBuilt);
  EXPECT_EQ(form->flatView().drawnOnce, c.flatDrawn);
  EXPECT_EQ(sim().stepCount, steps + (c.running && !c.spoiled ? 1 : 0));
  EXPECT_EQ(
      testsupport::child<ViewPicture>(*form, "anzeigePicture")->glViewShown(),
      c.ogl == Qt::Checked);
  if (c.spoiled) {
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], physik::nonFiniteStopMessage);
    EXPECT_TRUE(sim().paused);
  } else {
    EXPECT_TRUE(messages.shown.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, RedrawRuleTest,
    testing::Values(
        RedrawCase{.name = "PausedOglTicked", .sceneBuilt = true},
        RedrawCase{.name = "PausedOglCleared", .ogl = Qt::Unchecked},
        RedrawCase{.name = "PausedOglGrey", .ogl = Qt::PartiallyChecked},
        RedrawCase{
            .name = "RunningOglTicked", .running = true, .sceneBuilt = true},
        RedrawCase{.name = "RunningOglCleared",
                   .running = true,
                   .ogl = Qt::Unchecked,
                   .flatDrawn = true},
        RedrawCase{.name = "RunningOglGrey",
                   .running = true,
                   .ogl = Qt::PartiallyChecked,
                   .flatDrawn = true},
        RedrawCase{
            .name = "StoppedOglTicked", .running = true, .spoiled = true},
        RedrawCase{.name = "StoppedOglCleared",
                   .running = true,
                   .ogl = Qt::Unchecked,
                   .spoiled = true}),
    [](const auto &test) { return std::string(test.param.name); });

} // namespace
