// The codes the picture boxes hand to the mouse handlers: buttons 1 left,
// 2 right, 4 middle (summed while moving, 3 = left and right), modifier keys
// 1 Shift, 2 Ctrl, 4 Alt, summed.
#pragma once

#include <Qt>

inline constexpr int leftButton = 1;
inline constexpr int rightButton = 2;
inline constexpr int leftAndRightButtons = leftButton + rightButton;
inline constexpr int middleButton = 4;

inline constexpr int noModifier = 0;
inline constexpr int shiftKey = 1;
inline constexpr int ctrlKey = 2;
inline constexpr int altKey = 4;

// The one button of a press or a release; 0 for a button the handlers do
// not know (back, forward and the like).
inline int buttonCode(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton:
    return leftButton;
  case Qt::RightButton:
    return rightButton;
  case Qt::MiddleButton:
    return middleButton;
  default:
    return 0;
  }
}

// Every known button held during a move.
inline int heldButtonsCode(Qt::MouseButtons buttons) {
  return (buttons.testFlag(Qt::LeftButton) ? leftButton : 0) +
         (buttons.testFlag(Qt::RightButton) ? rightButton : 0) +
         (buttons.testFlag(Qt::MiddleButton) ? middleButton : 0);
}

inline int modifierCode(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? shiftKey : 0) +
         (modifiers.testFlag(Qt::ControlModifier) ? ctrlKey : 0) +
         (modifiers.testFlag(Qt::AltModifier) ? altKey : 0);
}
