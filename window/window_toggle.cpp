/*
 * Flips a window's visibility, read from the widget itself, not a flag.
 */
#include "window/window_toggle.h"

#include <QWidget>

void toggleShown(QWidget &window) {
  if (window.isVisible()) {
    window.hide();
  } else {
    window.show();
    window.raise();
  }
}
