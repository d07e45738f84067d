// The program's messages as a modal box with an OK button only.
#include "tests/support/recording_messages.h"
#include "window/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

// The zero timer is queued before the box opens and fires inside the box's own event loop. Its
// click on OK closes the box, and only then does showMessage() return and the checks run.
TEST(MessageBox, IsModalWithOnlyAnOkButtonAndWorkGoesOnAfterIt) {
  QString text;
  // The starting values differ from the expected ones, so a callback that never ran fails the
  // test.
  int buttons = -1;
  bool modal = false;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    buttons = static_cast<int>(box->buttons().size());
    modal = box->isModal();
    box->button(QMessageBox::Ok)->click();
  });
  MessageBoxMessages messages;
  messages.showMessage("Could not retrieve pixel format!");
  EXPECT_EQ(text, QStringLiteral("Could not retrieve pixel format!"));
  EXPECT_EQ(buttons, 1);
  EXPECT_TRUE(modal);
}

TEST(MessageBox, RecordingMessagesKeepEveryTextInOrder) {
  testsupport::RecordingMessages messages;
  // The calls go through the interface, while the checks read the recorder's own list, oldest text
  // first.
  physik::Messages &shown = messages;
  shown.showMessage("alarm");
  shown.showMessage("dreieck aus mindestens einem oglpunkt mit oglix=0 "
                    "erstellt");
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0], "alarm");
  EXPECT_EQ(messages.shown[1],
            "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt");
}
