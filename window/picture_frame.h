// The sunken two-pixel border the picture boxes share. Their drawing area is
// the frame's contents: mouse positions and drawing are relative to it.
#pragma once

#include <QFrame>

inline void setPictureBorder(QFrame &frame) {
  frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame.setLineWidth(2);
}
