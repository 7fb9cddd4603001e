// One small drawing per strategy of the layout-aware reading, read from a
// file as the command line reads it: the default reading gets its rows
// wrong, the layout-aware reading gets them right, and it gets them wrong
// again with that one strategy switched off. A strategy without a drawing
// here fails the last check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/extraction.h"
#include "engine/layout/layout_strategies.h"
#include "tests/support/dxf_builder.h"
#include "tests/support/table_dump.h"

namespace ostrel {
namespace {

using testing::DxfBuilder;
using Cells = std::vector<std::string>;
using Rows = std::vector<Cells>;

constexpr double H = 3.5;
constexpr double PITCH = 8;

// How a list's rules are drawn: LINE entities, or old-style two-vertex
// POLYLINEs as older converters write them.
enum class Rules { lines, old_polylines };

void rule(DxfBuilder& dxf, double x1, double y1, double x2, double y2, Rules rules) {
  if (rules == Rules::lines) {
    dxf.line(x1, y1, x2, y2);
  } else {
    dxf.polyline({{x1, y1}, {x2, y2}}, 0).seqend();
  }
}

// A list ruled at the column edges `xs`: its header's edge toward the rows
// at `edge_y`, the header `header` high, rows running down (direction -1) or
// up (+1) one pitch each. Texts are left-aligned one unit inside their cell;
// "" is a blank cell or a heading drawn by the caller.
void ruled_list(DxfBuilder& dxf, const std::vector<double>& xs, double edge_y, int direction,
                const Cells& headings, const Rows& rows, Rules rules = Rules::lines,
                double header = PITCH) {
  const double header_outer = edge_y - direction * header;
  const double far = edge_y + direction * PITCH * static_cast<double>(rows.size());
  for (std::size_t c = 0; c < headings.size(); ++c)
    if (!headings[c].empty())
      dxf.text(xs[c] + 1, std::min(edge_y, header_outer) + header / 2 - H / 2, H, headings[c]);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double lower = std::min(edge_y + direction * PITCH * static_cast<double>(r),
                                  edge_y + direction * PITCH * static_cast<double>(r + 1));
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) dxf.text(xs[c] + 1, lower + 2, H, rows[r][c]);
  }
  for (std::size_t r = 0; r <= rows.size(); ++r) {
    const double y = edge_y + direction * PITCH * static_cast<double>(r);
    rule(dxf, xs.front(), y, xs.back(), y, rules);
  }
  rule(dxf, xs.front(), header_outer, xs.back(), header_outer, rules);
  for (const double x : xs) rule(dxf, x, header_outer, x, far, rules);
}

// The usual JIS list of three parts.
const Cells HEADINGS = {"品番", "品名", "材質", "数量"};
const Rows PARTS = {
    {"1", "ベース", "SS400", "1"}, {"2", "カバー", "A5052", "2"}, {"3", "ボルト", "SCM435", "4"}};
const std::vector<double> EDGES = {0, 15, 60, 90, 105};
const char* const PARTS_READ =
    "品番=1|名称=ベース|材質=SS400|数量=1 / 品番=2|名称=カバー|材質=A5052|数量=2 / "
    "品番=3|名称=ボルト|材質=SCM435|数量=4";

// A title block below the list whose header's outer edge is at `top`: its
// labels and values on lines of their own.
void title_block(DxfBuilder& dxf, double top) {
  dxf.text(1, top - 10, H, "図番").text(32, top - 10, H, "TS-1001");
  dxf.text(1, top - 22, H, "尺度").text(32, top - 22, H, "1:2");
  for (const double y : {top, top - 12, top - 24}) dxf.line(0, y, 105, y);
  for (const double x : {0.0, 30.0, 105.0}) dxf.line(x, top - 24, x, top);
}

DxfBuilder entities() {
  DxfBuilder dxf;
  dxf.section("ENTITIES");
  return dxf;
}

