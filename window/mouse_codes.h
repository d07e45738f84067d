// The buttons and modifier keys the picture boxes hand to the mouse
// handlers. Both are sets, bit masks by nature: a press or a release carries
// its one button, a move every button held (left and right together is its
// own value), and the modifier keys are summed. The values 1 left, 2 right,
// 4 middle and 1 Shift, 2 Ctrl, 4 Alt are the codes these handlers have
// always been given; Qt's own flags are turned into them here.
#pragma once

#include <Qt>

#include <cstdint>

enum class MouseButtons : std::uint8_t {
  none = 0,
  left = 1,
  right = 2,
  leftAndRight = 3,
  middle = 4,
};

enum class ModifierKeys : std::uint8_t {
  none = 0,
  shift = 1,
  ctrl = 2,
  alt = 4,
};

constexpr MouseButtons operator|(MouseButtons a, MouseButtons b) {
  return static_cast<MouseButtons>(static_cast<std::uint8_t>(a) |
                                   static_cast<std::uint8_t>(b));
}

constexpr ModifierKeys operator|(ModifierKeys a, ModifierKeys b) {
  return static_cast<ModifierKeys>(static_cast<std::uint8_t>(a) |
                                   static_cast<std::uint8_t>(b));
}

// Whether a move's buttons include `button`.
constexpr bool holds(MouseButtons held, MouseButtons button) {
  return (static_cast<std::uint8_t>(held) &
          static_cast<std::uint8_t>(button)) != 0;
}

// The one button of a press or a release; none for a button the handlers
// do not know (back, forward and the like).
inline MouseButtons buttonCode(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton:
    return MouseButtons::left;
  case Qt::RightButton:
    return MouseButtons::right;
  case Qt::MiddleButton:
    return MouseButtons::middle;
  default:
    return MouseButtons::none;
  }
}

// Every known button held during a move.
inline MouseButtons heldButtonsCode(Qt::MouseButtons buttons) {
  MouseButtons held = MouseButtons::none;
  if (buttons.testFlag(Qt::LeftButton))
    held = held | MouseButtons::left;
  if (buttons.testFlag(Qt::RightButton))
    held = held | MouseButtons::right;
  if (buttons.testFlag(Qt::MiddleButton))
    held = held | MouseButtons::middle;
  return held;
}

inline ModifierKeys modifierCode(Qt::KeyboardModifiers modifiers) {
  ModifierKeys keys = ModifierKeys::none;
  if (modifiers.testFlag(Qt::ShiftModifier))
    keys = keys | ModifierKeys::shift;
  if (modifiers.testFlag(Qt::ControlModifier))
    keys = keys | ModifierKeys::ctrl;
  if (modifiers.testFlag(Qt::AltModifier))
    keys = keys | ModifierKeys::alt;
  return keys;
}
