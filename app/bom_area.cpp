#include "app/bom_area.h"

#include <algorithm>

#include "engine/table_boundary.h"

namespace ostrel {
namespace {

// The estimate reaches further right than left: the last column's texts
// start at its header centre and run on to the right. These are the window's
// own margins, kept apart from the engine's reading: compare FALLBACK_X_LEFT,
// FALLBACK_X_RIGHT (50, not 80) and DEFAULT_Y_MIN_FACTOR in engine/tuning.h.
constexpr double LEFT_MARGIN = 30.0;
constexpr double RIGHT_MARGIN = 80.0;
constexpr double EMPTY_TABLE_DEPTH = 20.0;  // header heights below the header without rows
constexpr double SIDE_TOLERANCE_SHARE = 0.05;
constexpr double MIN_SIDE_TOLERANCE = 10.0;

}  // namespace

std::optional<RectBounds> detect_bom_rect(SegmentView segments, const TableExtraction& table) {
  const TableFrame& frame = *table.frame;
  if (table.from_layout) {
    if (table.list_bounds.empty()) return std::nullopt;
    RectBounds around{table.list_bounds.front().x_min, table.list_bounds.front().y_min,
                      table.list_bounds.front().x_max, table.list_bounds.front().y_max};
    for (const Bounds& list : table.list_bounds) {
      around = {std::min(around.x_min, list.x_min), std::min(around.y_min, list.y_min),
                std::max(around.x_max, list.x_max), std::max(around.y_max, list.y_max)};
    }
    return around;
  }
  if (const auto ruled = detect_bom_boundary(segments, frame)) {
    return RectBounds{ruled->x_min, ruled->y_min, ruled->x_max, ruled->y_max};
  }
  const double h = frame.h;
  double bottom = frame.header_y - EMPTY_TABLE_DEPTH * h;
  if (!table.rows.empty()) {
    const auto lowest =
        std::min_element(table.rows.begin(), table.rows.end(),
                         [](const BomRow& a, const BomRow& b) { return a.y < b.y; });
    bottom = lowest->y - h;
  }
  return RectBounds{frame.left - LEFT_MARGIN, bottom, frame.right + RIGHT_MARGIN,
                    frame.header_y + h};
}

TextList texts_in_rect(const TextList& texts, const RectBounds& rect) {
  const double tolerance =
      std::max(SIDE_TOLERANCE_SHARE * (rect.x_max - rect.x_min), MIN_SIDE_TOLERANCE);
  TextList inside = texts.sharing_bytes();
  for (const DxfText& text : texts) {
    const double x = text.effective_x();
    const double y = text.effective_y();
    if (x >= rect.x_min - tolerance && x <= rect.x_max + tolerance && y >= rect.y_min &&
        y <= rect.y_max) {
      inside.push_back(text);
    }
  }
  return inside;
}

}  // namespace ostrel
