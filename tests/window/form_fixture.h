// A shown main window with start-up done. The timer is stopped once it is
// known to run, so that a test decides when a tick happens.
#pragma once

#include "tests/support/recording_messages.h"
#include "tests/support/shown_form.h"
#include "window/message_box.h"
#include "window/simulation_form.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

class FormTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::openForm(form, messages));
  }

  void click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }

  physik::SimulationState &sim() { return form->run().editState(); }

  testsupport::RecordingMessages messages;
  std::unique_ptr<SimulationForm> form;
};
