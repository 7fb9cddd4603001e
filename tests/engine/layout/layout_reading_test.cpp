// The layout-aware reading against small drawings, one per class of layout:
// each shows a fault of the default reading that this one does not have.
#include "engine/layout/layout_reading.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/header_detection.h"
#include "engine/header_keywords.h"
#include "engine/layout/layout_view.h"
#include "engine/row_extraction.h"
#include "tests/support/dxf_builder.h"
#include "tests/support/table_dump.h"

namespace ostrel {
namespace {

constexpr double HEIGHT = 3.5;
constexpr double PITCH = 8;

struct Sheet {
  std::vector<DxfText> texts;
  std::vector<Segment> lines;

  void text(double x, double y, const std::string& s, double height = HEIGHT) {
    texts.push_back(testing::text_record(x, y, height, s));
  }
  void rule(double x1, double y1, double x2, double y2) { lines.push_back({x1, y1, x2, y2}); }

  // A table ruled at the column edges `xs`, its header's edge toward the rows
  // at `edge_y`, rows running down (direction -1) or up (+1) one pitch each.
  // Row cells are left-aligned one unit inside their column; "" is a blank cell.
  void ruled_table(const std::vector<double>& xs, double edge_y, int direction,
                   const std::vector<std::string>& headings,
                   const std::vector<std::vector<std::string>>& rows) {
    const double header_outer = edge_y - direction * PITCH;
    const double far = edge_y + direction * PITCH * static_cast<double>(rows.size());
    for (std::size_t c = 0; c < headings.size(); ++c)
      text(xs[c] + 1, std::min(edge_y, header_outer) + 2, headings[c]);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const double lower =
          std::min(edge_y + direction * PITCH * r, edge_y + direction * PITCH * (r + 1));
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty()) text(xs[c] + 1, lower + 2, rows[r][c]);
    }
    for (std::size_t r = 0; r <= rows.size(); ++r)
      rule(xs.front(), edge_y + direction * PITCH * r, xs.back(), edge_y + direction * PITCH * r);
    rule(xs.front(), header_outer, xs.back(), header_outer);
    for (const double x : xs) rule(x, header_outer, x, far);
  }
};

using testing::dump_cells;

std::string read_specified(const Sheet& sheet) {
  try {
    const HeaderDetection header = detect_bom_headers(sheet.texts);
    return dump_cells(
        extract_bom_data(sheet.texts, make_table_frame(header), SegmentView(sheet.lines)));
  } catch (const std::exception&) {
    return "no header";
  }
}

std::string read(const Sheet& sheet, const char* off = "") {
  const auto result = read_layout(sheet.texts, sheet.lines, get_default_header_keywords(),
                                  LayoutStrategies::without(off));
  return result ? dump_cells(result->rows) : "nothing";
}

// The usual list of three parts.
const std::vector<std::string> HEADINGS = {"品番", "品名", "材質", "数量"};
const std::vector<std::vector<std::string>> PARTS = {
    {"1", "ベース", "SS400", "1"}, {"2", "カバー", "A5052", "2"}, {"3", "ボルト", "SCM435", "4"}};
const std::vector<double> EDGES = {0, 15, 60, 90, 105};
const char* const PARTS_READ =
    "品番=1|名称=ベース|材質=SS400|数量=1 / 品番=2|名称=カバー|材質=A5052|数量=2 / "
    "品番=3|名称=ボルト|材質=SCM435|数量=4";

// Item numbers drawn in brackets or circles number a list as digits do.
// A heading the dictionary lacks over numbers 1, 2, 3 … is the item number,
// in either direction, ruled or not; a table numbered so whose other
// headings say little (a revision table) is no list.
TEST(LayoutReading, TakesTheHeadingOverNumbersInSequenceForTheItemNumber) {
  struct Case {
    const char* item_heading;
    int direction;
    bool ruled;
  };
  for (const Case& c : {Case{"符号", -1, true}, Case{"項番", +1, true}, Case{"POS.", -1, false},
                        Case{"ﾊﾞﾝｺﾞｳ", +1, false}}) {
    Sheet sheet;
    std::vector<std::string> headings = HEADINGS;
    headings[0] = c.item_heading;
    sheet.ruled_table(EDGES, 0, c.direction, headings, PARTS);
    if (!c.ruled) sheet.lines.clear();
    if (c.direction > 0) {
      sheet.text(1, -20, "尺度");
      sheet.text(20, -20, "1:2");
    }
    EXPECT_EQ(read(sheet), PARTS_READ) << c.item_heading;
    EXPECT_NE(read(sheet, "numbered"), PARTS_READ) << c.item_heading;
  }
  Sheet revisions;
  revisions.ruled_table({0, 15, 80, 110}, 0, -1, {"REV", "DESCRIPTION", "DATE"},
                        {{"1", "FIRST ISSUE", "2024-01-10"},
                         {"2", "HOLE ADDED", "2024-03-02"},
                         {"3", "MATERIAL CHANGED", "2024-05-21"}});
  EXPECT_EQ(read(revisions), "nothing");
}

