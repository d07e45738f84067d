// The main window's controls as a test reaches them: by their object names,
// as any other user of the window would.
#pragma once

#include "window/axis_picturebox.h"
#include "window/view_picture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {

template <class Control> Control *child(QObject &form, const char *name) {
  auto *control = form.findChild<Control *>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << "no control named " << name;
  return control;
}

} // namespace testsupport
