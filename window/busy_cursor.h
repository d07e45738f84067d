// The wait cursor over every window of the program while the window's own
// thread reads or writes a file (the worst state file takes a few tenths of
// a second), given back however the work ends. A message about the work
// comes after it, under the user's own cursor.
#pragma once

#include <QApplication>
#include <QCursor>

class BusyCursor {
public:
  BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor &) = delete;
  BusyCursor &operator=(const BusyCursor &) = delete;
};

// `work()` under the wait cursor; returns what it returns.
template <class Work> auto underBusyCursor(Work work) {
  const BusyCursor busy;
  return work();
}