TEST(LayoutReading, ReadsAListUpwardsFromItsHeaderAboveTheTitleBlock) {
  for (const auto& numbers :
       {std::vector<std::string>{"1", "2", "3"}, std::vector<std::string>{"(1)", "(2)", "(3)"},
        std::vector<std::string>{"①", "②", "③"}}) {
    std::vector<std::vector<std::string>> rows = PARTS;
    std::string expected;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      rows[r][0] = numbers[r];
      expected += (r ? " / 品番=" : "品番=") + numbers[r] + "|名称=" + rows[r][1] +
                  "|材質=" + rows[r][2] + "|数量=" + rows[r][3];
    }
    Sheet sheet;
    // Rows stacked upwards from the header, the part nearest the header first.
    sheet.ruled_table(EDGES, 0, +1, HEADINGS, rows);
    // The title block below: labels and values on lines of their own.
    sheet.text(1, -20, "品番");
    sheet.text(20, -20, "TS-1001");
    sheet.text(60, -20, "材質");
    sheet.text(80, -20, "SS400");
    sheet.text(1, -30, "尺度");
    sheet.text(20, -30, "1:2");
    EXPECT_NE(read_specified(sheet), expected) << numbers[0];
    EXPECT_EQ(read(sheet), expected) << numbers[0];
    EXPECT_NE(read(sheet, "orientation"), expected) << numbers[0];
  }
}

TEST(LayoutReading, ReadsEveryRuledRowDownToTheTablesOwnEnd) {
  // Forty rows, a run of blank ruled rows in the middle: far longer than 50 h
  // and with a gap wider than 6.5 h.
  std::vector<std::vector<std::string>> rows;
  std::string expected;
  for (int n = 1; n <= 40; ++n) {
    if (n >= 10 && n < 20) {
      rows.push_back({"", "", "", ""});
      continue;
    }
    const std::string number = std::to_string(n);
    rows.push_back({number, "部品" + number, "SS400", "1"});
    expected += std::string(expected.empty() ? "" : " / ") + "品番=" + number + "|名称=部品" +
                number + "|材質=SS400|数量=1";
  }
  Sheet sheet;
  sheet.ruled_table(EDGES, 0, -1, HEADINGS, rows);
  EXPECT_NE(read_specified(sheet), expected);
  EXPECT_EQ(read(sheet), expected);
}

TEST(LayoutReading, KeepsTheFramesZoneLettersOutOfTheList) {
  Sheet sheet;
  const std::vector<std::string> headings = {"品番", "品名", "材質", "数量", "備考"};
  sheet.ruled_table({0, 15, 60, 90, 105, 130}, 0, -1, headings,
                    {{"1", "ベース", "SS400", "1", "研磨"}, {"2", "カバー", "A5052", "2", ""}});
  // The sheet frame right of the list, its zone letter level with a row.
  sheet.rule(134, -100, 134, 100);
  sheet.text(137, -14, "E");
  EXPECT_NE(read_specified(sheet), read(sheet));
  EXPECT_EQ(
      read(sheet),
      "品番=1|名称=ベース|材質=SS400|数量=1|備考=研磨 / 品番=2|名称=カバー|材質=A5052|数量=2");
}

TEST(LayoutReading, ReadsTwoListsSideBySide) {
  Sheet sheet;
  sheet.ruled_table(EDGES, 0, -1, HEADINGS, {PARTS[0], PARTS[1]});
  sheet.ruled_table({130, 145, 190, 220, 235}, 0, -1, HEADINGS,
                    {{"101", "モータ", "-", "1"}, {"102", "センサ", "-", "2"}});
  EXPECT_EQ(read(sheet),
            "品番=1|名称=ベース|材質=SS400|数量=1 / 品番=2|名称=カバー|材質=A5052|数量=2 / "
            "品番=101|名称=モータ|材質=-|数量=1 / 品番=102|名称=センサ|材質=-|数量=2");
  EXPECT_NE(read_specified(sheet), read(sheet));
}

