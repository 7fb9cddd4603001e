#include "engine/table_grid.h"

#include "tests/support/dxf_builder.h"
#include "tests/support/rule_lines.h"
#include "tests/support/table_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace ostrel {
namespace {

std::string num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// "品番[0,10] 名称[10,20] | 99>97 97>95", or "none".
std::string dump(const std::optional<GridLines>& grid) {
  if (!grid) return "none";
  std::string out;
  for (const ColumnDef& column : grid->grid_columns) {
    out += column.name + "[" + num(column.x_min) + "," + num(column.x_max) + "] ";
  }
  out += "|";
  for (const RowBand& band : grid->row_bounds) out += " " + num(band.upper) + ">" + num(band.lower);
  return out;
}

using testing::cat;
using testing::dump;
using testing::vline;

// The fixtures' rules: horizontal ones from x 0 to 30, vertical ones from y 93 to 101 unless
// told otherwise.
Segment hline(double y, double left = 0, double right = 30) {
  return testing::hline(y, left, right);
}
std::vector<Segment> vlines(std::vector<double> xs, double low = 93, double high = 101) {
  return testing::vlines(xs, low, high);
}
std::vector<Segment> hlines(std::vector<double> ys) { return testing::hlines(ys, 0, 30); }

DxfText text_at(double x, double y, std::string text, double height = 1) {
  return testing::text_record(x, y, height, std::move(text));
}

const char* const NAMES[] = {"品番", "名称", "数量"};

// A header of three columns at header_y 100, h 1, and one text row per Y with a text under each
// header centre. Texts live in a deque so that the pointers stay valid.
struct Table {
  double header_y = 100;
  std::vector<ColumnDef> columns;
  std::deque<DxfText> texts;
  std::vector<const DxfText*> header_texts;
  std::vector<std::vector<const DxfText*>> rows;

  Table(std::vector<double> centres, std::vector<double> row_ys) {
    for (std::size_t i = 0; i < centres.size(); ++i) {
      columns.push_back({NAMES[i], centres[i], 0, 0, NAMES[i]});
      header_texts.push_back(&texts.emplace_back(text_at(centres[i], header_y, NAMES[i])));
    }
    for (const double y : row_ys) {
      auto& row = rows.emplace_back();
      for (const double x : centres) row.push_back(&texts.emplace_back(text_at(x, y, "t")));
    }
  }