// A JIS list above its title block: the header at the bottom, rows upwards.
std::string upward_list_above_title_block() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, EDGES, 0, +1, HEADINGS, PARTS);
  title_block(dxf, -PITCH);
  return dxf.endsec().str();
}

// The list drawn in a block inserted turned by 90 degrees: its headings
// stand in a column.
std::string list_in_a_block_turned_by_90_degrees() {
  DxfBuilder dxf;
  dxf.section("BLOCKS").block("BOM", 0, 0);
  ruled_list(dxf, EDGES, 0, -1, HEADINGS, PARTS);
  dxf.endblk().endsec().section("ENTITIES").insert("BOM", 300, 100, 1.0, 90);
  return dxf.endsec().str();
}

// A list along the bottom border left of the title block: the title block's
// bottom row (図番 and its value) is level with the list's header, its upper
// rows level with the list's rows.
std::string list_beside_a_title_block_on_its_header_line() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, EDGES, 0, +1, HEADINGS, PARTS);
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"図番", "TS-1001"}, {"品名", "ブラケット組立"}, {"材質", "-"}, {"尺度", "1:2"}};
  for (std::size_t r = 0; r < fields.size(); ++r) {
    const double y = -PITCH + PITCH * static_cast<double>(r) + 2;
    dxf.text(251, y, H, fields[r].first).text(281, y, H, fields[r].second);
  }
  for (int r = 0; r <= 4; ++r) dxf.line(250, -PITCH + PITCH * r, 370, -PITCH + PITCH * r);
  for (const double x : {250.0, 280.0, 370.0}) dxf.line(x, -PITCH, x, 3 * PITCH);
  return dxf.endsec().str();
}

// Made and purchased parts in two lists side by side on one header line.
std::string two_lists_side_by_side() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, EDGES, 0, -1, HEADINGS, {PARTS[0], PARTS[1]});
  ruled_list(dxf, {130, 145, 190, 220, 235}, 0, -1, HEADINGS,
             {{"101", "モータ", "-", "1"}, {"102", "センサ", "-", "2"}});
  return dxf.endsec().str();
}

const Cells ASME_HEADINGS = {"ITEM", "DESCRIPTION", "MATERIAL", "QTY"};
const Rows ASME_PARTS = {
    {"1", "BASE", "6061-T6", "1"}, {"2", "COVER", "6061-T6", "2"}, {"3", "SHAFT", "4140", "1"}};
const char* const ASME_READ =
    "品番=1|名称=BASE|材質=6061-T6|数量=1 / 品番=2|名称=COVER|材質=6061-T6|数量=2 / "
    "品番=3|名称=SHAFT|材質=4140|数量=1";

// An ASME list above its title block, rows upwards, whose item heading is
// two lines (FIND over NO.) while the other headings stand centred in the
// taller header row.
std::string upward_list_with_find_over_no() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, EDGES, 0, +1, {"", "DESCRIPTION", "MATERIAL", "QTY"}, ASME_PARTS, Rules::lines,
             12);
  dxf.text(1, -5.5, H, "FIND").text(1, -10.5, H, "NO.");
  title_block(dxf, -12);
  return dxf.endsec().str();
}

// Rows 3 to 5 deleted by a revision and left blank, the last part below
// them: farther down than the rows' usual gap.
std::string list_with_blank_ruled_rows() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, EDGES, 0, -1, HEADINGS,
             {PARTS[0], PARTS[1], {}, {}, {}, {"6", "ピン", "S45C", "2"}});
  return dxf.endsec().str();
}

// An unruled ASME list beside a wiring diagram: the diagram's wire numbers
// stand level with the rows, left of the list.
std::string unruled_list_beside_a_diagram() {
  DxfBuilder dxf = entities();
  const std::vector<double> xs = {0, 12, 25, 70};
  const Cells headings = {"ITEM", "QTY", "DESCRIPTION", "MATERIAL"};
  for (std::size_t c = 0; c < xs.size(); ++c) dxf.text(xs[c], 0, H, headings[c]);
  for (std::size_t r = 0; r < ASME_PARTS.size(); ++r) {
    const double y = -PITCH * static_cast<double>(r + 1);
    const Cells& part = ASME_PARTS[r];
    dxf.text(xs[0], y, H, part[0]).text(xs[1], y, H, part[3]);
    dxf.text(xs[2], y, H, part[1]).text(xs[3], y, H, part[2]);
    dxf.text(-30, y, H, std::to_string(201 + r));
  }
  return dxf.endsec().str();
}

