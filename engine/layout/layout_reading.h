// The layout-aware reading: every plausible header of the drawing is read in
// every direction it may run, and the readings that look most like parts
// lists are kept. The specified reading stays the default; this one is
// chosen per call.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/bom_row.h"
#include "engine/dxf_drawing_reader.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/header_detection.h"
#include "engine/layout/layout_strategies.h"
#include "engine/layout/layout_view.h"
#include "engine/ordered_map.h"
#include "engine/table_boundary.h"

namespace ostrel {

// One list the reading kept, and what it decided about it.
struct LayoutList {
  std::vector<ColumnDef> columns;  // the header's columns in drawing coordinates, left to right
  std::vector<const DxfText*> header_texts;  // its headings, into the texts read
  std::vector<std::string> headings;         // each heading as drawn, left to right
  std::vector<std::string> extra_headings;   // those known only among the common headings
  std::string numbered_heading;  // the one taken for 品番 by the numbers under it, if any
  double header_y = 0;           // mean Y of its headings in the drawing
  Bounds bounds{};               // the table's rectangle in the drawing
  ViewTransform view;            // the turn it was read in; mirrored: its rows run upwards
  // Where its own column rules end (drawing Y); none: its rows end at a gap.
  std::optional<double> far_end;
  // Its drawn borders, along the header in the view it was read in.
  std::optional<double> left_border, right_border;
  bool ruled_columns = false;  // columns from column rules, else from text positions
  bool ruled_rows = false;     // rows from row rules, else from text lines
  std::size_t row_count = 0;
};

struct LayoutResult {
  std::vector<BomRow> rows;  // table order, list after list
  std::vector<LayoutList> lists;
  bool blank_form = false;  // one list drawn but not filled in: no rows
};

// One sheet of a drawing: its texts and rules in one coordinate system.
struct LayoutSheet {
  std::span<const DxfText> texts;
  SegmentView segments;
};

// Reads the parts lists of a drawing's sheets; a list never spans two
// sheets. A list drawn but not filled in (only pre-printed numbers) is a list
// without rows. Nothing when no list is read; the caller then falls back to
// the specified reading, also when the analysis runs out of memory. Throws
// for no drawing: an exception out of it is a fault. O(n log n) in the texts
// and segments.
std::optional<LayoutResult> read_layout(std::span<const LayoutSheet> sheets,
                                        const OrderedMap<std::string>& dictionary,
                                        const LayoutStrategies& strategies);
// The same for a drawing of one sheet.
std::optional<LayoutResult> read_layout(std::span<const DxfText> texts, SegmentView segments,
                                        const OrderedMap<std::string>& dictionary,
                                        const LayoutStrategies& strategies);

// What the layout-aware reading reads of a drawing: the kinds of entity its
// strategies take.
DrawingParts layout_drawing_parts(const LayoutStrategies& strategies);
// The sheets of a drawing read with layout_drawing_parts: its entities, then
// each other layout. Views into `drawing`.
std::vector<LayoutSheet> layout_sheets(const DrawingContent& drawing);

}  // namespace ostrel