  std::optional<GridLines> find(SegmentView segments) const {
    return _find_cell_lines(segments, make_table_frame(columns, header_y, header_texts), rows);
  }
};

const std::vector<double> CENTRES = {4, 15, 24};
const std::vector<double> ROW_YS = {98, 96, 94};
const std::vector<double> ROW_RULES = {101, 99, 97, 95, 93};
const char* const FULL_GRID = "品番[0,10] 名称[10,20] 数量[20,30] | 99>97 97>95 95>93";

struct FindCase {
  const char* name;
  std::vector<Segment> segments;
  const char* expected;
  std::vector<double> centres = CENTRES;
  std::vector<double> row_ys = ROW_YS;
};

// Header centres 4, 15, 24 search for column rules at 4, 9.5, 19.5 and 24; text rows at 98, 96
// and 94 make the data band 92..100. The full grid has column rules at 0, 10, 20 and 30 from 93
// to 101 (30 is the right border, reached only by closing the column at 24).
const FindCase FIND_CASES[] = {
    {"full grid", cat(vlines({0, 10, 20, 30}), hlines(ROW_RULES)), FULL_GRID},

    // Confirming a header candidate at 10 that only stands above the data.
    {"rule taller than 2h confirms without data",
     cat(cat(vlines({0, 20, 30}), {vline(10, 100.5, 103)}), hlines(ROW_RULES)), FULL_GRID},
    {"rule exactly 2h tall does not",
     cat(cat(vlines({0, 20, 30}), {vline(10, 100.5, 102.5)}), hlines(ROW_RULES)),
     "品番[0,9.5] 名称[9.5,20] 数量[20,30] | 99>97 97>95 95>93"},
    {"data rule within 0.5h moves the rule to the mean",
     cat(cat(vlines({0, 20, 30}), {vline(10, 100.5, 102), vline(10.4, 93, 99.5)}),
         hlines(ROW_RULES)),
     "品番[0,10.2] 名称[10.2,20] 数量[20,30] | 99>97 97>95 95>93"},
    {"data rule 0.5h away confirms nothing",
     cat(cat(vlines({0, 20, 30}), {vline(10, 100.5, 102), vline(10.5, 93, 99.5)}),
         hlines(ROW_RULES)),
     "品番[0,9.5] 名称[9.5,20] 数量[20,30] | 99>97 97>95 95>93"},
    {"the first data rule in drawing order confirms, not the nearest",
     cat(cat(vlines({0, 20, 30}),
             {vline(10, 100.5, 102), vline(10.4, 93, 97.5), vline(9.9, 93, 97.5)}),
         hlines(ROW_RULES)),
     "品番[0,10.2] 名称[10.2,20] 数量[20,30] | 99>97 97>95 95>93"},
    {"rule reaching into the data band is a data rule",
     cat(cat(vlines({0, 20, 30}), {vline(10, 99.9, 101.5)}), hlines(ROW_RULES)), FULL_GRID},
    {"rule ending at the data band's top is not",
     cat(cat(vlines({0, 20, 30}), {vline(10, 100, 101.5)}), hlines(ROW_RULES)),
     "品番[0,9.5] 名称[9.5,20] 数量[20,30] | 99>97 97>95 95>93"},
    {"a single column rule is no grid", cat(vlines({10}), hlines(ROW_RULES)), "none"},

    // Closing the outer columns.
    {"no rule beyond the right header: closed 2h past it",
     cat(vlines({0, 10, 20}), hlines(ROW_RULES)),
     "品番[0,10] 名称[10,20] 数量[20,26] | 99>97 97>95 95>93"},
    {"right border reaching header_y - 2h closes it",
     cat(cat(vlines({0, 10, 20}), {vline(30, 93, 98)}), hlines(ROW_RULES)), FULL_GRID},
    {"right border below the header band does not",
     cat(cat(vlines({0, 10, 20}), {vline(30, 93, 97.9)}), hlines(ROW_RULES)),
     "品番[0,10] 名称[10,20] 数量[20,26] | 99>97 97>95 95>93"},
    {"right border starting at header_y + h does not",
     cat(cat(vlines({0, 10, 20}), {vline(30, 101, 103)}), hlines(ROW_RULES)),
     "品番[0,10] 名称[10,20] 数量[20,26] | 99>97 97>95 95>93"},
    {"no rule before the left header: closed 2h before it",
     cat(vlines({10, 20, 30}), hlines(ROW_RULES)),
     "品番[2,10] 名称[10,20] 数量[20,30] | 99>97 97>95 95>93"},
    {"closing rule leaving a column narrower than 1.5h",
     cat(cat(vlines({0, 10, 20}), {vline(21, 93, 101)}), hlines(ROW_RULES)),
     "none",
     {4, 15, 20.2}},
    {"closed 2h past the header, the same column is wide enough",
     cat(vlines({0, 10, 20}), hlines(ROW_RULES)),
     "品番[0,10] 名称[10,20] 数量[20,22.2] | 99>97 97>95 95>93",
     {4, 15, 20.2}},
    {"header centres spanning less than h",
     cat(vlines({0, 10, 20, 30}), hlines(ROW_RULES)),
     "none",
     {4, 4.5, 4.9}},

    // Row rules.
    {"rule at header_y - 0.01 is not the header's lower rule",
     cat(vlines({0, 10, 20, 30}), hlines({101, 100 - 0.01, 97, 95, 93})),
     "品番[0,10] 名称[10,20] 数量[20,30] | 97>95 95>93"},
    {"close row rules merge, highest first",
     cat(vlines({0, 10, 20, 30}), hlines({101, 99, 98.8, 97, 95, 93})),
     "品番[0,10] 名称[10,20] 数量[20,30] | 98.9>97 97>95 95>93"},
    {"no rule between the rows: one band", cat(vlines({0, 10, 20, 30}), hlines({101, 99, 93})),
     "品番[0,10] 名称[10,20] 数量[20,30] | 99>93"},
    {"lower rule farther than 6.5h", cat(vlines({0, 10, 20, 30}), hlines({101, 99, 92.4})), "none"},
    {"only the header's lower rule: bottom 1.5h under the lowest row, exactly 6.5h down",
     cat(vlines({0, 10, 20, 30}), hlines({101, 99})),
     "品番[0,10] 名称[10,20] 数量[20,30] | 99>92.5"},
    {"estimated bottom farther than 6.5h",
     cat(vlines({0, 10, 20, 30}), hlines({101, 99})),
     "none",
     CENTRES,
     {97.9, 95.9, 93.9}},
    {"a gap ends the table though ruled rows follow",
     cat(vlines({0, 10, 20, 30}, 83, 101), hlines({101, 99, 97, 95, 93, 86, 84})),
     "品番[0,10] 名称[10,20] 数量[20,30] | 99>97 97>95 95>93",
     CENTRES,
     {98, 96, 94, 85}},
    {"rules reaching only up to an outer header centre are not the table's",
     cat(cat(vlines({0, 10, 20, 30}), hlines(ROW_RULES)),
         {hline(96.5, 24, 40), hline(96.5, -20, 4)}),
     FULL_GRID},
    {"rules far from the header and the rows are ignored",
     cat(vlines({0, 10, 20, 30}), hlines({101, 99, 97, 95, 93, 90})), FULL_GRID},
    {"no rule under the header", cat(vlines({0, 10, 20, 30}), hlines({101})), "none"},
    {"no horizontal rule at all", vlines({0, 10, 20, 30}), "none"},
};

TEST(FindCellLines, Cases) {
  for (const FindCase& c : FIND_CASES) {
    const Table table(c.centres, c.row_ys);
    EXPECT_EQ(dump(table.find(c.segments)), c.expected) << c.name;
    EXPECT_EQ(dump(table.find(testing::placed_one_by_one(c.segments))), c.expected) << c.name;
  }
}

TEST(FindCellLines, NothingWithoutSegmentsColumnsOrRows) {
  const std::vector<Segment> grid = cat(vlines({0, 10, 20, 30}), hlines(ROW_RULES));
  Table table(CENTRES, ROW_YS);
  EXPECT_EQ(dump(table.find({})), "none");
  EXPECT_EQ(dump(_find_cell_lines(grid, make_table_frame({}, 100, table.header_texts), table.rows)),
            "none");
  EXPECT_EQ(
      dump(_find_cell_lines(grid, make_table_frame(table.columns, 100, table.header_texts), {})),
      "none");
}

TEST(FindCellLines, SameNamedHeadersBecomeOneColumn) {
  Table table(CENTRES, ROW_YS);
  table.columns[1].name = "品番";
  EXPECT_EQ(dump(table.find(cat(vlines({0, 10, 20, 30}), hlines(ROW_RULES)))),
            "品番[0,10] 数量[20,30] | 99>97 97>95 95>93");
}

TEST(FindCellLines, WithoutPartNumberHeaderNoGrid) {
  Table table(CENTRES, ROW_YS);
  table.columns[0].name = "材質";
  EXPECT_EQ(dump(table.find(cat(vlines({0, 10, 20, 30}), hlines(ROW_RULES)))), "none");
}

// Three columns [0,10], [10,20], [20,30] and bands 5 high, so the cell margin is 0.25.
struct GridFixture {
  std::vector<ColumnDef> columns = {
      {"品番", 5, 0, 10, "品番"}, {"名称", 15, 10, 20, "名称"}, {"数量", 25, 20, 30, "数量"}};
  std::vector<RowBand> bands = {{100, 95}, {95, 90}, {90, 85}};
};

TEST(BuildRowsFromGrid, FillsCellsFromTheWholeTextList) {
  const GridFixture grid;
  const std::vector<DxfText> texts = {
      text_at(5, 97.5, "1"),
      // Two lines at the same X join in list order, the lower one listed first here.
      text_at(12, 96, "M6"),
      text_at(12, 98, "BOLT"),
      // Lines starting further left come first whatever their height.
      text_at(11, 92, "WASHER"),
      text_at(15, 93, "FLAT"),
      text_at(5, 92.5, "2"),
      // Right of every column: the column reaching farthest right takes it.
      text_at(1000, 97, "3"),
      // Left of every column: dropped, but its Y still counts for the row.
      text_at(-5, 92, "x"),
      text_at(25, 92.5, "4"),
      // A band without a part number gives no row.
      text_at(15, 87.5, "NOTE"),
  };
  EXPECT_EQ(dump(_build_rows_from_grid(texts, grid.columns, grid.bands, {})),
            "y=97.125|品番=1|名称=M6 BOLT|数量=3 / y=92.4|品番=2|名称=WASHER FLAT|数量=4");
}

TEST(BuildRowsFromGrid, MarginAroundRulesAndColumns) {
  const GridFixture grid;
  const std::vector<DxfText> texts = {
      // Left of the first column by the margin: still in it.
      text_at(-0.25, 97, "1"),
      text_at(5, 92, "2"),
      // Within the margin of the rule at 95, from above and from below: in both bands.
      text_at(15, 95.25, "A"),
      text_at(15, 94.75, "B"),
      // Just beyond the margin: in one band only.
      text_at(15, 95.5, "UP"),
      text_at(15, 94.5, "LOW"),
      // On the rule between two columns, within both widened bounds: the left column wins.
      text_at(10.25, 92, "LEFT"),
  };
  EXPECT_EQ(dump(_build_rows_from_grid(texts, grid.columns, grid.bands, {})),
            "y=95.625|品番=1|名称=A B UP / y=93.7|品番=2 LEFT|名称=A B LOW");
}

TEST(BuildRowsFromGrid, ExcludesHeaderTextsByIdentity) {
  const GridFixture grid;
  const std::vector<DxfText> texts = {text_at(5, 97, "1"), text_at(15, 97, "軸"),
                                      text_at(15, 97, "軸")};
  const std::vector<const DxfText*> excluded = {&texts[1]};
  EXPECT_EQ(dump(_build_rows_from_grid(texts, grid.columns, grid.bands, excluded)),
            "y=97|品番=1|名称=軸");
}

TEST(BuildRowsFromGrid, CleansQuantityAndRemark) {
  const GridFixture grid;
  const std::vector<DxfText> texts = {text_at(5, 97, "1"), text_at(25, 97, "3 SET")};
  EXPECT_EQ(dump(_build_rows_from_grid(texts, grid.columns, grid.bands, {})),
            "y=97|品番=1|数量=3|備考=SET");
}

// A small parts list drawn as a full grid, found and filled.
TEST(TableGrid, ReadsARuledTable) {
  Table table(CENTRES, {});
  auto add = [&](double x, double y, const char* text) {
    return &table.texts.emplace_back(text_at(x, y, text));
  };
  table.rows.push_back({add(2, 98, "1"), add(11, 98, "HEX BOLT"), add(24, 98, "4")});
  // A two-line name, the part number and quantity centred between its lines.
  table.rows.push_back(
      {add(11, 96.4, "SPRING"), add(4, 96, "2"), add(24, 96, "2"), add(11, 95.6, "WASHER")});
  const std::optional<GridLines> grid = table.find(cat(vlines({0, 10, 20, 30}), hlines(ROW_RULES)));
  ASSERT_TRUE(grid);
  const std::vector<DxfText> texts(table.texts.begin(), table.texts.end());
  std::vector<const DxfText*> excluded;
  for (std::size_t i = 0; i < table.header_texts.size(); ++i) excluded.push_back(&texts[i]);
  EXPECT_EQ(dump(_build_rows_from_grid(texts, grid->grid_columns, grid->row_bounds, excluded)),
            "y=98|品番=1|名称=HEX BOLT|数量=4 / y=96|品番=2|名称=SPRING WASHER|数量=2");
}

}  // namespace
}  // namespace ostrel