// An unruled ASME list: item numbers and quantities centred under their
// headings, names and materials left-aligned at the left of their wide
// columns, short names nearer the item heading than their own.
std::string unruled_list_of_left_aligned_names() {
  DxfBuilder dxf = entities();
  const std::vector<double> centres = {10, 60, 115, 145};
  for (std::size_t c = 0; c < centres.size(); ++c)
    dxf.aligned_text(centres[c], 0, H, ASME_HEADINGS[c], 1, centres[c], 0);
  for (std::size_t r = 0; r < ASME_PARTS.size(); ++r) {
    const double y = -PITCH * static_cast<double>(r + 1);
    const Cells& part = ASME_PARTS[r];
    dxf.aligned_text(centres[0], y, H, part[0], 1, centres[0], y);
    dxf.text(27, y, H, part[1]).text(97, y, H, part[2]);
    dxf.aligned_text(centres[3], y, H, part[3], 1, centres[3], y);
  }
  return dxf.endsec().str();
}

// An unruled electrical parts list with a column of reference designators
// (符号), a heading outside the dictionary.
std::string unruled_list_with_designators() {
  DxfBuilder dxf = entities();
  const std::vector<double> xs = {0, 20, 40, 85, 115};
  const Cells headings = {"品番", "符号", "品名", "型式", "数量"};
  const Rows rows = {{"1", "MC1", "電磁接触器", "SC-03", "1"},
                     {"2", "SW1", "押ボタン", "AR22F0R", "2"}};
  for (std::size_t c = 0; c < xs.size(); ++c) dxf.text(xs[c], 0, H, headings[c]);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < xs.size(); ++c)
      dxf.text(xs[c], -PITCH * static_cast<double>(r + 1), H, rows[r][c]);
  return dxf.endsec().str();
}

// An ASME list numbering its items (ITEM) beside their part numbers (PART NO.).
std::string list_with_item_and_part_numbers() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, {0, 15, 50, 95, 110}, 0, -1, {"ITEM", "PART NO.", "DESCRIPTION", "QTY"},
             {{"1", "A-100-1", "BASE", "1"}, {"2", "A-100-2", "COVER", "2"}});
  return dxf.endsec().str();
}

std::string list_with_headings(const Cells& headings, const Rows& rows,
                               const std::vector<double>& xs = EDGES) {
  DxfBuilder dxf = entities();
  ruled_list(dxf, xs, 0, -1, headings, rows);
  return dxf.endsec().str();
}

// Forms spread a heading's characters over its ruled cell (品　　　名).
std::string list_with_a_heading_spread_over_its_cell() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, {0, 15, 75, 105, 120}, 0, -1, {"品番", "", "材質", "数量"}, PARTS);
  dxf.text(17, 2, H, "品").text(68, 2, H, "名");
  return dxf.endsec().str();
}

// A part drawing on a form whose parts list is left blank (pre-printed
// numbers upwards), above a title block whose labels are MTEXT and whose
// values, level with the list's columns, are TEXT.
std::string blank_form_above_an_mtext_title_block() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, EDGES, 0, +1, HEADINGS, {{"1"}, {"2"}, {"3"}});
  const Cells values = {"TS-1001", "ブラケット", "SS400", "1"};
  for (std::size_t c = 0; c < HEADINGS.size(); ++c) {
    dxf.mtext(EDGES[c] + 1, -14, H, HEADINGS[c], 4);
    dxf.text(EDGES[c] + 1, -26, H, values[c]);
  }
  for (const double y : {-20.0, -28.0}) dxf.line(0, y, 105, y);
  for (const double x : EDGES) dxf.line(x, -28, x, -PITCH);
  return dxf.endsec().str();
}

