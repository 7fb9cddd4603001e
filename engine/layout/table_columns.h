// The columns of a table: the zones between its column rules, or, without
// rules, the spans of its headings; and which column a text belongs to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/layout/layout_strategies.h"
#include "engine/layout/layout_table.h"
#include "engine/layout/table_extent.h"

namespace ostrel {

struct LayoutColumn {
  std::string key;       // category of its heading, 記号, or empty: cells dropped
  double left, right;    // zone, or the heading's span
  double x;              // the heading's centre
  bool unknown = false;  // headed only by words outside the dictionary
};

struct TableColumns {
  std::vector<LayoutColumn> columns;      // left to right
  bool ruled = false;                     // zones between column rules
  bool anchors = false;                   // texts placed by their justification
  std::vector<std::size_t> header_items;  // every text of the header, ascending
};

TableColumns find_columns(const LayoutTable& table, const TableExtent& extent,
                          const LayoutStrategies& strategies);

// Where a text stands along the header: just inside the end it is aligned
// at (a long left-aligned text stands where it starts), else its middle.
double anchor_of(const TextItem& item);

// The column a text belongs to; nothing when it lies outside every column.
std::optional<std::size_t> column_of(const TableColumns& columns, const TextItem& item);

}  // namespace ostrel
