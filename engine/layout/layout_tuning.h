// Every tuning value of the layout-aware reading, in one table.
//
// Units: h is the mean height of a header candidate's headings, S the span
// from its leftmost to its rightmost heading centre (L to R). A name ending in
// _FACTOR or _REACH is a multiple of h (of a text's own height where its
// comment says so), one ending in _RATIO a share of S; _MIN and _MAX values
// are counts, ANGLE values degrees.
#pragma once

#include <cstddef>

namespace ostrel::layout_tuning {

// Rules (every strategy that looks at lines).
// A segment strays from its axis by at most this share of its length.
inline constexpr double MAX_RULE_SLANT = 0.2;
// Segments within this times h across their axis lie on one rule, and
// join end to end across gaps of this much along it.
inline constexpr double RULE_JOIN_FACTOR = 0.1;
// A rule strays from its line by less than this times h.
inline constexpr double RULE_SLANT_FACTOR = 0.5;

// Header candidates.
// A line of headings: members whose middles lie within this times the larger
// height of the line's first member.
inline constexpr double LINE_TOLERANCE = 0.5;
// Isolate: a gap between neighbouring headings wider than this many median
// gaps and this many h, not bridged by a rule within ISOLATE_BRIDGE_REACH h,
// separates two tables.
inline constexpr double ISOLATE_MEDIAN_GAPS = 3;
inline constexpr double ISOLATE_GAP_FACTOR = 10;
inline constexpr double ISOLATE_BRIDGE_REACH = 2.5;
// A second heading line lies within this times h of the first.
inline constexpr double STACK_REACH = 2.5;
// One character per text: neighbours closer than this times their height
// (farther only inside one ruled cell), of heights within this share.
inline constexpr double CHAR_GAP_FACTOR = 3;
inline constexpr double CHAR_SAME_HEIGHT_SHARE = 0.1;
inline constexpr std::size_t MAX_CHAR_PARTS = 4;
// The most candidates read; the fullest are kept.
inline constexpr std::size_t MAX_CANDIDATES = 24;
// Only texts this short (bytes) are tried as two lines, so that a long note
// costs one lookup and not one per space.
inline constexpr std::size_t MAX_TWO_LINE_HEADING = 48;

// Numbered columns: numbers 1, 2, 3 … whose anchors lie within this times
// their height, of heights within this share, each this many times its
// height from the one before at least and at most; this many make a column.
inline constexpr double NUMBER_ALIGN_FACTOR = 0.5;
inline constexpr double NUMBER_SAME_HEIGHT_SHARE = 0.1;
inline constexpr double NUMBER_STEP_MIN_FACTOR = 0.8;
inline constexpr double NUMBER_STEP_MAX_FACTOR = 6;
inline constexpr std::size_t NUMBERED_MIN_ROWS = 3;
// Texts of a row or a header line hang together across gaps of less than
// this times h.
inline constexpr double NUMBERED_GAP_FACTOR = 10;
// The header lies within this many steps of the first number (plus h), and
// has this many headings the dictionary knows beside the one over the numbers.
inline constexpr double NUMBERED_HEADER_REACH = 2.5;
inline constexpr std::size_t NUMBERED_MIN_KNOWN_HEADINGS = 2;
// A heading stands over the numbers when they reach to within this times
// their height of its ends (a centred heading over right-aligned numbers).
inline constexpr double HEADING_OVER_NUMBERS_FACTOR = 1;
// Before its header is known, a numbered column's table is looked for this
// many h either side of it.
inline constexpr double NUMBERED_WINDOW_FACTOR = 120;

// Choosing among the readings.
// A reading scores one for each numbered row and each row in sequence with
// the one before, less this for each row without a number, plus this for
// each cell (which breaks ties in favour of the fuller reading).
inline constexpr double UNNUMBERED_ROW_WEIGHT = 0.5;
inline constexpr double CELL_WEIGHT = 0.01;
// A list beside the best one needs this much evidence of its own.
inline constexpr int OTHER_LIST_MIN_NUMBERED = 2;
inline constexpr std::size_t OTHER_LIST_MIN_CATEGORIES = 3;
// A blank form shows at least this many pre-printed numbers.
inline constexpr int BLANK_FORM_MIN_ROWS = 3;
// Texts and rules are taken within this share of S (plus this many h) of a
// header candidate's outer headings: more than any strategy looks.
inline constexpr double WINDOW_REACH_RATIO = 1.0;
inline constexpr double WINDOW_REACH_FACTOR = 10;
// A header drawn only in MTEXT or ATTRIB (a title block's labels often are)
// counts when this many rows beside it hold part numbers in sequence.
inline constexpr int DRAWN_HEADER_MIN_NUMBERED = 2;

// The table's extent: borders and far end.
// Rules are looked for this share of S (plus this many h) outside L and R.
inline constexpr double REACH_RATIO = 0.6;
inline constexpr double REACH_FACTOR = 4;
// A rule of the table's own goes on no farther than this times h past the
// header band's outer edge (the sheet frame and the title block do).
inline constexpr double OWN_RULE_OVERSHOOT = 3;
// A column rule reaches this times h into the data side at least.
inline constexpr double INTO_DATA_FACTOR = 0.5;
// Column rules closer than this times h are one.
inline constexpr double COLUMN_RULE_MERGE_FACTOR = 0.5;
// Rule ends within this times h are one far end; a far end lies this far
// below the header at least.
inline constexpr double END_GROUP_FACTOR = 0.5;
inline constexpr double FAR_END_MIN_FACTOR = 1.5;
// Without borders, data texts are taken within this share of S (plus this
// many h) of L and R, and this many h beyond the window's edges.
inline constexpr double WINDOW_RATIO = 0.5;
inline constexpr double WINDOW_FACTOR = 2;
inline constexpr double WINDOW_MARGIN_FACTOR = 0.5;

// Columns.
// A text stands in its column by this share of its height inside its aligned end.
inline constexpr double ANCHOR_INSET = 0.25;

// Rows and cells.
// Without a far end, the rows end at a gap wider than this times h.
inline constexpr double GAP_FACTOR = 6.5;
// Texts of one line lie within this share of their height.
inline constexpr double LINE_FACTOR = 0.5;
// A row rule covers at least this share of the header's width.
inline constexpr double ROW_RULE_COVER = 0.5;
// The header's own lower rule lies within this times h below the header band.
inline constexpr double HEADER_RULE_REACH = 1.5;
// Row rules are looked for up to this times h beyond the header band and
// the table's far edge.
inline constexpr double ROW_RULE_REACH = 0.5;
// A line between two numbered lines goes to the nearer; distances within
// this share of its height are equal, and it goes to the one above.
inline constexpr double EQUAL_DISTANCE_SHARE = 0.05;
// Row rules closer than this times h are one.
inline constexpr double RULE_MERGE_FACTOR = 0.3;
// The table's far edge lies this times h beyond its last text line.
inline constexpr double LAST_LINE_MARGIN_FACTOR = 0.5;
// A text taller than this many times the table's usual data text is no cell
// (a dimension or a note crossing the table), unless it is an item number.
inline constexpr double TALL_TEXT_FACTOR = 1.3;
// A text reading across the header's direction by more than this (degrees)
// is a dimension or a note crossing the table, not a cell.
inline constexpr double ACROSS_ANGLE = 45;
// A column headed by words outside the dictionary is the material (quantity)
// column when at least this many of its cells, and nine in ten, are
// materials (quantities).
inline constexpr int CELL_KIND_MIN_CELLS = 2;
// A row without an item number is a part with a name and this many cells.
inline constexpr std::size_t UNNUMBERED_PART_MIN_CELLS = 3;

}  // namespace ostrel::layout_tuning
