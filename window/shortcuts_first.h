// Keeps a text box from taking the window's shortcut keys as text: a key
// that is one of the window's shortcuts runs the shortcut even while the
// box has the focus; other keys edit the box as usual.
#pragma once

#include <QObject>

class QWidget;

class ShortcutsFirst final : public QObject {
public:
  // `window` holds the actions whose shortcuts win; it must outlive the
  // filter, which it is a child of.
  explicit ShortcutsFirst(QWidget &window);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QWidget &window_;
};
