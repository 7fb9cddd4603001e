// Reads a parts list drawn as a full grid of rule lines: finds the column and row rules that serve
// both the header and the data, then fills each cell with the texts inside it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/bom_row.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/header_detection.h"
#include "engine/table_frame.h"

namespace ostrel {

// One row of the grid: the Y of its upper and its lower row rule.
struct RowBand {
  double upper;
  double lower;
  bool operator==(const RowBand&) const = default;
};

struct GridLines {
  // One column per distinct header name, ordered by x, bounded by its column rules.
  std::vector<ColumnDef> grid_columns;
  // Top band first; neighbouring bands share their rule.
  std::vector<RowBand> row_bounds;
};

// The grid of the table whose header `frame` describes, with `bom_rows_texts` the non-empty text
// rows below it, top row first. Column rules are the vertical rules nearest the header's column
// limits that the data rows confirm; row rules are the horizontal rules near the header or a text
// row, from the header's lower rule down to the first gap wider than GAP_THRESHOLD_FACTOR·h.
// Nothing when no usable grid is found. O(n log n) in the number of segments.
std::optional<GridLines> _find_cell_lines(
    SegmentView segments, const TableFrame& frame,
    const std::vector<std::vector<const DxfText*>>& bom_rows_texts);

// One row per band that holds a "品番" text, top band first. A band takes every text of `texts`
// within a small margin of it, except those in `header_ids_near_header` (by identity: pointers
// into `texts`); each text goes to the first column whose bounds, widened by the margin, hold it,
// or to the rightmost column when it lies right of that column's left bound. Texts sharing a cell
// are joined with a space, left to right. O(n log n) in the number of texts.
std::vector<BomRow> _build_rows_from_grid(std::span<const DxfText> texts,
                                          const std::vector<ColumnDef>& grid_columns,
                                          const std::vector<RowBand>& row_bounds,
                                          std::span<const DxfText* const> header_ids_near_header);

}  // namespace ostrel