TEST(LayoutReading, ReadsTwoListsOneAboveTheOtherWithoutRules) {
  Sheet sheet;
  const auto list = [&](double top, const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t c = 0; c < HEADINGS.size(); ++c) sheet.text(EDGES[c] + 1, top, HEADINGS[c]);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.text(EDGES[c] + 1, top - PITCH * (r + 1), rows[r][c]);
  };
  list(0, {PARTS[0], PARTS[1]});
  list(-3 * PITCH, {{"11", "モータ", "-", "1"}, {"12", "センサ", "-", "2"}});
  const char* const expected =
      "品番=1|名称=ベース|材質=SS400|数量=1 / 品番=2|名称=カバー|材質=A5052|数量=2 / "
      "品番=11|名称=モータ|材質=-|数量=1 / 品番=12|名称=センサ|材質=-|数量=2";
  EXPECT_NE(read_specified(sheet), expected);
  EXPECT_EQ(read(sheet), expected);
}

// A column headed outside the dictionary keeps its cells out of its
// neighbours; where they are all materials, it is the list's 材質.
TEST(LayoutReading, DropsTheCellsOfAColumnOutsideTheDictionary) {
  Sheet sheet;
  sheet.ruled_table({0, 15, 35, 80, 95}, 0, -1, {"品番", "符号", "品名", "数量"},
                    {{"1", "MC1", "モータ", "1"}, {"2", "SW2", "スイッチ", "2"}});
  EXPECT_NE(read_specified(sheet), read(sheet));
  EXPECT_EQ(read(sheet), "品番=1|名称=モータ|数量=1 / 品番=2|名称=スイッチ|数量=2");

  Sheet steels;
  steels.ruled_table(EDGES, 0, -1, {"品番", "品名", "鋼種", "数量"}, PARTS);
  EXPECT_EQ(read(steels), PARTS_READ);
  EXPECT_EQ(read(steels, "unknown"),
            "品番=1|名称=ベース|数量=1 / 品番=2|名称=カバー|数量=2 / "
            "品番=3|名称=ボルト|数量=4");

  Sheet counts;
  counts.ruled_table({0, 15, 30, 75, 105}, 0, -1, {"品番", "使用数", "品名", "材質"},
                     {{"1", "1", "ベース", "SS400"}, {"2", "1式", "カバー", "A5052"}});
  EXPECT_EQ(read(counts),
            "品番=1|数量=1|名称=ベース|材質=SS400 / 品番=2|数量=1式|名称=カバー|材質=A5052");
  EXPECT_EQ(read(counts, "unknown"),
            "品番=1|名称=ベース|材質=SS400 / 品番=2|名称=カバー|材質=A5052");
}

TEST(LayoutReading, TellsTheItemNumberFromThePartNumber) {
  Sheet sheet;
  sheet.ruled_table({0, 15, 50, 95, 110}, 0, -1, {"ITEM", "PART NO.", "DESCRIPTION", "QTY"},
                    {{"1", "A-100-1", "BASE", "1"}, {"2", "A-100-2", "COVER", "2"}});
  const char* const expected =
      "品番=1|図番=A-100-1|名称=BASE|数量=1 / 品番=2|図番=A-100-2|名称=COVER|数量=2";
  EXPECT_EQ(read(sheet), expected);
  EXPECT_NE(read(sheet, "joined"), expected);
}

// Part numbers drawn a little above their item number's line (an MTEXT cell,
// another writer's baseline) belong to that row: those in a running sequence
// look like part numbers too, yet start no row of their own.
TEST(LayoutReading, KeepsPartNumbersDrawnOffTheItemNumbersLineInTheirRow) {
  Sheet sheet;
  const std::vector<std::string> numbers = {"XY-1234-010", "XY-1234-020", "XY-1234-030", "6204ZZ"};
  std::vector<std::vector<std::string>> rows;
  std::string expected;
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    const std::string item = std::to_string(r + 1);
    rows.push_back({item, "", "PART " + item, "1"});
    sheet.text(16, -PITCH * static_cast<double>(r + 1) + 2 + 0.6 * HEIGHT, numbers[r]);
    expected += std::string(r ? " / " : "") + "品番=" + item + "|図番=" + numbers[r] +
                "|名称=PART " + item + "|数量=1";
  }
  sheet.ruled_table({0, 15, 50, 95, 110}, 0, -1, {"ITEM", "PART NO.", "DESCRIPTION", "QTY"}, rows);
  EXPECT_EQ(read(sheet), expected);
  sheet.lines.clear();
  EXPECT_EQ(read(sheet), expected) << "without rules";
}

