#include "window/shortcuts_first.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

ShortcutsFirst::ShortcutsFirst(QWidget &window)
    : QObject(&window), window_(window) {}

bool ShortcutsFirst::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::ShortcutOverride)
    return QObject::eventFilter(watched, event);
  // A text box accepts the override for every key that types; left
  // unaccepted, the key goes to the shortcut instead.
  const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
  for (const QAction *action : window_.actions())
    for (const QKeySequence &shortcut : action->shortcuts())
      if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
        event->ignore();
        return true;
      }
  return QObject::eventFilter(watched, event);
}
