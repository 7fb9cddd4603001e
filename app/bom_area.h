// The rectangle of a drawing's parts list, as the single-file workflow finds
// it and takes texts from it. Drawing units, Y upwards.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "app/app_state.h"
#include "engine/bom_row.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/extraction.h"

namespace ostrel {

// The rectangle of a table with a frame: around the lists the layout-aware
// reading kept on the sheet shown (nothing for lists without headings);
// else the one the rule lines give (detect_bom_boundary); without one, an
// estimate: from 30 left of the leftmost column centre (L) to 80 right of
// the rightmost (R), from h above the header down to h below the lowest
// row, or 20 h below the header when there are none. The frame must have
// columns.
std::optional<RectBounds> detect_bom_rect(SegmentView segments, const TableExtraction& table);

// The texts (sharing their bytes) whose effective position lies in the rectangle widened
// on the left and right by max(5 % of its width, 10.0), bounds included; the
// top and bottom edges are not widened. Input order kept.
TextList texts_in_rect(const TextList& texts, const RectBounds& rect);

}  // namespace ostrel
