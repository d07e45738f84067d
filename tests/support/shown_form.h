// The main window shown as a user sees it, with start-up done. Its timer is
// stopped once it is known to run, so that the test decides when a tick
// happens, and its wall clock is one that stands still unless the test
// passes its own: every running tick at full speed then takes exactly one
// step. Call it as ASSERT_NO_FATAL_FAILURE(openForm(form, messages)).
#pragma once

#include "tests/support/form_controls.h"
#include "tests/support/manual_time.h"
#include "window/simulation_form.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

inline void openForm(std::unique_ptr<SimulationForm> &form,
                     physik::Messages &messages,
                     const control::TimeSource &time = stoppedTime()) {
  form = std::make_unique<SimulationForm>(messages);
  form->setTimeSource(time);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  ASSERT_TRUE(form->loaded());
  ASSERT_TRUE(testsupport::child<QTimer>(*form, "timer")->isActive());
  testsupport::child<QTimer>(*form, "timer")->stop();
}

} // namespace testsupport
