#include "engine/dxf_drawing_reader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/errors.h"
#include "tests/engine/dxf_builder.h"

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
  for (const DxfText& text : drawing.texts) out.push_back(text.text);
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

}  // namespace
}  // namespace ostrel
