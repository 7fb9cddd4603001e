/*
 * Derives a table's measuring units from its header, averaging text heights and taking the extreme
 * column centres; the header overload moves its parts into the other.
 */
#include "engine/table_frame.h"

#include <algorithm>

namespace ostrel {

TableFrame make_table_frame(std::vector<ColumnDef> columns, double header_y,
                            std::vector<const DxfText*> header_texts) {
  TableFrame frame{
      .columns = std::move(columns), .header_y = header_y, .header_texts = std::move(header_texts)};
  // Dividing by a zero count would make h NaN.
  if (!frame.header_texts.empty()) {
    for (const DxfText* text : frame.header_texts) frame.h += text->height;
    frame.h /= static_cast<double>(frame.header_texts.size());
  }
  if (!frame.columns.empty()) {
    // Compares x itself, so column order does not matter: centres 40, 10, 90 give left 10, right
    // 90, span 80.
    const auto [leftmost, rightmost] =
        std::ranges::minmax_element(frame.columns, {}, &ColumnDef::x);
    frame.left = leftmost->x;
    frame.right = rightmost->x;
    frame.span = frame.right - frame.left;
  }
  return frame;
}

TableFrame make_table_frame(HeaderDetection header) {
  return make_table_frame(std::move(header.columns), header.header_y,
                          std::move(header.header_texts));
}

}  // namespace ostrel