// The list drawn in a block, inserted turned by 90 degrees: its headings
// stand in a column. Its item-number heading may be one the dictionary lacks.
TEST(LayoutReading, ReadsAListInABlockTurnedByNinetyDegrees) {
  for (const char* item_heading : {"品番", "符号"}) {
    testing::DxfBuilder dxf;
    dxf.section("BLOCKS").block("BOM", 0, 0);
    const std::vector<double> xs = {0, 15, 60, 90, 105};
    std::vector<std::string> headings = HEADINGS;
    headings[0] = item_heading;
    for (std::size_t c = 0; c < headings.size(); ++c) dxf.text(xs[c] + 1, 2, HEIGHT, headings[c]);
    for (std::size_t r = 0; r < PARTS.size(); ++r)
      for (std::size_t c = 0; c < PARTS[r].size(); ++c)
        dxf.text(xs[c] + 1, -PITCH * (r + 1) + 2, HEIGHT, PARTS[r][c]);
    for (std::size_t r = 0; r <= PARTS.size() + 1; ++r)
      dxf.line(0, PITCH - PITCH * r, 105, PITCH - PITCH * r);
    for (const double x : xs) dxf.line(x, PITCH, x, -PITCH * PARTS.size());
    dxf.endblk().endsec().section("ENTITIES").insert("BOM", 300, 100, 1.0, 90).endsec();
    const DxfLines lines = DxfLines::from_bytes(dxf.str());
    const TextList texts = parse_dxf_lines(lines);
    const Sheet sheet{texts.items(), parse_geometry_lines(lines).to_vector()};
    EXPECT_NE(read_specified(sheet), PARTS_READ) << item_heading;
    EXPECT_EQ(read(sheet), PARTS_READ) << item_heading;
  }
}

TEST(LayoutReading, ReadsABlankFormAsAListWithoutParts) {
  Sheet sheet;
  // Pre-printed numbers upwards from the header, nothing filled in.
  sheet.ruled_table(EDGES, 0, +1, HEADINGS, {{"1"}, {"2"}, {"3"}, {"4"}});
  const auto result = read_layout(sheet.texts, sheet.lines, get_default_header_keywords(), {});
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->rows.empty());
  EXPECT_EQ(result->lists.size(), 1u);
}

// Title blocks draw their labels (品番, 品名, 材質) in MTEXT or attributes
// with a value beside each: such a header counts only with numbered rows.
TEST(LayoutReading, AHeaderDrawnOnlyInMtextNeedsNumberedRowsBesideIt) {
  const auto drawn_as_mtext = [](Sheet sheet) {
    for (DxfText& text : sheet.texts)
      if (text.y > 0) text.kind = TextKind::mtext;
    return sheet;
  };
  Sheet title_block;
  title_block.ruled_table(EDGES, 0, -1, HEADINGS, {{"TS-1001", "ブラケット", "SS400", "1"}});
  EXPECT_EQ(read(drawn_as_mtext(title_block)), "nothing");
  EXPECT_NE(read(drawn_as_mtext(title_block), "guard"), "nothing");

  Sheet list;
  list.ruled_table(EDGES, 0, -1, HEADINGS, PARTS);
  EXPECT_EQ(read(drawn_as_mtext(list)), PARTS_READ);

  // A blank form read upwards, the title block's MTEXT labels just under its
  // header: they are no second line of the form's headings.
  Sheet form;
  form.ruled_table(EDGES, 0, +1, HEADINGS, {{"1"}, {"2"}, {"3"}});
  const std::vector<std::string> values = {"TS-1001", "ブラケット", "SS400", "1"};
  for (std::size_t c = 0; c < HEADINGS.size(); ++c) {
    form.text(EDGES[c] + 1, -12, HEADINGS[c]);
    form.texts.back().kind = TextKind::mtext;
    form.text(EDGES[c] + 1, -22, values[c]);
  }
  EXPECT_EQ(read(form), "");
}

// MTEXT headings of two lines (品番\PNO.) come joined by a space; each line
// is the same heading.
TEST(LayoutReading, ReadsMtextHeadingsOfTwoLines) {
  Sheet list;
  list.ruled_table(EDGES, 0, -1, {"品番 NO.", "品名 DESCRIPTION", "材質", "数量 Q'TY"}, PARTS);
  for (DxfText& text : list.texts)
    if (text.y > 0) text.kind = TextKind::mtext;
  EXPECT_EQ(read(list), PARTS_READ);
  EXPECT_NE(read(list, "lines"), PARTS_READ);
}

