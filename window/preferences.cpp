// What the window keeps from one start of the program to the next: the 3-D
// view's colour scheme.
#include "window/simulation_form.h"

#include "display/scene_build.h"

#include <QSettings>

namespace {

const QString schemeKey = QStringLiteral("view/palette");

QString nameOf(ogl::ColourScheme scheme) {
  const std::string_view name = ogl::schemeName(scheme);
  return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

void SimulationForm::usePreferences(QSettings &settings) {
  preferences_ = &settings;
  // A name this program does not know keeps the standard scheme.
  const std::string stored = settings.value(schemeKey).toString().toStdString();
  setColourScheme(ogl::schemeNamed(stored).value_or(colourScheme()));
}

void SimulationForm::setColourScheme(ogl::ColourScheme scheme) {
  ogl::setColourScheme(*scene_, scheme);
  if (preferences_ != nullptr)
    preferences_->setValue(schemeKey, nameOf(scheme));
  if (loaded_ && threeDChosen())
    drawScene();
  refreshPanels(true);
}

void SimulationForm::cycleColourScheme() {
  setColourScheme(ogl::nextScheme(colourScheme()));
}

QString SimulationForm::colourSchemeName() const {
  return nameOf(colourScheme());
}
