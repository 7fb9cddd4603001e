// Table rectangle and column bounds estimated from the rule lines of a drawing.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/header_detection.h"
#include "engine/table_frame.h"

namespace ostrel {

// An axis-aligned rectangle in drawing units, Y growing upwards.
struct Bounds {
  double x_min, y_min, x_max, y_max;
  bool operator==(const Bounds&) const = default;
};

// The rectangle that encloses the parts list, margin included, from its horizontal rules and
// side rules. Nothing when there are no segments, columns or header texts, when the header
// centres span less than one header height, or when fewer than two horizontal rules qualify.
// O(n log n) in the number of segments.
std::optional<Bounds> detect_bom_boundary(SegmentView segments, const TableFrame& frame);

// The header columns with bounds taken from the table's vertical rules instead of the
// midpoints between header texts. Nothing when the rules do not give a usable column grid.
// O(n log n) in the number of segments.
std::optional<std::vector<ColumnDef>> detect_column_boundaries(SegmentView segments,
                                                               const TableFrame& frame);

// Rule positions no more than `tol` apart as one, for values already in order (ascending or
// descending): a value farther than `tol` from the last entry opens a new entry, a nearer one
// moves the last entry to the mean of the two, so a running pairwise mean, not the mean of the
// whole cluster.
std::vector<double> merge_near(std::span<const double> ordered, double tol);

// One column per name, ordered by x: same-named columns become one spanning all of them, centred
// at the mean of their centres, with the leftmost member's original text.
std::vector<ColumnDef> _merge_duplicate_columns(const std::vector<ColumnDef>& columns);

// The columns, in the given order, with bounds taken from the zones (left X, right X) between
// neighbouring vertical rules, listed left to right. A column outside every zone joins the one
// with the nearest edge; columns sharing a zone split it. Nothing when there are no zones, when
// two or more columns are outside, or when no column is named "品番".
std::optional<std::vector<ColumnDef>> _map_columns_to_zones(
    const std::vector<ColumnDef>& columns, const std::vector<std::pair<double, double>>& zones);

}  // namespace ostrel