// Bilingual headings, each one MTEXT of two lines.
std::string list_with_two_line_mtext_headings() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, EDGES, 0, -1, {}, PARTS);
  const Cells headings = {"品番\\PNO.", "品名\\PDESCRIPTION", "材質\\PMATERIAL", "数量\\PQ'TY"};
  for (std::size_t c = 0; c < headings.size(); ++c)
    dxf.mtext(EDGES[c] + 1, PITCH / 2, 2.5, headings[c], 4);
  return dxf.endsec().str();
}

// A note whose X an exporter wrote as no number, on a sheet with a list.
std::string list_beside_a_damaged_note() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, EDGES, 0, -1, HEADINGS, PARTS);
  dxf.pair(0, "TEXT").pair(8, "0").pair(10, "-1.#IND").pair(20, "-60").pair(40, "3.5");
  dxf.pair(1, "注記");
  return dxf.endsec().str();
}

// Names drawn as MTEXT with their formatting, the other cells as TEXT.
std::string list_with_mtext_names() {
  DxfBuilder dxf = entities();
  Rows rows = PARTS;
  for (Cells& row : rows) row[1].clear();
  ruled_list(dxf, EDGES, 0, -1, HEADINGS, rows);
  for (std::size_t r = 0; r < PARTS.size(); ++r)
    dxf.mtext(16, -PITCH * static_cast<double>(r) - PITCH / 2, H,
              "{\\fMS Gothic|b0;" + PARTS[r][1] + "}", 4);
  return dxf.endsec().str();
}

// Each row a block insertion (its rules) whose cells are attribute values.
std::string list_of_attribute_rows() {
  DxfBuilder dxf;
  dxf.section("BLOCKS").block("ROW", 0, 0);
  for (const double x : EDGES) dxf.line(x, 0, x, PITCH);
  dxf.line(0, 0, 105, 0).endblk().endsec().section("ENTITIES");
  ruled_list(dxf, EDGES, 0, -1, HEADINGS, {});
  for (std::size_t r = 0; r < PARTS.size(); ++r) {
    const double y = -PITCH * static_cast<double>(r + 1);
    dxf.insert("ROW", 0, y);
    for (std::size_t c = 0; c < PARTS[r].size(); ++c)
      dxf.attrib(EDGES[c] + 1, y + 2, H, PARTS[r][c]);
    dxf.seqend();
  }
  return dxf.endsec().str();
}

// The list in a block of its own, inserted in the sheet's frame block.
std::string list_in_a_nested_block() {
  DxfBuilder dxf;
  dxf.section("BLOCKS").block("LIST", 0, 0);
  ruled_list(dxf, EDGES, 0, -1, HEADINGS, PARTS);
  dxf.endblk().block("FRAME", 0, 0).lwpolyline({{0, 0}, {420, 0}, {420, 297}, {0, 297}}, 1);
  dxf.insert("LIST", 300, 250).endblk();
  dxf.endsec().section("ENTITIES").insert("FRAME", 0, 0);
  return dxf.endsec().str();
}

// A list and the sheet frame drawn with old-style polylines; the frame's
// zone letter stands level with a row, just right of the list.
std::string polyline_list_inside_its_frame() {
  DxfBuilder dxf = entities();
  ruled_list(dxf, {0, 15, 60, 90, 105, 130}, 0, -1, {"品番", "品名", "材質", "数量", "備考"},
             {{"1", "ベース", "SS400", "1", "研磨"}, {"2", "カバー", "A5052", "2", ""}},
             Rules::old_polylines);
  dxf.polyline({{-290, -100}, {134, -100}, {134, 100}, {-290, 100}}, 1).seqend();
  dxf.text(137, -14, H, "E");
  return dxf.endsec().str();
}

