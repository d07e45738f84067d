// The F3 and F4 windows' key: a window of its own shown or hidden.
#pragma once

class QWidget;

// Shows the window (raised over the others) when it is hidden, and hides
// it when it is shown.
void toggleShown(QWidget &window);
