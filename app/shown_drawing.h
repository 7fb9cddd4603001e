// The sheet of a drawing the window shows: the drawing's own texts and lines,
// or the layout-aware reading's where it read more (other kinds of entity, a
// list on another layout).
#pragma once

#include <string>
#include <vector>

#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/extraction.h"

namespace ostrel {

// Move-only: the table's headings point into texts.
struct ShownDrawing {
  TextList texts;
  SegmentList segments;  // empty when they could not be read
  TableExtraction table;
  // The block name of the other layout shown; empty for the drawing's own sheet.
  std::string layout;

  ShownDrawing() = default;
  ShownDrawing(ShownDrawing&&) = default;
  ShownDrawing& operator=(ShownDrawing&&) = default;
  ShownDrawing(const ShownDrawing&) = delete;
  ShownDrawing& operator=(const ShownDrawing&) = delete;
};

// Takes the shown sheet and the table out of a drawing read without failure.
// Where the sheet is not the drawing's texts, a heading among those (the
// default reading's table beside the layout-aware reading's sheet) is
// pointed at the sheet's text of the same position and string, or left out
// where the sheet has none.
ShownDrawing take_shown_drawing(DrawingExtraction&& drawing);

}  // namespace ostrel
