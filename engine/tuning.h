// Every tuning value of the extraction engine, in one table.
//
// Units: h is the mean height of the header texts, S the column span (the
// distance from the leftmost to the rightmost header centre). A name ending in
// _FACTOR is a multiple of h (the two HEADER_GROUP/CLUSTER factors excepted, see
// their comments), a name ending in _RATIO a share of S; the FALLBACK_X_ values
// are drawing units and GRID_MIN_VLINES is a count.
#pragma once

namespace ostrel {

// Header row detection.
// Neighbouring header candidates share a row below this times the larger of their heights.
inline constexpr double HEADER_GROUP_Y_FACTOR = 2;
// A gap along X larger than this times the mean X spacing of the header texts separates two tables.
inline constexpr double HEADER_CLUSTER_X_FACTOR = 4;

// Table boundary and column boundaries.
// A vertical rule must reach higher than header_y minus this times h.
inline constexpr double HEADER_PROXIMITY_Y_FACTOR = 3;
// A horizontal rule of the boundary is longer than this share of S.
inline constexpr double HLINE_MIN_SPAN_RATIO = 0.3;
// A horizontal rule of the boundary rises less than this times h.
inline constexpr double HLINE_MAX_DY_FACTOR = 0.5;
// How far left of the leftmost header centre (times S) a horizontal rule may start.
inline constexpr double HLINE_LEFT_MARGIN_RATIO = 0.5;
// How far left of the rightmost centre (times S) a rule may end; also the fallback edge margin.
inline constexpr double HLINE_RIGHT_MARGIN_RATIO = 0.3;
// Horizontal rules and data rows lie less than this times h above or below the header.
inline constexpr double HLINE_Y_RANGE_FACTOR = 50;
// A side rule of the table rectangle is taller than this times h.
inline constexpr double VLINE_MIN_DY_FACTOR = 2;
// A vertical rule leans less than this times h.
inline constexpr double VLINE_MAX_DX_FACTOR = 0.5;
// Vertical rules are looked for up to this share of S outside the outer header centres.
inline constexpr double VLINE_SEARCH_MARGIN_RATIO = 0.3;
// How far inside the outer header centres (times S) a side rule may stand.
inline constexpr double VLINE_SIDE_INSET_RATIO = 0.1;
// A column rule is taller than this times h.
inline constexpr double E1_VLINE_MIN_DY_FACTOR = 1.5;
// Column rules closer than this times h are one rule.
inline constexpr double E1_MERGE_THRESHOLD_FACTOR = 0.5;
// A vertical gap between horizontal rules larger than this times h ends the table.
inline constexpr double GAP_THRESHOLD_FACTOR = 6.5;
// Depth of the table below the header (times h) when no rule is found below it.
inline constexpr double DEFAULT_Y_MIN_FACTOR = 20;
// Margin (times h) added on all four sides of the table rectangle.
inline constexpr double BOUNDARY_MARGIN_FACTOR = 1.0;
// Fallback left edge: this many drawing units left of the leftmost header centre.
inline constexpr double FALLBACK_X_LEFT = 30;
// Fallback right edge: this many drawing units right of the rightmost header centre.
inline constexpr double FALLBACK_X_RIGHT = 50;

// Table grid recognition.
// A horizontal grid rule is longer than this share of S.
inline constexpr double GRID_HLINE_MIN_SPAN_RATIO = 0.2;
// A horizontal grid rule rises less than this times h.
inline constexpr double GRID_HLINE_MAX_DY_FACTOR = 0.5;
// A vertical grid rule is taller than this times h.
inline constexpr double GRID_VLINE_MIN_DY_FACTOR = 0.8;
// A vertical grid rule leans less than this times h.
inline constexpr double GRID_VLINE_MAX_DX_FACTOR = 0.5;
// Row rules closer than this times h are merged.
inline constexpr double GRID_Y_MERGE_FACTOR = 0.3;
// Column rules closer than this times h are merged.
inline constexpr double GRID_X_MERGE_FACTOR = 0.5;
// Fewest column rules for a grid (a count).
inline constexpr double GRID_MIN_VLINES = 2;
// A header rule and a data rule closer than this times h are the same rule.
inline constexpr double GRID_VLINE_MATCH_FACTOR = 0.5;
// Every column must be at least this times h wide.
inline constexpr double GRID_MIN_ZONE_WIDTH_FACTOR = 1.5;

// Row extraction.
// Data texts lie strictly lower than header_y minus this times h.
inline constexpr double HEADER_DATA_MARGIN_FACTOR = 0.3;
// Header texts within this times h of header_y are not data.
inline constexpr double HEADER_TOLERANCE_FACTOR = 0.5;
// A text row must spread along X over at least this share of S.
inline constexpr double ROW_SPAN_MIN_RATIO = 0.3;

}  // namespace ostrel
