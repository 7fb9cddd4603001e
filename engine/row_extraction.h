// Builds the rows of a parts list from the texts below its header row: from the table's rule-line
// grid when the drawing has one, otherwise by grouping the texts by position.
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

// The rows of the table whose header detect_bom_headers found in `texts` (the frame of its result;
// the header texts point into `texts`), top row first. Every row has a "品番" cell. Tries the grid
// of `segments` first (an empty list counts as none) and falls back to text positions. Empty when
// nothing is found; never throws for any drawing. O(n log n) in the number of texts and segments.
std::vector<BomRow> extract_bom_data(std::span<const DxfText> texts, const TableFrame& frame,
                                     std::optional<SegmentView> segments = std::nullopt);

// Leading underscores: helpers that keep the design's names, called from other files and tests.

// One column per distinct header name, centred at the median effective X of the data texts
// nearest to that name's header columns, bounded by the midpoints to the neighbouring centres
// (the outer bounds infinite), ordered by x. The header columns unchanged when there is no data.
std::vector<ColumnDef> _match_data_to_headers(std::span<const DxfText* const> data_texts,
                                              const std::vector<ColumnDef>& header_columns);

// The row made of one text row (texts top to bottom, as grouped), each text in the column that
// contains it and has the nearest centre; texts sharing a column are joined with a space.
// Nothing when there are no texts or no text lands in the "品番" column.
std::optional<BomRow> _build_row(std::span<const DxfText* const> row_texts,
                                 const std::vector<ColumnDef>& columns);

}  // namespace ostrel
