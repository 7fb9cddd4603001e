/*
 * Builds small drawings in memory, runs them through the reader and compares the texts that come
 * out: position, height, layer, alignment points and lifetime of their bytes. Most tests go
 * through read(), which needs no file, and several flatten the records with dump() so that one
 * comparison covers content and order together. The last two tests hand parse_dxf a path instead,
 * for Shift-JIS bytes and for a file that cannot be opened. Expected coordinates follow from the
 * block's base point, the insertion point, the scale and the rotation.
 */
#include "engine/dxf_text_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <sstream>

#include "engine/errors.h"
#include "tests/support/dxf_builder.h"

namespace ostrel {
namespace {

using testing::DxfBuilder;

TextList read(const std::string& dxf) { return parse_dxf_lines(DxfLines::from_bytes(dxf)); }

// One text as "text@(x,y) h=height", coordinates rounded to 1e-9.
std::string dump(const DxfText& t) {
  // Adding 0.0 turns a negative zero into plain zero. A rotation by 90 degrees leaves residues
  // near 1e-16, and a tiny negative one would round to -0 and print as "-0", failing the string
  // comparison.
  auto round = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
  std::ostringstream out;
  // The position is the effective one, so a justified text is dumped where its alignment point
  // puts it, not at its raw insertion point.
  out << t.text << "@(" << round(t.effective_x()) << "," << round(t.effective_y())
      << ") h=" << t.height;
  return out.str();
}

std::vector<std::string> dump(std::span<const DxfText> texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(dump(t));
  return out;
}

// The insertion point is (10,5) and the alignment point (30,9). Justification 0 ignores the
// alignment point; 1, 4 and 7 take its X; 2, 3 and 5 take the middle of both X values, (10+30)/2 =
// 20. Y is the alignment point's for each nonzero value used here. The two axes fall back
// separately: without an alignment X, case 2 stays at 10 but still takes Y 9.
TEST(DxfText, EffectivePositionFollowsTheJustification) {
  const struct {
    int h_align;
    std::optional<double> align_x, align_y;
    double x, y;
  } cases[] = {
      {0, 30.0, 9.0, 10, 5}, {1, 30.0, 9.0, 30, 9}, {2, 30.0, 9.0, 20, 9},
      {3, 30.0, 9.0, 20, 9}, {4, 30.0, 9.0, 30, 9}, {5, 30.0, 9.0, 20, 9},
      {7, 30.0, 9.0, 30, 9}, {2, {}, 9.0, 10, 9},   {1, 30.0, {}, 30, 5},
  };
  for (const auto& c : cases) {
    DxfText t;
    t.x = 10;
    t.y = 5;
    t.h_align = c.h_align;
    t.set_align_x(c.align_x);
    t.set_align_y(c.align_y);
    EXPECT_EQ(t.effective_x(), c.x) << c.h_align;
    EXPECT_EQ(t.effective_y(), c.y) << c.h_align;
  }
}

// Outer blanks are trimmed, and a text that is blank throughout gives no record. Groups may come
// in any order, and a repeated one overwrites the earlier value, so the last TEXT ends as "second"
// at X 7. Absent coordinates and heights read as 0. Control codes such as %%c stay undecoded. The
// MTEXT is passed over entirely, so its bad X does not raise an error.
TEST(ParseDxf, ReadsTextEntitiesWithTheirGroups) {
  const std::string dxf = DxfBuilder()
                              .section("ENTITIES")
                              .text(1, 2, 3.5, "  M6 BOLT  ", "PARTS")
                              .text(0, 0, 1, "   ")
                              .pair(0, "TEXT")
                              .pair(10, "4")
                              .pair(20, "5")
                              .pair(1, "%%c10 \\U+2205")
                              .pair(0, "TEXT")
                              .pair(1, "first")
                              .pair(10, "1")
                              .pair(10, "7")
                              .pair(1, "second")
                              .pair(0, "MTEXT")
                              .pair(10, "oops")
                              .pair(1, "not read")
                              .endsec()
                              .str();
  const auto texts = read(dxf);
  EXPECT_EQ(dump(texts),
            (std::vector<std::string>{"M6 BOLT@(1,2) h=3.5", "%%c10 \\U+2205@(4,5) h=0",
                                      "second@(7,0) h=0"}));
  EXPECT_EQ(texts[0].layer(), "PARTS");
}

// Only TEXT directly inside the named block is placed: the ATTDEF, the INSERT of B nested in Outer
// and the TEXT between blocks add nothing, and the last one's bad number is not even parsed. Block
// names are case-sensitive, so "b" matches no block and is dropped silently, as is "missing".
TEST(ParseDxf, ResolvesInsertionsInOrderWithScaleAndRotation) {
  const std::string dxf = DxfBuilder()
                              .section("BLOCKS")
                              .block("B", 100, 50)
                              .text(110, 60, 2, "in block")
                              .pair(0, "ATTDEF")
                              .pair(1, "attribute")
                              .endblk()
                              .block("Outer", 0, 0)
                              .insert("B", 0, 0)
                              .text(1, 1, 1, "outer")
                              .endblk()
                              .pair(0, "TEXT")
                              .pair(10, "nan?")
                              .pair(1, "outside any block")
                              .endsec()
                              .section("ENTITIES")
                              .insert("B", 0, 0, 2, 90)
                              .text(3, 3, 1, "direct")
                              .insert("B", 500, 0)
                              .insert("b", 0, 0)
                              .insert("missing", 0, 0)
                              .insert("Outer", 1000, 0)
                              .endsec()
                              .str();
  // Direct texts come first, then those of the insertions in file order. The block text lies
  // (10,10) from the base point (100,50); scale 2 makes that (20,20), a quarter turn gives
  // (-20,20), and the height doubles to 4.
  EXPECT_EQ(dump(read(dxf)),
            (std::vector<std::string>{"direct@(3,3) h=1", "in block@(-20,20) h=4",
                                      "in block@(510,10) h=2", "outer@(1001,1) h=1"}));
}

TEST(ParseDxf, TransformsAlignmentPointsByWhichCoordinatesExist) {
  // A null code leaves that group out of the TEXT, which lets a case have one alignment
  // coordinate, both or neither.
  auto block_text = [](const char* extra_code, const char* extra_value, const char* code2,
                       const char* value2) {
    DxfBuilder b;
    b.section("BLOCKS").block("B", 10, 10).text(10, 10, 1, "T").pair(72, "1");
    if (extra_code) b.pair(std::stoi(extra_code), extra_value);
    if (code2) b.pair(std::stoi(code2), value2);
    return b.endblk().endsec();
  };
  const struct {
    const char *c1, *v1, *c2, *v2;
    double rotation;
    std::optional<double> ax, ay;
  } cases[] = {
      {"11", "20", "21", "30", 0, 120, 140},         // both: like the insertion point (scale 2)
      {"11", "20", nullptr, nullptr, 90, 100, 120},  // x only: ((20-10)*2, 0) rotated
      {"21", "30", nullptr, nullptr, 90, 60, 100},   // y only, rotated: (-a sin, a cos)
      {"21", "30", nullptr, nullptr, 0, {}, 140},    // y only, unrotated: x stays absent
      {nullptr, nullptr, nullptr, nullptr, 90, {}, {}},
  };
  // The base point is (10,10) and the insertion point (100,100), at scale 2. With only Y = 30 the
  // offset is (0,40); turned by 90 degrees it becomes (-40,0), so both coordinates now exist, as
  // (60,100). Unrotated, X gains nothing from Y and has to stay absent, since a made-up X would
  // move a justified text.
  for (const auto& c : cases) {
    const std::string dxf = block_text(c.c1, c.v1, c.c2, c.v2)
                                .section("ENTITIES")
                                .insert("B", 100, 100, 2, c.rotation)
                                .endsec()
                                .str();
    const auto texts = read(dxf);
    ASSERT_EQ(texts.size(), 1u);
    auto near = [](std::optional<double> v) {
      // An absent coordinate passes through as absent, so the comparison tells it apart from a
      // coordinate of 0.
      return v ? std::optional<double>(std::round(*v * 1e9) / 1e9 + 0.0) : v;
    };
    EXPECT_EQ(near(texts[0].align_x()), c.ax) << c.c1 << " rotation " << c.rotation;
    EXPECT_EQ(near(texts[0].align_y()), c.ay) << c.c1 << " rotation " << c.rotation;
  }
}

TEST(ParseDxf, MissingSectionsYieldNothingWithoutError) {
  const std::string entities =
      DxfBuilder().section("ENTITIES").insert("B", 0, 0).text(0, 0, 1, "t").str();
  EXPECT_EQ(read(entities).size(), 1u);  // no BLOCKS, no ENDSEC
  // A block that is defined but never inserted contributes no text.
  EXPECT_TRUE(read(DxfBuilder()
                       .section("BLOCKS")
                       .block("B", 0, 0)
                       .text(0, 0, 1, "t")
                       .endblk()
                       .endsec()
                       .str())
                  .empty());
  for (const char* junk :
       {"", "0", "\0\0\0", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1", "\xFF\xFE garbage \x81"})
    EXPECT_NO_THROW(read(junk)) << junk;
}

// Which numbers are parsed depends on the entity: group 50 counts for an INSERT but not for a
// TEXT, and a LINE is not parsed at all. Parsing is strict, so "1.0" fails for the integer group
// 72, and "9O", ending in a letter, fails instead of reading as 9. One bad value throws away the
// valid text "a" too.
TEST(ParseDxf, AMalformedNumberInAReadGroupFailsTheWholeRead) {
  const struct {
    std::string dxf;
    bool fails;
  } cases[] = {
      {DxfBuilder().section("ENTITIES").pair(0, "TEXT").pair(1, "a").pair(40, "x").str(), true},
      {DxfBuilder().section("ENTITIES").pair(0, "TEXT").pair(1, "a").pair(72, "1.0").str(), true},
      {DxfBuilder().section("ENTITIES").pair(0, "INSERT").pair(2, "B").pair(50, "9O").str(), true},
      {DxfBuilder().section("BLOCKS").pair(0, "BLOCK").pair(2, "B").pair(10, "?").str(), true},
      {DxfBuilder()
           .section("ENTITIES")
           .pair(0, "TEXT")
           .pair(1, "a")
           .pair(50, "x")
           .pair(7, "x")
           .str(),
       false},
      {DxfBuilder().section("ENTITIES").pair(0, "LINE").pair(10, "x").str(), false},
  };
  for (const auto& c : cases) {
    if (c.fails) {
      EXPECT_THROW(read(c.dxf), ValueError) << c.dxf;
    } else {
      EXPECT_NO_THROW(read(c.dxf)) << c.dxf;
    }
  }
}

// The records view their bytes: a list made of some of a drawing's texts,
// and its copies, keep those bytes after the list they came from is gone,
// however many blocks of the store the texts filled (and one text larger
// than a block).
TEST(ParseDxf, TextsKeepTheirBytesWithEveryListHoldingThem) {
  const std::string long_text(100000, 'L');
  DxfBuilder dxf;
  dxf.section("BLOCKS").block("TAG", 0, 0).text(1, 1, 2, "tag text", "TAGS").endblk().endsec();
  dxf.section("ENTITIES").text(0, 0, 1, long_text);
  for (int i = 0; i < 3000; ++i)
    dxf.text(i, 0, 1, "text number " + std::to_string(i), "LAYER " + std::to_string(i % 3));
  dxf.insert("TAG", 10, 10).endsec();
  TextList kept;
  {
    const TextList texts = read(dxf.str());
    // One long text, 3000 numbered ones and one from the inserted block, in that order.
    ASSERT_EQ(texts.size(), 3002u);
    TextList some = texts.sharing_bytes();
    // The even indexes 0 to 3000 give 1501 texts. The block's text sits at the odd index 3001, so
    // it is added separately, for 1502. The list from sharing_bytes() starts empty but holds on to
    // the bytes that the pushed records view.
    for (std::size_t i = 0; i < texts.size(); i += 2) some.push_back(texts[i]);
    some.push_back(texts.back());
    // Both source lists die at the closing brace, so from here on only the copy keeps the bytes
    // alive.
    kept = some;
  }
  ASSERT_EQ(kept.size(), 1502u);
  EXPECT_EQ(kept[0].text, long_text);
  // kept[i] was texts[2i], and the long text in front shifts the numbering by one: kept[1] is
  // "text number 1", kept[2] is "text number 3".
  for (std::size_t i = 1; i + 1 < kept.size(); ++i) {
    const int number = static_cast<int>(2 * i - 1);
    EXPECT_EQ(kept[i].text, "text number " + std::to_string(number));
    EXPECT_EQ(kept[i].layer(), "LAYER " + std::to_string(number % 3));
  }
  EXPECT_EQ(kept.back().text, "tag text");
  EXPECT_EQ(kept.back().layer(), "TAGS");
}

TEST(ParseDxf, ReadsShiftJisFilesAndCrOnlyLineEnds) {
  const std::string sjis =
      "0\r2\rENTITIES\r0\rTEXT\r10\r1\r20\r2\r1\r\x95\x94\x95\x69\x96\xBC\r0\rENDSEC\r";
  // Dropping the first two characters removes the leading "0\r", which the new prefix supplies
  // again ahead of SECTION.
  const std::string dxf = "0\rSECTION\r" + sjis.substr(2);
  const auto path = testing::write_temp_file("sjis.dxf", dxf);
  const auto texts = parse_dxf(path.string());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "部品名");
}

TEST(ParseDxf, AnUnreadableFileNamesThePathAndTheReason) {
  try {
    parse_dxf("/nonexistent/drawing.dxf");
    FAIL() << "no error";
  } catch (const std::system_error& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/drawing.dxf"), std::string::npos);
    // Comparing with std::errc goes through the portable error condition, so the check holds
    // whatever native code the platform reports.
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
  }
}

}  // namespace
}  // namespace ostrel
