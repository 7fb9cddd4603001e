// The header of one table with the units its reading measures by, built once
// per header and handed to boundary, grid and row extraction.
#pragma once

#include <vector>

#include "engine/dxf_text_reader.h"
#include "engine/header_detection.h"

namespace ostrel {

struct TableFrame {
  std::vector<ColumnDef> columns;            // as detected, left to right
  double header_y = 0.0;                     // mean effective Y of the header texts
  std::vector<const DxfText*> header_texts;  // one per column, into the drawing's texts
  double h = 0.0;      // mean height of the header texts; 0 when there are none
  double left = 0.0;   // L: the leftmost column centre
  double right = 0.0;  // R: the rightmost column centre
  double span = 0.0;   // S = R - L
};

// The frame of a header; L, R and S are 0 when there are no columns.
TableFrame make_table_frame(std::vector<ColumnDef> columns, double header_y,
                            std::vector<const DxfText*> header_texts);
TableFrame make_table_frame(HeaderDetection header);

}  // namespace ostrel
