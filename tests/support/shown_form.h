// The main window shown as a user sees it, with start-up done. Its timer is
// stopped once it is known to run, so that the test decides when a tick
// happens. Call it as ASSERT_NO_FATAL_FAILURE(openForm(form, messages)).
#pragma once

#include "tests/support/form_controls.h"
#include "window/simulation_form.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

inline void openForm(std::unique_ptr<SimulationForm> &form,
                     physik::Messages &messages) {
  form = std::make_unique<SimulationForm>(messages);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  ASSERT_TRUE(form->loaded());
  ASSERT_TRUE(testsupport::child<QTimer>(*form, "timer")->isActive());
  testsupport::child<QTimer>(*form, "timer")->stop();
}

} // namespace testsupport
