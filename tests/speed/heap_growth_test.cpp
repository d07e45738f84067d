// The running window's heap as the C library counts it, with every library
// the tick reaches (the toolkit and the GL driver among them): over thousands
// of ticks it stays where it was, running or paused, in either view and
// switching between them, with the pointer over the assembly so that every
// tick's pick hits.
#include "tests/support/form_controls.h"
#include "tests/support/full_table.h"
#include "tests/support/mouse_events.h"
#include "tests/support/recording_messages.h"
#include "tests/support/shown_form.h"
#include "window/view_picture.h"

#include <QCheckBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <malloc.h>

#include <ostream>
#include <string>

namespace {

// Bytes in use: small blocks from the arenas and large ones mapped apart.
long long heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
}

constexpr long long mostGrowth = 1 << 20;

enum class Run { running, paused };
// Switching: from one view to the other before every tick, the 3-D frame read
// back each time the flat view takes its place.
enum class View { threeD, flat, switching };

struct HeapCase {
  const char *what;
  bool fullTable;
  int ticks;
  Run run;
  View view;
};

void PrintTo(const HeapCase &c, std::ostream *out) { *out << c.what; }

const HeapCase heapCases[] = {
    {"3-D, running, 92 particles", false, 3000, Run::running, View::threeD},
    {"3-D, running, 1000 particles", true, 300, Run::running, View::threeD},
    {"3-D, paused, 92 particles", false, 3000, Run::paused, View::threeD},
    {"3-D, paused, 1000 particles", true, 300, Run::paused, View::threeD},
    {"flat, running, 92 particles", false, 3000, Run::running, View::flat},
    {"flat, running, 1000 particles", true, 300, Run::running, View::flat},
    {"flat, paused, 92 particles", false, 3000, Run::paused, View::flat},
    {"flat, paused, 1000 particles", true, 300, Run::paused, View::flat},
    {"switching, running, 92 particles", false, 300, Run::running,
     View::switching},
};

class HeapGrowthTest : public testing::TestWithParam<HeapCase> {
protected:
  // As the timer's tick, with the events that follow it handled.
  void ticks(int count, View view) {
    QCheckBox &threeD = *testsupport::child<QCheckBox>(*form, "OGLcheckbox");
    for (int k = 0; k < count; ++k) {
      if (view == View::switching)
        threeD.setCheckState(threeD.checkState() == Qt::Checked ? Qt::Unchecked
                                                                : Qt::Checked);
      form->tick();
      QCoreApplication::processEvents();
    }
  }

  testsupport::RecordingMessages messages;
  std::unique_ptr<SimulationForm> form;
};

TEST_P(HeapGrowthTest, TicksLeaveTheHeapAsItWas) {
  const HeapCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(testsupport::openForm(form, messages));
  if (c.fullTable) {
    run::Start start;
    start.opened = testsupport::fullTable();
    start.views = form->viewSettings();
    form->applyStart(std::move(start));
  }
  if (c.view == View::flat)
    testsupport::child<QCheckBox>(*form, "OGLcheckbox")
        ->setCheckState(Qt::Unchecked);
  ViewPicture &view = form->viewPicture();
  testsupport::sendMouseInContents(
      view, QEvent::MouseMove,
      QPointF(view.innerWidth() / 2, view.innerHeight() / 2), Qt::NoButton,
      Qt::NoButton);
  form->run().editState().paused = c.run == Run::paused;
  // The first ticks make what the window keeps for the run.
  ticks(20, c.view);
  const std::int64_t firstStep = form->sim().stepCount;

  const long long before = heapInUse();
  ticks(c.ticks, c.view);
  const long long grown = heapInUse() - before;

  EXPECT_EQ(form->sim().stepCount,
            firstStep + (c.run == Run::running ? c.ticks : 0));
  RecordProperty("grown_bytes", std::to_string(grown));
  EXPECT_LT(grown, mostGrowth) << c.what << ": grew by " << grown << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Ticks, HeapGrowthTest, testing::ValuesIn(heapCases));

} // namespace
