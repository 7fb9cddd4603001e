/*
 * Measures the heading and every top-level row in pixels and returns the widest with padding, or
 * the minimum width.
 */
#include "app/panels/column_fit.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <algorithm>

namespace ostrel {
namespace {

constexpr int FIT_PADDING = 20;
constexpr int MIN_COLUMN_WIDTH = 30;

}  // namespace

int fitted_column_width(const QAbstractItemModel& model, int column,
                        const QFontMetrics& heading_font, const QFontMetrics& value_font) {
  int width = heading_font.horizontalAdvance(model.headerData(column, Qt::Horizontal).toString());
  for (int row = 0; row < model.rowCount(); ++row) {
    width =
        std::max(width, value_font.horizontalAdvance(model.index(row, column).data().toString()));
  }
  // A widest text of 5 pixels gives 25 and is raised to 30; 50 gives 70.
  return std::max(width + FIT_PADDING, MIN_COLUMN_WIDTH);
}

}  // namespace ostrel
