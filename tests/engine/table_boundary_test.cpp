/*
 * Exercises the reading of a table's outline and column bounds from drawn rules, using hand-made
 * segments around one header at y 100. make_table_frame turns the columns, header y and header
 * texts into a frame, and the two detectors take that frame with the segments; the steps for
 * merging duplicate columns, merging near rules and mapping columns to zones are also called
 * directly. Detector and column results are compared as text through dump, with "none" for no
 * result. Limits scale with the text height h and with S, the distance between the outer header
 * centres, so many inputs lie exactly on a limit or just past it.
 */
#include "engine/table_boundary.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/rule_lines.h"
#include "tests/support/table_dump.h"

namespace ostrel {
namespace {

// Header texts 4 and 6 high: h = 5.
const std::vector<DxfText> HEADER_TEXT_STORE = [] {
  std::vector<DxfText> texts(2);
  texts[0].height = 4;
  texts[1].height = 6;
  return texts;
}();
// These pointers refer to elements of HEADER_TEXT_STORE, so the store must be defined first:
// objects at namespace scope in one source file are initialised in order of definition. Resizing
// the store would leave the pointers dangling.
const std::vector<const DxfText*> HEADER_TEXTS = {&HEADER_TEXT_STORE[0], &HEADER_TEXT_STORE[1]};
constexpr double HEADER_Y = 100;
constexpr double INF = std::numeric_limits<double>::infinity();

// Columns named and centred as given; their bounds are x -/+ 1 and their text is their name.
std::vector<ColumnDef> columns(std::initializer_list<std::pair<const char*, double>> named_xs) {
  std::vector<ColumnDef> out;
  for (const auto& [name, x] : named_xs) out.push_back({name, x, x - 1, x + 1, name});
  return out;
}

// L = 10, R = 170, S = 160.
const std::vector<ColumnDef> FIVE_COLUMNS =
    columns({{"品番", 10}, {"名称", 50}, {"材質", 90}, {"数量", 130}, {"備考", 170}});

using testing::cat;
using testing::dump;
using testing::vline;

// The fixtures' rules: horizontal ones from x -2 to 192, vertical ones from y 65 to 105 unless
// told otherwise.
Segment hline(double y, double x1 = -2, double x2 = 192) { return testing::hline(y, x1, x2); }
std::vector<Segment> hlines(std::initializer_list<double> ys, double x1 = -2, double x2 = 192) {
  return testing::hlines(ys, x1, x2);
}
std::vector<Segment> vlines(std::initializer_list<double> xs) {
  return testing::vlines(xs, 65, 105);
}

// Adds an overload beside the dump functions brought in from testing, so both detectors can be
// checked with the same call. The stream prints six significant digits, which keeps tiny
// floating-point differences out of the comparison.
std::string dump(const std::optional<Bounds>& b) {
  if (!b) return "none";
  std::ostringstream out;
  out << b->x_min << ' ' << b->y_min << ' ' << b->x_max << ' ' << b->y_max;
  return out.str();
}

TEST(TableBoundary, NothingWithoutLinesOrAMeasurableHeader) {
  const std::vector<Segment> table = cat(hlines({108, 95, 85, 75, 65}), vlines({0, 190}));
  const std::vector<Segment> none;
  // S = 4.9 < h.
  const std::vector<ColumnDef> narrow = columns({{"品番", 10}, {"名称", 14.9}});
  // Each tuple spoils one input and keeps the others usable, so a "none" can be traced to that
  // input. The empty vectors are written with their types because the elements of the braced list
  // must all deduce to the same tuple type.
  for (const auto& [name, segments, cols, texts] :
       {std::tuple{"no segments", none, FIVE_COLUMNS, HEADER_TEXTS},
        std::tuple{"no columns", table, std::vector<ColumnDef>{}, HEADER_TEXTS},
        std::tuple{"no header texts", table, FIVE_COLUMNS, std::vector<const DxfText*>{}},
        std::tuple{"header narrower than h", table, narrow, HEADER_TEXTS}}) {
    SCOPED_TRACE(name);
    const TableFrame frame = make_table_frame(cols, HEADER_Y, texts);
    EXPECT_EQ(dump(detect_bom_boundary(segments, frame)), "none");
    EXPECT_EQ(dump(detect_column_boundaries(segments, frame)), "none");
  }
}

struct BoundaryCase {
  const char* name;
  std::vector<Segment> segments;
  const char* expected;
};

// Header at y 100 with h = 5 over FIVE_COLUMNS: L - 0.3S = -38, L + 0.1S = 26, R - 0.1S = 154,
// R + 0.3S = 218. The full table has rules at y 108, 95, 85, 75, 65 from x -2 to 192 and side
// rules at x 0 and 190.
TEST(DetectBomBoundary, CaseTable) {
  const std::vector<Segment> rows = hlines({108, 95, 85, 75, 65});
  const std::vector<Segment> sides = vlines({0, 190});
  // Rules exactly on a filter's limit are dropped: a span of 48 is 0.3S, a rise of 2.5 is 0.5h,
  // and a single rule left gives none. The gap limit is inclusive: 75 down to 42.5 is 32.5, or
  // 6.5h, so the table goes on and its bottom is 42.5 - 5 = 37.5. Without a side rule the ends of
  // the horizontal rules serve, as in -2 - 5 = -7. A border on the wrong side of L or R puts both
  // sides at the fixed distances, -25 and 225, while rules starting too far left replace only the
  // left bound.
  const BoundaryCase cases[] = {
      {"full table, widened by h", cat(rows, sides), "-5 60 195 113"},
      {"one horizontal rule", cat(cat(hlines({108}), sides), vlines({30, 70, 110, 150})), "none"},
      {"rules just failing each filter",
       cat(cat(hlines({95}), sides), {hline(85, 130, 178),   // span 0.3S
                                      {-2, 74, 192, 76.5},   // rise 0.5h
                                      hline(-150),           // 50h below the header
                                      hline(70, -70, 192),   // starts at L - 0.5S
                                      hline(68, -2, 122)}),  // ends at R - 0.3S
       "none"},
      {"gap over 6.5h ends the table", cat(hlines({108, 95, 85, 75, 42}), sides), "-5 70 195 113"},
      {"gap of exactly 6.5h does not", cat(hlines({108, 95, 85, 75, 42.5}), sides),
       "-5 37.5 195 113"},
      {"no rule below header_y - h: 20h deep", cat(hlines({108, 95}), sides), "-5 -5 195 113"},
      {"rule at header_y - h is a top rule", cat(hlines({95, 85}), sides), "-5 80 195 100"},
      {"no rule at or above header_y - h", cat(hlines({94, 85}), sides), "-5 80 195 110"},
      {"no side rules: ends of the horizontal rules", rows, "-7 60 197 113"},
      {"side rules that do not reach the header",
       cat(rows, {vline(0, 65, 85), vline(190, 100, 130), vline(1, 92, 102)}), "-7 60 197 113"},
      {"border at L - 0.3S is no side rule", cat(rows, vlines({-38, 190})), "-7 60 195 113"},
      {"side rule at L + 0.1S is right of L: fixed distances", cat(rows, vlines({26, 190})),
       "-25 60 225 113"},
      {"border at R + 0.3S is no side rule", cat(rows, vlines({0, 218})), "-5 60 197 113"},
      {"side rule at R - 0.1S is left of R: fixed distances", cat(rows, vlines({0, 154})),
       "-25 60 225 113"},
      {"rules ending left of R: fixed distances",
       cat(hlines({108, 95, 85, 75, 65}, -2, 160), vlines({0})), "-25 60 225 113"},
      {"rules starting beyond L - 0.3S: fixed left distance",
       hlines({108, 95, 85, 75, 65}, -50, 192), "-25 60 197 113"},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TableFrame frame = make_table_frame(FIVE_COLUMNS, HEADER_Y, HEADER_TEXTS);
    EXPECT_EQ(dump(detect_bom_boundary(c.segments, frame)), c.expected);
    // The same segments, passed through placed_one_by_one, must lead to the same outline as the
    // plain list.
    EXPECT_EQ(dump(detect_bom_boundary(testing::placed_one_by_one(c.segments), frame)), c.expected);
  }
}

struct ColumnBoundaryCase {
  const char* name;
  std::vector<ColumnDef> columns;
  std::vector<Segment> segments;
  const char* expected;
};

// Column rules stand from y 65 to 105 across the header at y 100 (h = 5).
TEST(DetectColumnBoundaries, CaseTable) {
  const std::vector<ColumnDef> six = columns(
      {{"品番", 10}, {"名称", 40}, {"材質", 70}, {"数量", 100}, {"備考", 130}, {"表面処理", 160}});
  // Here the search range includes its ends, so rules at -38 and 218 count, unlike the side rules
  // of the outline. Rules at 30, 30.2 and 30.4 merge to 30.1 and then 30.25; 150 and 152.5 are
  // exactly 0.5h apart and merge, while 152.6 stays separate. Six names in three zones pass, two
  // to a zone and split at their midpoint, but five in two zones do not. A header at 10, left of
  // the first rule at 20, shares the zone [20,70] with the one at 50, and the cut falls at (10 +
  // 50) / 2 = 30.
  const ColumnBoundaryCase cases[] = {
      {"one zone per column", FIVE_COLUMNS, vlines({0, 30, 70, 110, 150, 190}),
       "品番 10 [0,30] | 名称 50 [30,70] | 材質 90 [70,110] | 数量 130 [110,150] | 備考 170 "
       "[150,190]"},
      {"rules within 0.5h merge by running pairwise mean", FIVE_COLUMNS,
       vlines({0, 30, 30.2, 30.4, 70, 110, 150, 152.5, 190}),
       "品番 10 [0,30.25] | 名称 50 [30.25,70] | 材質 90 [70,110] | 数量 130 [110,151.25] | 備考 "
       "170 [151.25,190]"},
      {"a narrow zone without a column does not matter", FIVE_COLUMNS,
       vlines({0, 30, 70, 110, 150, 152.6, 190}),
       "品番 10 [0,30] | 名称 50 [30,70] | 材質 90 [70,110] | 数量 130 [110,150] | 備考 170 "
       "[152.6,190]"},
      {"rules at the ends of the search range count", FIVE_COLUMNS,
       vlines({-38, 30, 70, 110, 150, 218}),
       "品番 10 [-38,30] | 名称 50 [30,70] | 材質 90 [70,110] | 数量 130 [110,150] | 備考 170 "
       "[150,218]"},
      {"rules stopping just below the header count", FIVE_COLUMNS,
       testing::vlines(std::vector<double>{0, 30, 70, 110, 150, 190}, 65, 95),
       "品番 10 [0,30] | 名称 50 [30,70] | 材質 90 [70,110] | 数量 130 [110,150] | 備考 170 "
       "[150,190]"},
      {"segments that are no column rules", FIVE_COLUMNS,
       cat(vlines({0, 30, 70, 110, 150, 190}),
           {vline(20, 60, 85), vline(60, 100, 130), vline(90, 70, 77.5), {128, 65, 130.5, 105}}),
       "品番 10 [0,30] | 名称 50 [30,70] | 材質 90 [70,110] | 数量 130 [110,150] | 備考 170 "
       "[150,190]"},
      {"same-named headers become one column",
       columns({{"品番", 10}, {"名称", 50}, {"備考", 90}, {"備考", 130}}), vlines({0, 30, 70, 150}),
       "品番 10 [0,30] | 名称 50 [30,70] | 備考 110 [70,150]"},
      {"six names share three zones", six, vlines({0, 55, 115, 175}),
       "品番 10 [0,25] | 名称 40 [25,55] | 材質 70 [55,85] | 数量 100 [85,115] | 備考 130 "
       "[115,145] | 表面処理 160 [145,175]"},
      {"six names in two zones", six, vlines({0, 85, 175}), "none"},
      {"five names in two zones",
       columns({{"品番", 10}, {"名称", 40}, {"材質", 70}, {"数量", 100}, {"備考", 130}}),
       vlines({0, 85, 160}), "none"},
      {"one header outside joins the zone with the nearest edge", FIVE_COLUMNS,
       vlines({20, 70, 110, 150, 190}),
       "品番 10 [20,30] | 名称 50 [30,70] | 材質 90 [70,110] | 数量 130 [110,150] | 備考 170 "
       "[150,190]"},
      {"two headers outside", FIVE_COLUMNS, vlines({20, 70, 110, 150}), "none"},
      {"no part-number header",
       columns({{"図番", 10}, {"名称", 50}, {"材質", 90}, {"数量", 130}, {"備考", 170}}),
       vlines({0, 30, 70, 110, 150, 190}), "none"},
      {"column of exactly 1.5h", FIVE_COLUMNS, vlines({0, 30, 70, 110, 150, 163, 170.5}),
       "品番 10 [0,30] | 名称 50 [30,70] | 材質 90 [70,110] | 数量 130 [110,150] | 備考 170 "
       "[163,170.5]"},
      {"column narrower than 1.5h", FIVE_COLUMNS, vlines({0, 30, 70, 110, 150, 163, 170.4}),
       "none"},
  };
  for (const ColumnBoundaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TableFrame frame = make_table_frame(c.columns, HEADER_Y, HEADER_TEXTS);
    EXPECT_EQ(dump(detect_column_boundaries(c.segments, frame)), c.expected);
    EXPECT_EQ(dump(detect_column_boundaries(testing::placed_one_by_one(c.segments), frame)),
              c.expected);
  }
}

TEST(MergeDuplicateColumns, CaseTable) {
  // The merged 備考 takes the mean of 170, 130 and 150, the lowest and highest bounds of the three,
  // and the text of the member at 130, although that one is not first in the list. In the tie case
  // the groups form in order of x, not list order, which is why 備考, whose mean is (0 + 200) / 2 =
  // 100, precedes 品番 at 100.
  const struct {
    const char* name;
    std::vector<ColumnDef> columns;
    const char* expected;
  } cases[] = {
      {"distinct names are only ordered by x", columns({{"名称", 50}, {"品番", 10}}),
       "品番 10 [9,11] | 名称 50 [49,51]"},
      {"a name group spans its members and keeps the leftmost text",
       {{"備考", 170, 160, INF, "備考"},
        {"品番", 10, -INF, 30, "品番"},
        {"備考", 130, 110, 150, "REMARKS"},
        {"備考", 150, 140, 160, "注記"}},
       "品番 10 [-inf,30] | 備考 150 [110,inf] \"REMARKS\""},
      // Groups in the order of their first members: 備考, 名称, 品番.
      {"merged columns are placed by their mean; ties keep the group order",
       columns({{"品番", 100}, {"備考", 0}, {"備考", 200}, {"名称", 50}, {"名称", 250}}),
       "備考 100 [-1,201] | 品番 100 [99,101] | 名称 150 [49,251]"},
      {"no columns", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump(_merge_duplicate_columns(c.columns)), c.expected);
  }
}

// The grid walks rules downwards, the column bounds left to right: one merge serves both.
TEST(MergeNear, RunningPairwiseMeanInEitherDirection) {
  // The tolerance is 1 in each case and is measured from the current merged entry. For 0, 1, 1.8
  // the entry is 0.5 when 1.8 arrives, a distance of 1.3, so a new entry starts even though 1.8
  // lies only 0.8 from the previous value.
  const struct {
    const char* name;
    std::vector<double> ordered;
    std::vector<double> expected;
  } cases[] = {
      {"ascending: a gap of exactly tol still merges", {0, 1, 5, 10}, {0.5, 5, 10}},
      {"descending", {10, 9, 5, 0}, {9.5, 5, 0}},
      // 0 and 1 give 0.5, then 1.5 gives 1, not the cluster's mean 0.83.
      {"each value moves the entry halfway", {0, 1, 1.5}, {1}},
      {"the entry, not the last value, is measured", {0, 1, 1.8}, {0.5, 1.8}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The vectors are compared exactly, without a tolerance, so new cases should use values whose
    // halves a double can hold, as 0.5 and 9.5 are.
    EXPECT_EQ(merge_near(c.ordered, 1.0), c.expected);
  }
}

TEST(MapColumnsToZones, CaseTable) {
  using Zones = std::vector<std::pair<double, double>>;
  // Results keep the order of the input columns, while a shared zone is divided in order of x.
  // Three columns at 2, 3 and 20 in [0,30] get 10 each, so the one at 3 receives [10,20] and its
  // centre lies outside its own bounds. A column at 40 is 10 away from both [0,30] and [50,80]; it
  // joins the first, where the midpoint with the column at 10 is 25, and gets [25,30]. One outside
  // column is tolerated, but two give none.
  const struct {
    const char* name;
    std::vector<ColumnDef> columns;
    Zones zones;
    const char* expected;
  } cases[] = {
      {"no zones", columns({{"品番", 10}}), {}, "none"},
      {"given order kept; a column on a rule belongs to the zone left of it",
       columns({{"名称", 50}, {"品番", 30}}),
       {{0, 30}, {30, 70}},
       "名称 50 [30,70] | 品番 30 [0,30]"},
      {"two in a zone split at the midpoint of their centres",
       columns({{"名称", 15}, {"品番", 5}}),
       {{0, 40}},
       "名称 15 [10,40] | 品番 5 [0,10]"},
      {"three in a zone split it evenly",
       columns({{"材質", 20}, {"品番", 2}, {"名称", 3}}),
       {{0, 30}, {30, 60}},
       "材質 20 [20,30] | 品番 2 [0,10] | 名称 3 [10,20]"},
      {"an outside column takes the zone with the nearest edge",
       columns({{"品番", 10}, {"名称", 75}}),
       {{0, 30}, {30, 70}},
       "品番 10 [0,30] | 名称 75 [30,70]"},
      {"between equally near zones the first wins",
       columns({{"品番", 10}, {"名称", 40}}),
       {{0, 30}, {50, 80}},
       "品番 10 [0,25] | 名称 40 [25,30]"},
      {"two outside columns",
       columns({{"品番", 10}, {"名称", 40}, {"材質", -5}}),
       {{0, 30}},
       "none"},
      {"no part-number column", columns({{"名称", 10}}), {{0, 30}}, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump(_map_columns_to_zones(c.columns, c.zones)), c.expected);
  }
}

}  // namespace
}  // namespace ostrel
