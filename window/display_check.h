// Opening the window's display. Without one, Qt would end the program with
// an abort and a page of advice; the program ends with one line instead.
#pragma once

#include <QApplication>

#include <memory>

// Creates the application. When no display can be reached (the platform
// plugin gives up), writes one line on stderr and ends the program with
// exit code 2; Qt's own notes of that attempt are not shown.
std::unique_ptr<QApplication> openApplication(int &argc, char **argv);
