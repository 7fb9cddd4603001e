// The drawing shown in the main window.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "app/font_scale.h"
#include "engine/bom_row.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/extraction.h"
#include "engine/header_detection.h"

namespace ostrel {

// Drawing units, Y upwards.
struct RectBounds {
  double x_min = 0.0, y_min = 0.0, x_max = 0.0, y_max = 0.0;
  bool operator==(const RectBounds&) const = default;
};

// An extraction kept for reuse while its inputs stay the same: the texts it
// read (its frame points into them), how it read them (dictionary, reading
// mode) and, for an extraction inside a rectangle, that rectangle.
struct KeptExtraction {
  std::optional<RectBounds> rect;  // nothing: over the whole drawing
  ExtractionOptions options;
  TextList texts;  // a rectangle's texts; empty for the whole drawing
  TableExtraction table;
};

// The main window owns one and replaces it whole for another drawing. It can
// be moved but not copied: header_texts and the kept extractions point into
// its own texts.
struct AppState {
  QString filepath;  // empty while no drawing is open
  TextList texts;
  SegmentList segments;            // empty when the geometry could not be read
  std::vector<ColumnDef> columns;  // of the last detection over the whole drawing
  double header_y = 0.0;
  std::vector<const DxfText*> header_texts;  // into texts
  std::vector<BomRow> rows;                  // of the last extraction, in part-number order
  std::optional<RectBounds> rect_bounds;
  // The table over the whole drawing, found on opening; detection reuses it.
  std::optional<KeptExtraction> drawing_table;
  // The last extraction inside the rectangle; extracting again reuses it.
  std::optional<KeptExtraction> rect_table;
  double font_scale = FONT_SCALE_DEFAULT;  // text height -> size in points in the preview

  AppState() = default;
  AppState(AppState&&) = default;
  AppState& operator=(AppState&&) = default;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;
};

}  // namespace ostrel
