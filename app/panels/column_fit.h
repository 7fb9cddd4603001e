// The width that fits one column of a view to its heading and its values.
#pragma once

class QAbstractItemModel;
class QFontMetrics;

namespace ostrel {

// The widest of the column's heading (measured with heading_font) and of its
// values in every row (value_font), each plus 20 pixels, and at least 30.
int fitted_column_width(const QAbstractItemModel& model, int column,
                        const QFontMetrics& heading_font, const QFontMetrics& value_font);

}  // namespace ostrel
