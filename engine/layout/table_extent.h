// Where a table ends: its borders left and right (clip) and its far end
// (extent), from the rule runs of the view.
#pragma once

#include <optional>
#include <vector>

#include "engine/layout/layout_strategies.h"
#include "engine/layout/layout_table.h"

namespace ostrel {

struct TableExtent {
  std::optional<double> left, right;  // the drawn borders
  std::vector<double> column_rules;   // rules crossing the header, left to right, borders included
  std::optional<double> far_end;      // Y where the table's own column rules end
  // The X window data texts are taken from.
  double window_left, window_right;
};

TableExtent find_extent(const LayoutTable& table, const LayoutStrategies& strategies);

}  // namespace ostrel
