// The OpenGL surface format the whole program asks for.
#pragma once

// Makes a double-buffered compatibility context (OpenGL 2.1, fixed-function
// pipeline, selection mode) with a 24-bit depth buffer and an 8-bit stencil
// buffer the default. Call it before the QApplication is created.
void setDefaultSurfaceFormat();