// A table object: its cells drawn in its anonymous block.
std::string table_object() {
  DxfBuilder dxf;
  dxf.section("BLOCKS").block("*T1", 0, 0);
  ruled_list(dxf, EDGES, -PITCH, -1, HEADINGS, PARTS);
  dxf.endblk().endsec().section("ENTITIES").table_object("*T1", 250, 180, 4, 4);
  return dxf.endsec().str();
}

// The list on a second paper-space layout; the model holds a note only.
std::string list_on_another_layout() {
  DxfBuilder dxf;
  dxf.section("BLOCKS").block("*Paper_Space", 0, 0).endblk().block("*Paper_Space1", 0, 0);
  ruled_list(dxf, EDGES, 0, -1, HEADINGS, PARTS);
  dxf.endblk().endsec().section("ENTITIES").text(0, -50, H, "注記");
  return dxf.endsec().str();
}

struct Fixture {
  Strategy strategy;
  std::string (*drawing)();
  const char* rows;  // as a person reads them, dump_cells
};

const StrategyInfo& about(Strategy strategy) {
  return LAYOUT_STRATEGIES[static_cast<std::size_t>(strategy)];
}

void PrintTo(const Fixture& fixture, std::ostream* out) { *out << about(fixture.strategy).name; }

const Fixture FIXTURES[] = {
    {Strategy::orientation, upward_list_above_title_block, PARTS_READ},
    {Strategy::rotation, list_in_a_block_turned_by_90_degrees, PARTS_READ},
    {Strategy::isolate, list_beside_a_title_block_on_its_header_line, PARTS_READ},
    {Strategy::tables, two_lists_side_by_side,
     "品番=1|名称=ベース|材質=SS400|数量=1 / 品番=2|名称=カバー|材質=A5052|数量=2 / "
     "品番=101|名称=モータ|材質=-|数量=1 / 品番=102|名称=センサ|材質=-|数量=2"},
    {Strategy::stacked, upward_list_with_find_over_no, ASME_READ},
    {Strategy::extent, list_with_blank_ruled_rows,
     "品番=1|名称=ベース|材質=SS400|数量=1 / 品番=2|名称=カバー|材質=A5052|数量=2 / "
     "品番=6|名称=ピン|材質=S45C|数量=2"},
    {Strategy::clip, unruled_list_beside_a_diagram,
     "品番=1|数量=1|名称=BASE|材質=6061-T6 / 品番=2|数量=2|名称=COVER|材質=6061-T6 / "
     "品番=3|数量=1|名称=SHAFT|材質=4140"},
    {Strategy::anchors, unruled_list_of_left_aligned_names, ASME_READ},
    {Strategy::unknown, unruled_list_with_designators,
     "品番=1|名称=電磁接触器|型式=SC-03|数量=1 / 品番=2|名称=押ボタン|型式=AR22F0R|数量=2"},
    {Strategy::joined, list_with_item_and_part_numbers,
     "品番=1|図番=A-100-1|名称=BASE|数量=1 / 品番=2|図番=A-100-2|名称=COVER|数量=2"},
    {Strategy::fold,
     [] {
       return list_with_headings({"品番", "品名", "材質", "ＱＴＹ"}, PARTS);
     },
     PARTS_READ},
    {Strategy::units,
     [] {
       return list_with_headings(
           {"品番", "品名", "材質", "重量(kg)"},
           {{"1", "ベース", "SS400", "2.4"}, {"2", "カバー", "A5052", "0.3"}});
     },
     "品番=1|名称=ベース|材質=SS400|重量=2.4 / 品番=2|名称=カバー|材質=A5052|重量=0.3"},
    {Strategy::extra,
     [] {
       return list_with_headings(
           {"品番", "品名", "材質", "単重"},
           {{"1", "ベース", "SS400", "2.4"}, {"2", "カバー", "A5052", "0.3"}});
     },
     "品番=1|名称=ベース|材質=SS400|重量=2.4 / 品番=2|名称=カバー|材質=A5052|重量=0.3"},
    {Strategy::chars, list_with_a_heading_spread_over_its_cell, PARTS_READ},
    {Strategy::decode,
     [] {
       return list_with_headings({"品番", "品名", "規格", "数量"},
                                 {{"1", "ピン", "%%c6×20", "2"}, {"2", "カラー", "%%c10×5", "4"}});
     },
     "品番=1|名称=ピン|仕様=Ø6×20|数量=2 / 品番=2|名称=カラー|仕様=Ø10×5|数量=4"},
    // A blank form is a list without parts: no rows at all.
    {Strategy::guard, blank_form_above_an_mtext_title_block, ""},
    {Strategy::lines, list_with_two_line_mtext_headings, PARTS_READ},
    {Strategy::numbered,
     [] {
       return list_with_headings({"符号", "品名", "材質", "数量"}, PARTS);
     },
     PARTS_READ},
    {Strategy::tolerant, list_beside_a_damaged_note, PARTS_READ},
    {Strategy::mtext, list_with_mtext_names, PARTS_READ},
    {Strategy::attributes, list_of_attribute_rows, PARTS_READ},
    {Strategy::nested, list_in_a_nested_block, PARTS_READ},
    {Strategy::polylines, polyline_list_inside_its_frame,
     "品番=1|名称=ベース|材質=SS400|数量=1|備考=研磨 / 品番=2|名称=カバー|材質=A5052|数量=2"},
    {Strategy::table_objects, table_object, PARTS_READ},
    {Strategy::layouts, list_on_another_layout, PARTS_READ},
};

