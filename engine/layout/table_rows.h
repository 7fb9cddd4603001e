// The rows of one table: row bands between its row rules (every rule down to
// the far end), or text lines where a band holds several numbered lines; the
// cells of each row, and the evidence that they form a parts list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/bom_row.h"
#include "engine/layout/heading_words.h"
#include "engine/layout/layout_strategies.h"
#include "engine/layout/layout_table.h"
#include "engine/layout/table_columns.h"
#include "engine/layout/table_extent.h"

namespace ostrel {

struct TableRows {
  std::vector<BomRow> rows;             // table order: from the header outwards
  std::vector<std::size_t> used_items;  // header and data texts, ascending
  std::vector<std::string> categories;  // the category of each column; empty: dropped
  double data_end = 0;                  // Y of the table's far edge in the view
  bool grid = false;                    // rows from row rules
  // Evidence: rows whose 品番 looks like a part number, neighbouring rows
  // whose numbers follow each other, and rows without such a number.
  int numbered = 0, in_sequence = 0, unnumbered = 0;
  // Rows left out that held nothing but a part number: a blank pre-printed form.
  int blank_numbered = 0;
};

TableRows read_table_rows(const LayoutTable& table, const TableExtent& extent,
                          const TableColumns& columns, HeadingWords& words,
                          const LayoutStrategies& strategies);

}  // namespace ostrel
