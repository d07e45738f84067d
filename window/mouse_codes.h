// The codes the picture boxes hand to the mouse handlers: buttons 1 left,
// 2 right, 4 middle (summed while moving, 3 = left and right), modifier keys
// 1 Shift, 2 Ctrl, 4 Alt, summed.
#pragma once

#include <Qt>

// The one button of a press or a release; 0 for a button the handlers do
// not know (back, forward and the like).
inline int buttonCode(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton:
    return 1;
  case Qt::RightButton:
    return 2;
  case Qt::MiddleButton:
    return 4;
  default:
    return 0;
  }
}

// Every known button held during a move.
inline int heldButtonsCode(Qt::MouseButtons buttons) {
  return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) +
         (buttons.testFlag(Qt::RightButton) ? 2 : 0) +
         (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

inline int modifierCode(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) +
         (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) +
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}
