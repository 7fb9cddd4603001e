// The record of one row of a parts list, and the clean-up of its quantity and
// remark cells that every way of building rows applies.
#pragma once

#include <string>
#include <string_view>

#include "engine/ordered_map.h"

namespace ostrel {

struct BomRow {
  // Drawing units: the mean effective Y of all texts that formed the row,
  // including texts that went to no column.
  double y = 0.0;
  // Category name -> cell text, in the order the cells were first filled. A
  // category without text has no entry (never an empty text).
  OrderedMap<std::string> cells;

  bool operator==(const BomRow&) const = default;
};

// Adds text to the cell of that category: after a space when the cell exists, else as its text.
void append_cell(OrderedMap<std::string>& cells, std::string_view category, std::string_view text);

// The text of the row's cell of that category; empty when the row has none.
std::string_view cell_text(const BomRow& row, std::string_view category);

// Repairs the "数量" and "備考" cells in place, in two stages: a quantity
// followed by words ("3 SET") keeps its digits and hands the words to the
// remark; then a remark that is all digits while the quantity is missing,
// empty or not all digits takes the quantity's place.
void _validate_qty_remark(OrderedMap<std::string>& cells);

}  // namespace ostrel
