/*
 * Creates a push button and fixes its width once from its own font's metrics, so a text set later
 * does not widen it.
 */
#include "app/sized_button.h"

#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

namespace ostrel {
namespace {

constexpr int BUTTON_PADDING = 12;  // pixels beside a button's text

}  // namespace

QPushButton* make_button(QWidget* parent, const QString& text, int chars) {
  auto* button = new QPushButton(text, parent);
  const QFontMetrics metrics = button->fontMetrics();
  const int text_width = metrics.horizontalAdvance(text);
  const int asked_width = chars * metrics.horizontalAdvance(QLatin1Char('0'));
  // With digits 8 pixels wide, chars 6 and a 40-pixel text give 48 + 12 = 60.
  button->setFixedWidth(std::max(text_width, asked_width) + BUTTON_PADDING);
  return button;
}

}  // namespace ostrel