// A list drawn in MTEXT cells, ATTRIB rows and a nested block, read from the
// file as the layout-aware reading reads it.
TEST(LayoutReading, ReadsAListOfMtextHeadingsAndAttributeRowsInANestedBlock) {
  testing::DxfBuilder dxf;
  const std::vector<double> xs = {0, 15, 60, 90, 105};
  dxf.section("BLOCKS").block("ROW", 0, 0);
  for (const double x : xs) dxf.line(x, 0, x, PITCH);
  dxf.line(0, 0, 105, 0).endblk().block("LIST", 0, 0);
  for (std::size_t c = 0; c < HEADINGS.size(); ++c)
    dxf.mtext(xs[c] + 1, PITCH / 2, HEIGHT, "{\\fMS Gothic|b0;" + HEADINGS[c] + "}", 4);
  dxf.line(0, PITCH, 105, PITCH).line(0, 0, 105, 0);
  for (const double x : xs) dxf.line(x, 0, x, PITCH);
  for (std::size_t r = 0; r < PARTS.size(); ++r) {
    const double y = -PITCH * static_cast<double>(r + 1);
    dxf.insert("ROW", 0, y);
    for (std::size_t c = 0; c < PARTS[r].size(); ++c)
      dxf.attrib(xs[c] + 1, y + 2, HEIGHT, PARTS[r][c]);
    dxf.seqend();
  }
  dxf.endblk().block("SHEET", 0, 0).insert("LIST", 200, 100).endblk();
  dxf.endsec().section("ENTITIES").insert("SHEET", 0, 0).endsec();
  const LayoutStrategies strategies;
  const DrawingContent drawing = read_drawing_lines(
      DxfLines::from_bytes(dxf.str(), {.skip_damaged = true}), layout_drawing_parts(strategies));
  const auto result =
      read_layout(layout_sheets(drawing), get_default_header_keywords(), strategies);
  ASSERT_TRUE(result);
  EXPECT_EQ(dump_cells(result->rows), PARTS_READ);
}

// Two layouts drawn at the same place of their own paper: each is read alone.
TEST(LayoutReading, ReadsAListOnEachLayoutWithoutSuperimposingThem) {
  Sheet first, second;
  first.ruled_table(EDGES, 0, -1, HEADINGS, PARTS);
  second.ruled_table(EDGES, 0, -1, HEADINGS,
                     {{"4", "シャフト", "S45C", "1"}, {"5", "カラー", "SS400", "2"}});
  const std::vector<LayoutSheet> sheets = {{first.texts, first.lines},
                                           {second.texts, second.lines}};
  const auto result = read_layout(sheets, get_default_header_keywords(), {});
  ASSERT_TRUE(result);
  EXPECT_EQ(dump_cells(result->rows), std::string(PARTS_READ) +
                                          " / 品番=4|名称=シャフト|材質=S45C|数量=1 / "
                                          "品番=5|名称=カラー|材質=SS400|数量=2");
}

// Forms spread a heading's characters over its whole ruled cell (品　　　名):
// far apart, they are one heading because no rule stands between them.
TEST(LayoutReading, ReadsAHeadingSpreadOverItsRuledCell) {
  Sheet sheet;
  sheet.ruled_table({0, 15, 75, 105, 120}, 0, -1, {"品番", "", "材質", "数量"}, PARTS);
  sheet.text(17, 2, "品");
  sheet.text(68, 2, "名");
  EXPECT_EQ(read(sheet), PARTS_READ);
  // The same two characters in two cells are no heading.
  Sheet apart = sheet;
  apart.rule(45, 8, 45, -24);
  EXPECT_NE(read(apart), PARTS_READ);
}

// A dimension drawn across the list reads across the header: no cell.
TEST(LayoutReading, LeavesATextReadingAcrossTheHeaderOutOfTheCells) {
  Sheet sheet;
  sheet.ruled_table(EDGES, 0, -1, HEADINGS, PARTS);
  sheet.text(45, -12, "22");
  EXPECT_NE(read(sheet), PARTS_READ);
  sheet.texts.back().set_rotation(90);
  EXPECT_EQ(read(sheet), PARTS_READ);
}

