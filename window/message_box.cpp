/*
 * Blocks the caller in a nested event loop until the user closes the box.
 */
#include "window/message_box.h"

#include <QMessageBox>
#include <QString>

void MessageBoxMessages::showMessage(std::string_view text) {
  // The size goes along because a string_view need not end in a null.
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("springshell"),
                  QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                  QMessageBox::Ok, parent_);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}
