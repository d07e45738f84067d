// Removals keep the window's particle numbers (the selection and the last
// pick) on their particles.
#include "mouse_fixture.h"
#include "tests/support/form_controls.h"

#include "tests/support/scripted_uniform.h"
#include "window/particle_removal.h"

#include <QPushButton>

TEST_F(MouseTest, RandomRemovalMovesTheSelectionAndThePickWithTheirParticles) {
  const struct {
    const char *what;
    float r; // nearest(r * 91 + 1) is the particle removed
    int removed;
    std::int16_t selected, selectedAfter;
    std::int32_t picked, pickedAfter;
  } cases[] = {
      {"both above", 9.0f / 91, 10, 50, 49, 60, 59},
      {"both below", 9.0f / 91, 10, 3, 3, 9, 9},
      {"the selected one", 49.0f / 91, 50, 50, 0, 60, 59},
      {"the picked one", 59.0f / 91, 60, 50, 50, 60, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    SetUp();
    testsupport::ScriptedUniform random{{c.r}};
    sim().random = &random;
    form->setSelectedParticle(c.selected);
    form->scene().pickedName = c.picked;

    QTest::mouseClick(testsupport::child<QPushButton>(*form, "Command2"),
                      Qt::LeftButton);

    sim().random = nullptr;
    ASSERT_EQ(sim().particleCount, 91);
    EXPECT_EQ(form->gestures().selectedParticle, c.selectedAfter);
    EXPECT_EQ(ogl::pickedItem(form->scene()), c.pickedAfter);
  }
}

TEST_F(MouseTest, RemovingNothingLeavesTheNumbers) {
  std::int32_t selected = 40;
  std::int32_t picked = 70;
  for (int index : {0, 93, -1}) {
    removeParticleKeepingNumbers(sim(), index, selected, picked);
    EXPECT_EQ(sim().particleCount, 92);
    EXPECT_EQ(selected, 40);
    EXPECT_EQ(picked, 70);
  }
}