// A list without rules beside a wiring diagram: the diagram's wire numbers
// level with the rows lie beyond the first column's pitch and are no items.
TEST(LayoutReading, KeepsTheDrawingLeftOfAnUnruledListOutOfItsFirstColumn) {
  Sheet sheet;
  const std::vector<double> xs = {0, 12, 25, 70};
  const std::vector<std::string> headings = {"ITEM", "QTY", "DESCRIPTION", "MATERIAL"};
  for (std::size_t c = 0; c < xs.size(); ++c) sheet.text(xs[c], 0, headings[c]);
  for (std::size_t r = 0; r < PARTS.size(); ++r) {
    const double y = -PITCH * static_cast<double>(r + 1);
    sheet.text(xs[0], y, PARTS[r][0]);
    sheet.text(xs[1], y, PARTS[r][3]);
    sheet.text(xs[2], y, PARTS[r][1]);
    sheet.text(xs[3], y, PARTS[r][2]);
    sheet.text(-30, y, std::to_string(201 + r));
  }
  const char* const expected =
      "品番=1|数量=1|名称=ベース|材質=SS400 / 品番=2|数量=2|名称=カバー|材質=A5052 / "
      "品番=3|数量=4|名称=ボルト|材質=SCM435";
  EXPECT_EQ(read(sheet), expected);
  EXPECT_NE(read(sheet, "clip"), expected);
}

// A left-aligned cell far longer than its column (a long remark) stands
// where it starts: it is the cell's text, not a note beyond the table.
TEST(LayoutReading, KeepsACellLongerThanTheTable) {
  const std::string remark(320, 'A');
  std::vector<std::vector<std::string>> rows = PARTS;
  rows[1][1] = remark;
  Sheet sheet;
  sheet.ruled_table(EDGES, 0, -1, HEADINGS, rows);
  EXPECT_NE(read(sheet).find("名称=" + remark + "|"), std::string::npos);
}

// Wiring material listed without an item number inside the list's own rules
// is a part; the same words under an open list are not.
TEST(LayoutReading, ReadsPartsWithoutItemNumbersInsideAClosedTable) {
  Sheet sheet;
  std::vector<std::vector<std::string>> rows = PARTS;
  rows.push_back({"", "電線", "KIV", "適量"});
  sheet.ruled_table(EDGES, 0, -1, HEADINGS, rows);
  EXPECT_EQ(read(sheet), std::string(PARTS_READ) + " / 名称=電線|材質=KIV|数量=適量");
}

TEST(LayoutReading, ReadsNothingWithoutAListSoTheCallerFallsBack) {
  Sheet sheet;
  sheet.text(0, 0, "材質");
  sheet.text(30, 0, "数量");
  sheet.text(0, -8, "S45C");
  sheet.text(30, -8, "1");
  EXPECT_EQ(read(sheet), "nothing");
}

// A view's rules are those of the drawing's segments that reach into its
// windows, however the view is turned: insertions placed wholly outside are
// passed over, none inside.
TEST(LayoutView, RulesOfPlacedBlocksAreFoundInEveryTurn) {
  testing::DxfBuilder dxf;
  dxf.section("BLOCKS").block("GRID", 0, 0);
  for (int k = 0; k <= 4; ++k) dxf.line(0, k * PITCH, 40, k * PITCH).line(k * 10, 0, k * 10, 32);
  dxf.endblk().endsec().section("ENTITIES");
  for (int i = 0; i < 8; ++i) dxf.insert("GRID", i * 100.0 - 400, i * 60.0 - 240, 1, i % 2 * 90.0);
  dxf.endsec();
  const SegmentList segments = parse_geometry_lines(DxfLines::from_bytes(dxf.str()));
  const std::vector<Segment> placed = segments.to_vector();  // a plain list: nothing passed over
  const auto rules = [](const View& view) {
    std::ostringstream out;
    for (const auto* side : {&view.rules->verticals, &view.rules->horizontals})
      for (const AxisSegment& rule : *side)
        out << rule.at << ' ' << rule.lo << ' ' << rule.hi << ';';
    return out.str();
  };
  for (const int rotation : {0, 90, 270})
    for (const XWindows& windows : {XWindows{{-150, -90}}, XWindows{{-30, 10}, {120, 400}}}) {
      View view = make_view(
          {}, {rotation, false}, [](std::size_t) { return false; }, windows);
      View plain = view;
      add_rules(view, segments, windows);
      add_rules(plain, placed, windows);
      EXPECT_FALSE(rules(plain).empty());
      EXPECT_EQ(rules(view), rules(plain)) << rotation;
    }
}

}  // namespace
}  // namespace ostrel
