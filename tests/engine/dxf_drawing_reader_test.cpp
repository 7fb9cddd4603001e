#include "engine/dxf_drawing_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "tests/support/dxf_builder.h"
#include "tests/support/rule_lines.h"

namespace ostrel {
namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// A block with a line and a text, inserted once, beside a direct text and
// line; the damaged entity goes into the block or among the direct entities.
std::string drawing_with(const Pairs& damaged, bool in_block) {
  testing::DxfBuilder dxf;
  const auto add_damaged = [&] {
    for (const auto& [code, value] : damaged) dxf.pair(code, value);
  };
  dxf.section("BLOCKS").block("B", 0, 0).line(0, 0, 1, 0).text(0, 0, 2.5, "in block");
  if (in_block) add_damaged();
  dxf.endblk().endsec().section("ENTITIES").text(0, 9, 2.5, "direct").line(0, 5, 10, 5);
  dxf.insert("B", 100, 0);
  if (!in_block) add_damaged();
  return dxf.endsec().str();
}

std::vector<std::string> words(const DrawingContent& drawing) {
  std::vector<std::string> out;
  for (const DxfText& text : drawing.texts) out.emplace_back(text.text);
  return out;
}

// One walk reads both parts, each under its own rule for damage: a malformed
// number the texts depend on fails the read; in a LINE or LWPOLYLINE it leaves
// the drawing without segments and says why, the texts read whole. Read
// tolerantly, a damaged entity costs only itself (an insertion, its block's
// content too).
TEST(ReadDrawing, EachPartKeepsItsOwnRuleForDamage) {
  const std::vector<std::string> both = {"direct", "in block"};
  const std::vector<Segment> all = {{0, 5, 10, 5}, {100, 0, 101, 0}};
  const struct {
    Pairs damaged;
    bool in_block;
    bool fails;
    std::vector<std::string> tolerant_texts;
    std::vector<Segment> tolerant_segments;
  } cases[] = {
      {{{0, "TEXT"}, {1, "A"}, {10, "x"}}, false, true, both, all},
      {{{0, "TEXT"}, {1, "A"}, {72, "1.5"}}, true, true, both, all},
      {{{0, "INSERT"}, {2, "B"}, {41, "?"}}, false, true, both, all},
      {{{0, "LINE"}, {10, "1"}, {21, "x"}}, false, false, both, all},
      {{{0, "LWPOLYLINE"}, {70, "1"}, {10, "1"}, {20, "-1.#IND"}}, true, false, both, all},
      {{{0, "LWPOLYLINE"}, {70, "closed"}}, false, false, both, all},
  };
  for (const auto& c : cases) {
    const std::string bytes = drawing_with(c.damaged, c.in_block);
    if (c.fails) {
      EXPECT_THROW(read_drawing_lines(DxfLines::from_bytes(bytes)), ValueError) << bytes;
    } else {
      const DrawingContent drawing = read_drawing_lines(DxfLines::from_bytes(bytes));
      EXPECT_EQ(words(drawing), both) << bytes;
      EXPECT_TRUE(drawing.segments.empty()) << bytes;
      EXPECT_FALSE(drawing.segments_if_read()) << bytes;
      ASSERT_TRUE(drawing.geometry_failure) << bytes;
      EXPECT_NE(drawing.geometry_failure->find(c.damaged.back().second), std::string::npos)
          << *drawing.geometry_failure;
    }
    const DrawingContent tolerant =
        read_drawing_lines(DxfLines::from_bytes(bytes, {.skip_damaged = true}));
    EXPECT_EQ(words(tolerant), c.tolerant_texts) << bytes;
    EXPECT_EQ(tolerant.segments, c.tolerant_segments) << bytes;
    EXPECT_FALSE(tolerant.geometry_failure) << bytes;
  }
}

// A file cut off inside an entity: read tolerantly, the entity cut is left
// out (its last value may be cut short too), the rest is read; the default
// reading keeps what it holds.
TEST(ReadDrawing, AnEntityCutOffByTheEndOfTheFileIsDamaged) {
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES").text(0, 9, 2.5, "whole").line(0, 5, 10, 5);
  dxf.pair(0, "TEXT").pair(10, "4").pair(20, "7").pair(1, "cut");
  // No ENDSEC, no EOF: the file ends on a group code without its value.
  std::string bytes = dxf.str();
  bytes.replace(bytes.rfind("0\nEOF\n"), std::string::npos, "72\n");
  EXPECT_EQ(words(read_drawing_lines(DxfLines::from_bytes(bytes))),
            (std::vector<std::string>{"whole", "cut"}));
  const DrawingContent tolerant =
      read_drawing_lines(DxfLines::from_bytes(bytes, {.skip_damaged = true}));
  EXPECT_EQ(words(tolerant), std::vector<std::string>{"whole"});
  EXPECT_EQ(tolerant.segments.to_vector(), (std::vector<Segment>{{0, 5, 10, 5}}));
}

// A part left out is not read, so its damage cannot fail the read.
TEST(ReadDrawing, APartLeftOutIsNotLookedAt) {
  const std::string text_damaged = drawing_with({{0, "TEXT"}, {1, "A"}, {10, "x"}}, false);
  const DrawingContent geometry =
      read_drawing_lines(DxfLines::from_bytes(text_damaged), {.texts = false});
  EXPECT_TRUE(geometry.texts.empty());
  EXPECT_EQ(geometry.segments, (std::vector<Segment>{{0, 5, 10, 5}, {100, 0, 101, 0}}));

  const std::string line_damaged = drawing_with({{0, "LINE"}, {10, "x"}}, true);
  const DrawingContent texts =
      read_drawing_lines(DxfLines::from_bytes(line_damaged), {.geometry = false});
  EXPECT_EQ(words(texts), (std::vector<std::string>{"direct", "in block"}));
  EXPECT_TRUE(texts.segments.empty());
  EXPECT_FALSE(texts.geometry_failure);
}

// Every kind the layout-aware reading adds; the default read takes none.
constexpr DrawingParts LAYOUT_KINDS{.mtext = true,
                                    .attributes = true,
                                    .nested_blocks = true,
                                    .old_polylines = true,
                                    .table_objects = true,
                                    .other_layouts = true};

DrawingContent read_layout_kinds(const std::string& bytes) {
  return read_drawing_lines(DxfLines::from_bytes(bytes, {.skip_damaged = true}), LAYOUT_KINDS);
}

// An MTEXT reads as the single-line text drawn where its attachment point
// puts its first line, its middle or its last line.
TEST(ReadDrawing, AnMtextStandsWhereATextOfTheSameLookWould) {
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES")
      .mtext(10, 50, 2, "{\\fArial;A}\\Pline", 1)
      .mtext(100, 50, 2, "品番", 5)
      .mtext(200, 50, 2, "AB", 9)
      .endsec();
  EXPECT_TRUE(read_drawing_lines(DxfLines::from_bytes(dxf.str())).texts.empty());
  const DrawingContent drawing = read_layout_kinds(dxf.str());
  ASSERT_EQ(drawing.texts.size(), 3u);
  const DxfText& top_left = drawing.texts[0];
  EXPECT_EQ(top_left.text, "A line");
  EXPECT_EQ(top_left.kind, TextKind::mtext);
  EXPECT_EQ(top_left.h_align, 0);
  EXPECT_DOUBLE_EQ(top_left.effective_x(), 10);
  EXPECT_DOUBLE_EQ(top_left.effective_y(), 48);
  const DxfText& middle_centre = drawing.texts[1];
  EXPECT_EQ(middle_centre.h_align, 1);
  EXPECT_DOUBLE_EQ(middle_centre.effective_x(), 100);
  EXPECT_DOUBLE_EQ(middle_centre.effective_y(), 49);
  EXPECT_DOUBLE_EQ(middle_centre.x, 98);  // two wide characters, 2 wide each
  const DxfText& bottom_right = drawing.texts[2];
  EXPECT_EQ(bottom_right.h_align, 2);
  EXPECT_DOUBLE_EQ(*bottom_right.align_x(), 200);
  EXPECT_DOUBLE_EQ(bottom_right.effective_y(), 50);
  EXPECT_DOUBLE_EQ(bottom_right.effective_x(), 200 - 1.2);
}

std::vector<Segment> segments_of(const std::string& bytes, DrawingParts parts = {}) {
  return read_drawing_lines(DxfLines::from_bytes(bytes, {.skip_damaged = true}), parts)
      .segments.to_vector();
}

// The ATTRIB values of an insertion are texts where they stand (their
// insertion does not move them), inside a block through the outer
// insertions; insertions inside blocks are followed.
TEST(ReadDrawing, AttributesAndNestedInsertionsArePlacedThroughTheOuterInsertions) {
  testing::DxfBuilder dxf;
  dxf.section("BLOCKS").block("ROW", 0, 0).line(0, 0, 50, 0).endblk();
  dxf.block("SHEET", 0, 0).insert("ROW", 0, 10).attrib(5, 12, 2, "in sheet").seqend().endblk();
  dxf.endsec().section("ENTITIES");
  dxf.insert("ROW", 100, 100).attrib(105, 102, 2, "1").attrib(120, 102, 2, "hidden", 1).seqend();
  dxf.attrib(0, 0, 2, "after its sequence");
  dxf.line(0, 0, 0, 5).attrib(0, 0, 2, "without an insertion");
  dxf.insert("SHEET", 1000, 0, 2).endsec();

  EXPECT_TRUE(read_drawing_lines(DxfLines::from_bytes(dxf.str())).texts.empty());
  EXPECT_EQ(segments_of(dxf.str()), (std::vector<Segment>{{0, 0, 0, 5}, {100, 100, 150, 100}}));

  const DrawingContent drawing = read_layout_kinds(dxf.str());
  EXPECT_EQ(words(drawing), (std::vector<std::string>{"1", "in sheet"}));
  EXPECT_EQ(drawing.texts[0].kind, TextKind::attribute);
  EXPECT_DOUBLE_EQ(drawing.texts[0].x, 105);
  EXPECT_DOUBLE_EQ(drawing.texts[1].x, 1010);
  EXPECT_DOUBLE_EQ(drawing.texts[1].y, 24);
  EXPECT_DOUBLE_EQ(drawing.texts[1].height, 4);
  // Placed segments are worked out from the blocks' own, which a copy of
  // the list keeps after the read's content is gone.
  const SegmentList kept = read_layout_kinds(dxf.str()).segments;
  EXPECT_EQ(kept, (std::vector<Segment>{{0, 0, 0, 5}, {100, 100, 150, 100}, {1000, 20, 1100, 20}}));
}

// A block of many segments is kept once and placed where it is visited; one
// of a few is placed as it is read. Both come out the same, in order.
TEST(ReadDrawing, BlocksOfManyAndOfFewSegmentsArePlacedAlike) {
  testing::DxfBuilder dxf;
  dxf.section("BLOCKS").block("MANY", 5, 0);
  for (int k = 0; k < 5; ++k) dxf.line(0, k, 10, k);
  dxf.endblk().block("FEW", 0, 0).line(0, 0, 10, 0).endblk();
  dxf.block("SHEET", 0, 0).insert("MANY", 0, 10).insert("FEW", 0, 20).endblk().endsec();
  dxf.section("ENTITIES").insert("MANY", 100, 100, 2).insert("SHEET", 1000, 0, 2).endsec();

  std::vector<Segment> direct, nested;
  for (double k = 0; k < 5; ++k) {
    direct.push_back({90, 100 + 2 * k, 110, 100 + 2 * k});
    nested.push_back({990, 20 + 2 * k, 1010, 20 + 2 * k});
  }
  EXPECT_EQ(segments_of(dxf.str()), direct);
  std::vector<Segment> all = testing::cat(direct, nested);
  all.push_back({1000, 40, 1020, 40});
  EXPECT_EQ(segments_of(dxf.str(), LAYOUT_KINDS), all);
}

// The memory of the drawing's own insertions is given back as they are
// placed: enough of them for that to happen many times are each placed in
// turn, in either reading, and the blocks' insertions stay whole.
TEST(ReadDrawing, ManyInsertionsAreEachPlacedInTurn) {
  constexpr int INSERTIONS = 20000;
  testing::DxfBuilder dxf;
  dxf.section("BLOCKS").block("MARK", 0, 0).text(0, 0, 2.5, "m");
  for (int k = 0; k < 5; ++k) dxf.line(0, k, 10, k);
  dxf.endblk().block("*Paper_Space0", 0, 0).insert("MARK", 0, -10).endblk().endsec();
  dxf.section("ENTITIES");
  for (int i = 0; i < INSERTIONS; ++i) dxf.insert("MARK", i, 0);
  dxf.endsec();

  for (const DrawingParts parts : {DrawingParts{}, LAYOUT_KINDS}) {
    const DrawingContent drawing =
        read_drawing_lines(DxfLines::from_bytes(dxf.str(), {.skip_damaged = true}), parts);
    ASSERT_EQ(drawing.texts.size(), std::size_t{INSERTIONS});
    int misplaced = 0;
    for (int i = 0; i < INSERTIONS; ++i) misplaced += drawing.texts[i].x != i;
    EXPECT_EQ(misplaced, 0);
    const std::vector<Segment> segments = drawing.segments.to_vector();
    ASSERT_EQ(segments.size(), std::size_t{5 * INSERTIONS});
    EXPECT_EQ(segments.back(), (Segment{INSERTIONS - 1.0, 4, INSERTIONS + 9.0, 4}));
  }
  const DrawingContent sheets = read_layout_kinds(dxf.str());
  ASSERT_EQ(sheets.other_layouts.size(), 1u);
  EXPECT_EQ(sheets.other_layouts[0].texts.size(), 1u);
}

// Looking only for segments that reach into a band passes over insertions
// placed wholly outside it, and never over a segment that reaches into it:
// whatever the placement (turned, mirrored, nested), the block (kept once, or
// so small that it is placed as read) or the coordinates (too large to place).
TEST(ReadDrawing, ABandSearchMissesNoSegmentReachingIntoTheBand) {
  testing::DxfBuilder dxf;
  dxf.section("BLOCKS").block("BOX", 2, 1);
  for (int k = 0; k < 6; ++k) dxf.line(k, 0, k + 3, 4 - k);
  dxf.endblk().block("FAR", 0, 0);
  for (int k = 0; k < 5; ++k) dxf.line(0, k, 1e308, k);
  dxf.endblk().block("TICK", 0, 0).line(0, 0, 3, 2).endblk();
  dxf.block("NEST", 0, 0).insert("BOX", 50, -20, 2, 30).endblk().endsec();
  dxf.section("ENTITIES").line(-500, 0, 500, 0);
  for (int i = 0; i < 12; ++i) {
    dxf.insert("BOX", i * 37.0 - 200, i * 23.0 - 100, i % 4 == 3 ? -1.5 : 1 + i % 3, i * 30.0);
    dxf.insert("TICK", i * 61.0 - 350, 180 - i * 41.0, 2, i * 45.0);
  }
  dxf.insert("FAR", 0, 0, 10).insert("NEST", 300, 300, 1, 90).endsec();
  const SegmentList segments = read_layout_kinds(dxf.str()).segments;
  const std::vector<Segment> all = segments.to_vector();

  const auto check = [&](Coordinate coordinate, double low, double high) {
    const auto reaches = [&](const Segment& s) {
      const auto [a, b] =
          coordinate == Coordinate::x ? std::pair{s.x1, s.x2} : std::pair{s.y1, s.y2};
      return !(std::max(a, b) < low || std::min(a, b) > high);
    };
    std::vector<Segment> expected, found;
    std::copy_if(all.begin(), all.end(), std::back_inserter(expected), reaches);
    segments.for_each_meeting(coordinate, low, high, [&](const Segment& s) {
      if (reaches(s)) found.push_back(s);
    });
    EXPECT_EQ(found, expected) << (coordinate == Coordinate::x ? "x " : "y ") << low << ".."
                               << high;
  };
  for (const Coordinate coordinate : {Coordinate::x, Coordinate::y}) {
    for (double low = -400; low < 400; low += 25) {
      check(coordinate, low, low);
      check(coordinate, low, low + 10);
    }
    // Bands exactly at each placed end, however the placement rounded it.
    for (const Segment& s : all)
      for (const double at :
           coordinate == Coordinate::x ? std::vector{s.x1, s.x2} : std::vector{s.y1, s.y2})
        check(coordinate, at, at);
  }
}

// A block that inserts itself ends there; nesting that multiplies (each
// level inserting the one below ten times) stops within the read's budget.
TEST(ReadDrawing, NestedInsertionsEndAtASelfInsertionAndWithinABudget) {
  testing::DxfBuilder loop;
  loop.section("BLOCKS").block("LOOP", 0, 0).text(0, 0, 2, "loop").insert("LOOP", 1, 1);
  loop.endblk().endsec().section("ENTITIES").insert("LOOP", 0, 0).endsec();
  EXPECT_EQ(words(read_layout_kinds(loop.str())), (std::vector<std::string>{"loop"}));

  testing::DxfBuilder levels;
  levels.section("BLOCKS").block("L0", 0, 0).line(0, 0, 1, 0).endblk();
  for (int level = 1; level <= 12; ++level) {
    levels.block("L" + std::to_string(level), 0, 0);
    for (int copy = 0; copy < 10; ++copy) levels.insert("L" + std::to_string(level - 1), copy, 0);
    levels.endblk();
  }
  levels.endsec().section("ENTITIES").insert("L12", 0, 0).endsec();
  const std::size_t placed = read_layout_kinds(levels.str()).segments.size();
  EXPECT_GT(placed, 500'000u);
  EXPECT_LT(placed, 3'000'000u);
}

// POLYLINE/VERTEX read as LWPOLYLINE: closed or open, the sequence ended by
// its SEQEND or by the next entity; meshes are no rules; a vertex count
// claimed in the header is not trusted.
TEST(ReadDrawing, OldPolylinesAreRules) {
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES").polyline({{0, 0}, {10, 0}, {10, 5}}, 1).seqend();
  dxf.polyline({{0, 0}, {1, 1}, {2, 0}}, 16).seqend();
  dxf.polyline({{20, 0}, {30, 0}}, 0).line(0, 9, 9, 9);
  dxf.pair(0, "POLYLINE").pair(70, "0").pair(71, "2000000000").pair(72, "2000000000");
  dxf.pair(0, "VERTEX").pair(10, "40").pair(20, "0").pair(0, "VERTEX").pair(10, "x");
  dxf.pair(0, "VERTEX").pair(10, "50").pair(20, "0");
  dxf.polyline({{60, 0}, {70, 0}}, 0).endsec();
  EXPECT_EQ(segments_of(dxf.str()), (std::vector<Segment>{{0, 9, 9, 9}}));
  EXPECT_EQ(segments_of(dxf.str(), LAYOUT_KINDS), (std::vector<Segment>{{0, 0, 10, 0},
                                                                        {10, 0, 10, 5},
                                                                        {10, 5, 0, 0},
                                                                        {20, 0, 30, 0},
                                                                        {0, 9, 9, 9},
                                                                        {40, 0, 50, 0},
                                                                        {60, 0, 70, 0}}));
}

// A table object's cells are MTEXT in the block it names, placed like an
// insertion of that block.
TEST(ReadDrawing, ATableObjectIsPlacedLikeAnInsertion) {
  testing::DxfBuilder dxf;
  dxf.section("BLOCKS").block("*T1", 0, 0).mtext(10, -5, 2, "Title", 5).line(0, 0, 20, 0);
  dxf.endblk().endsec().section("ENTITIES");
  dxf.pair(0, "ACAD_TABLE").pair(100, "AcDbBlockReference").pair(2, "*T1");
  dxf.pair(10, "100").pair(20, "200").pair(100, "AcDbTable").pair(11, "1").pair(21, "0");
  dxf.pair(2, "*U9").pair(10, "-1").pair(1, "cell").endsec();
  EXPECT_TRUE(segments_of(dxf.str()).empty());
  const DrawingContent drawing = read_layout_kinds(dxf.str());
  EXPECT_EQ(words(drawing), (std::vector<std::string>{"Title"}));
  EXPECT_DOUBLE_EQ(drawing.texts[0].effective_x(), 110);
  EXPECT_DOUBLE_EQ(drawing.texts[0].effective_y(), 194);
  EXPECT_EQ(drawing.segments, (std::vector<Segment>{{100, 200, 120, 200}}));
}

// Each paper-space layout other than the one the entities hold is a sheet
// of its own, never mixed into the drawing's texts; its own segments come
// before those of the blocks it inserts.
TEST(ReadDrawing, OtherLayoutsAreSheetsOfTheirOwn) {
  testing::DxfBuilder dxf;
  dxf.section("BLOCKS").block("*A", 0, 0).line(1, 1, 2, 2).endblk();
  dxf.block("*Model_Space", 0, 0).endblk();
  dxf.block("*Paper_Space", 0, 0).endblk();
  dxf.block("*PAPER_SPACE3", 0, 0).text(5, 5, 2, "second sheet").line(0, 0, 9, 0);
  dxf.insert("*A", 100, 0).endblk();
  dxf.endsec().section("ENTITIES").text(5, 5, 2, "main").endsec();
  EXPECT_TRUE(read_drawing_lines(DxfLines::from_bytes(dxf.str())).other_layouts.empty());
  const DrawingContent drawing = read_layout_kinds(dxf.str());
  EXPECT_EQ(words(drawing), (std::vector<std::string>{"main"}));
  ASSERT_EQ(drawing.other_layouts.size(), 1u);
  EXPECT_EQ(drawing.other_layouts[0].name, "*PAPER_SPACE3");
  ASSERT_EQ(drawing.other_layouts[0].texts.size(), 1u);
  EXPECT_EQ(drawing.other_layouts[0].texts[0].text, "second sheet");
  EXPECT_EQ(drawing.other_layouts[0].segments,
            (std::vector<Segment>{{0, 0, 9, 0}, {101, 1, 102, 2}}));
}

// What a reading gives, in words: its code page, texts and segments, or its
// error.
std::string outcome(const std::function<DrawingContent()>& read) {
  try {
    const DrawingContent drawing = read();
    std::ostringstream out;
    out << drawing.code_page << '|' << drawing.texts.size() << " texts";
    for (const DxfText& text : drawing.texts)
      out << '|' << text.text << '@' << text.x << ',' << text.y;
    for (const Segment& s : drawing.segments.to_vector())
      out << '|' << s.x1 << ',' << s.y1 << ',' << s.x2 << ',' << s.y2;
    return out.str();
  } catch (const ValueError& error) {
    return std::string("error: ") + error.what();
  }
}

// A file is read while its first pass runs just ahead of the walk; it reads
// as the same bytes read whole in memory, whatever the part scanned late
// turns out to hold: bytes that are not UTF-8, lone CRs, a later BLOCKS or
// ENTITIES section, an ENDSEC that a walk by pairs does not meet, a number
// that fails the read.
TEST(ReadDrawing, AFileReadAsItIsScannedReadsAsItsBytesReadWhole) {
  // Enough entities for the cases' bytes to lie far past the part scanned
  // before the walk starts.
  testing::DxfBuilder blocks, entities;
  blocks.section("BLOCKS").block("B", 0, 0).line(0, 0, 1, 0).text(0, 0, 2.5, "in block");
  blocks.endblk().endsec();
  entities.section("ENTITIES").insert("B", 100, 0);
  for (int i = 0; i < 20000; ++i)
    entities.text(i, -i, 2.5, "部品" + std::to_string(i)).line(0, i, 9, i);
  const std::string head = blocks.str().substr(0, blocks.str().size() - 6);  // without EOF
  const std::string body = entities.str().substr(0, entities.str().size() - 6);
  const std::string cp932_text = "0\nTEXT\n10\n1\n20\n2\n40\n2.5\n1\n\x95\x94\x95\x69\n";
  const std::string end = "0\nENDSEC\n0\nEOF\n";
  const struct {
    const char* name;
    std::string bytes;
    const char* shows;  // in the outcome of the bytes read whole
  } cases[] = {
      {"UTF-8 throughout", head + body + end, "|部品19999@19999,-19999"},
      {"code page 932 late", head + body + cp932_text + end, "ANSI_932|"},
      {"lone CRs late", head + body + "0\nTEXT\n10\n1\n20\n2\n1\n\rA\rB\r\n" + end, "|A\rB@1,2"},
      {"a later ENTITIES section",
       head + body + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nlater\n" + end,
       "|1 texts|later@"},
      {"BLOCKS after ENTITIES", body + "0\nENDSEC\n" + head + "0\nEOF\n", "|in block@100,0"},
      {"an ENDSEC only the lines show",
       head + body + "0\nTEXT\n1\n0\nENDSEC\n0\nLINE\n10\n1\n" + end, "|部品19999@"},
      {"a bad number, then code page 932", head + body + "0\nTEXT\n10\nx\n" + cp932_text + end,
       "error: "},
  };
  for (const auto& [name, bytes, shows] : cases) {
    const auto path = testing::write_temp_file("scanned.dxf", bytes);
    const std::string expected =
        outcome([&] { return read_drawing_lines(DxfLines::from_bytes(bytes)); });
    EXPECT_NE(expected.find(shows), std::string::npos) << name;
    EXPECT_EQ(outcome([&] { return read_drawing(path.string()); }), expected) << name;
  }
}

}  // namespace
}  // namespace ostrel
