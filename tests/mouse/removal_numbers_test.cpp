// Removals keep the window's particle numbers (the selection and the last
// pick) on their particles.
#include "mouse_fixture.h"
#include "tests/support/form_controls.h"

#include "tests/support/scripted_uniform.h"

#include <QPushButton>

TEST_F(MouseTest, RandomRemovalMovesTheSelectionAndThePickWithTheirParticles) {
  const struct {
    const char *what;
    float r; // nearest(r * 91 + 1) is the particle removed
    int removed;
    // Numbers above the removed one drop by one, lower ones stay, and the removed particle's own
    // number becomes 0: with 10 removed, 50 becomes 49 and 3 stays 3.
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
    // Destroys the window itself, so that SetUp opens a new one and each case starts from 92
    // particles again.
    form.reset();
    SetUp();
    testsupport::ScriptedUniform random{{c.r}};
    sim().random = &random;
    form->setSelectedParticle(c.selected);
    // Set directly, with no tick before the click, since a tick would pick anew under the pointer.
    form->run().point(c.picked);

    QTest::mouseClick(testsupport::child<QPushButton>(*form, "Command2"),
                      Qt::LeftButton);

    // The state outlives this pass of the loop but `random` does not, so the pointer must go
    // first.
    sim().random = nullptr;
    ASSERT_EQ(sim().particleCount, 91);
    EXPECT_EQ(form->run().selectedParticle(), c.selectedAfter);
    EXPECT_EQ(form->run().pointedParticle(), c.pickedAfter);
  }
}

TEST_F(MouseTest, RemovingNothingLeavesTheNumbers) {
  form->run().select(40);
  form->run().point(70);
  // Valid numbers run from 1 to 92, so 0 and 93 lie just outside either end.
  for (int index : {0, 93, -1}) {
    EXPECT_FALSE(form->run().removeParticle(index));
    EXPECT_EQ(sim().particleCount, 92);
    EXPECT_EQ(form->run().selectedParticle(), 40);
    EXPECT_EQ(form->run().pointedParticle(), 70);
  }
}
