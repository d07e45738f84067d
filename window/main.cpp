#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/surface_format.h"

#include <QApplication>

int main(int argc, char **argv) {
  // The GL format must be the default before the application exists.
  setDefaultSurfaceFormat();
  QApplication application(argc, argv);
  MessageBoxMessages messages;
  SimulationForm form(messages);
  messages.setParent(&form);
  form.show();
  return application.exec();
}
