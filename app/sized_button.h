// Push buttons whose width is given in characters, as the toolbars ask.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace ostrel {

// A button at least `chars` average digits wide and never narrower than its
// text, so a wide Japanese label is not cut. chars 0: as wide as its text.
QPushButton* make_button(QWidget* parent, const QString& text, int chars = 0);

}  // namespace ostrel