std::string read(const std::filesystem::path& path, std::optional<LayoutStrategies> layout) {
  ExtractionOptions options;
  options.layout = layout;
  const DrawingExtraction drawing = extract_drawing(path.string(), options);
  if (drawing.read_failure) return "read failure: " + *drawing.read_failure;
  return testing::dump_cells(drawing.table.rows);
}

class StrategyFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(StrategyFixture, OnlyTheLayoutReadingWithTheStrategyReadsTheRows) {
  const Fixture& fixture = GetParam();
  const std::string name(about(fixture.strategy).name);
  const auto path = testing::write_temp_file(name + ".dxf", fixture.drawing());
  EXPECT_NE(read(path, std::nullopt), fixture.rows) << "the default reading";
  EXPECT_EQ(read(path, LayoutStrategies()), fixture.rows) << "the layout reading";
  EXPECT_NE(read(path, LayoutStrategies::without(name)), fixture.rows) << "without " << name;
}

INSTANTIATE_TEST_SUITE_P(Strategies, StrategyFixture, ::testing::ValuesIn(FIXTURES),
                         [](const ::testing::TestParamInfo<Fixture>& param) {
                           return std::string(about(param.param.strategy).name);
                         });

TEST(StrategyFixtures, EveryStrategyHasOneFixture) {
  for (const StrategyInfo& strategy : LAYOUT_STRATEGIES)
    EXPECT_EQ(std::count_if(std::begin(FIXTURES), std::end(FIXTURES),
                            [&](const Fixture& f) { return f.strategy == strategy.strategy; }),
              1)
        << strategy.name;
}

TEST(LayoutStrategies, WithoutTakesACommaSeparatedListOfNames) {
  const LayoutStrategies strategies = LayoutStrategies::without(" clip , , extent,");
  EXPECT_EQ(strategies, LayoutStrategies::without("clip,extent"));
  EXPECT_FALSE(strategies.on(Strategy::clip));
  EXPECT_FALSE(strategies.on(Strategy::extent));
  EXPECT_TRUE(strategies.on(Strategy::anchors));
  EXPECT_EQ(LayoutStrategies::without(" , "), LayoutStrategies());
  try {
    LayoutStrategies::without("clip,bogus");
    ADD_FAILURE() << "no UnknownStrategy";
  } catch (const UnknownStrategy& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("bogus"), std::string::npos) << message;
    for (const StrategyInfo& strategy : LAYOUT_STRATEGIES)
      EXPECT_NE(message.find(strategy.name), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace ostrel
