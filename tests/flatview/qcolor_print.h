// Readable colours in test failure messages.
#pragma once

#include <QColor>

#include <ostream>

inline void PrintTo(const QColor &colour, std::ostream *out) {
  *out << "rgb(" << colour.red() << ", " << colour.green() << ", "
       << colour.blue() << ")";
}
