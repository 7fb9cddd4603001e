// The one extraction call in its two readings: the default one, and the
// layout-aware one chosen through ExtractionOptions.
#include "engine/extraction.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "tests/support/dxf_builder.h"

namespace ostrel {
namespace {

// A list read upwards from its header, as drawn above a title block: the
// default reading finds the header but no rows below it.
testing::DxfBuilder upward_list() {
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES");
  dxf.text(10, 100, 3, "品番").text(40, 100, 3, "品名").text(90, 100, 3, "数量");
  dxf.text(10, 110, 3, "1").text(40, 110, 3, "ボルト").text(90, 110, 3, "4");
  dxf.text(10, 120, 3, "2").text(40, 120, 3, "ナット").text(90, 120, 3, "8");
  return dxf;
}

// A TEXT whose X is no number.
testing::DxfBuilder& damaged_text(testing::DxfBuilder& dxf) {
  return dxf.pair(0, "TEXT").pair(1, "A").pair(10, "x").pair(20, "0").pair(40, "3");
}

ExtractionOptions layout_options(const char* off = "") {
  ExtractionOptions options;
  options.layout = LayoutStrategies::without(off);
  return options;
}

std::vector<std::string> part_numbers(const TableExtraction& table) {
  std::vector<std::string> numbers;
  for (const BomRow& row : table.rows) numbers.push_back(*row.cells.find("品番"));
  return numbers;
}

std::vector<std::string> words(std::span<const DxfText> texts) {
  std::vector<std::string> found;
  for (const DxfText& text : texts) found.emplace_back(text.text);
  return found;
}

TEST(Extraction, TheLayoutAwareReadingIsChosenPerCall) {
  const auto path = testing::write_temp_file("TS-7.dxf", upward_list().endsec().str());

  const DrawingExtraction plain = extract_drawing(path.string());
  ASSERT_TRUE(plain.table.frame);
  EXPECT_TRUE(plain.table.rows.empty());
  EXPECT_TRUE(plain.table.list_bounds.empty());
  EXPECT_TRUE(plain.table.layout_lists.empty());

  const DrawingExtraction layout = extract_drawing(path.string(), layout_options());
  ASSERT_TRUE(layout.table.frame);
  EXPECT_EQ(part_numbers(layout.table), (std::vector<std::string>{"1", "2"}));
  std::vector<std::string> headings;
  for (const DxfText* text : layout.table.frame->header_texts) headings.emplace_back(text->text);
  EXPECT_EQ(headings, (std::vector<std::string>{"品番", "品名", "数量"}));
  ASSERT_EQ(layout.table.list_bounds.size(), 1u);
  const Bounds& list = layout.table.list_bounds.front();
  EXPECT_TRUE(list.x_min <= 10 && list.x_max >= 90 && list.y_min <= 100 && list.y_max >= 120)
      << list.x_min << " " << list.y_min << " " << list.x_max << " " << list.y_max;
  EXPECT_FALSE(layout.table.layout_lists.empty());

  // The same over texts already read.
  const TableExtraction table = extract_table(plain.texts, plain.segments, layout_options());
  EXPECT_EQ(part_numbers(table), part_numbers(layout.table));
  EXPECT_TRUE(extract_table(plain.texts, plain.segments).rows.empty());
}

// The layout-aware reading skips a damaged entity; where it keeps no list,
// the result is the default reading's, read as that one reads.
TEST(Extraction, TheLayoutAwareReadingSkipsDamageElseReadsAsTheDefault) {
  testing::DxfBuilder with_list = upward_list();
  const auto damaged_list =
      testing::write_temp_file("TS-8.dxf", damaged_text(with_list).endsec().str());
  EXPECT_TRUE(extract_drawing(damaged_list.string()).read_failure);
  EXPECT_EQ(part_numbers(extract_drawing(damaged_list.string(), layout_options()).table),
            (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(extract_drawing(damaged_list.string(), layout_options("tolerant")).read_failure,
            extract_drawing(damaged_list.string()).read_failure);

  // Where the layout-aware reading keeps no list, it falls back to the
  // default reading, still skipping the damaged entity (and saying so).
  testing::DxfBuilder unnumbered;
  unnumbered.section("ENTITIES").text(10, 100, 3, "品番").text(40, 100, 3, "品名");
  unnumbered.text(10, 90, 3, "ABC").text(40, 90, 3, "ボルト");
  const auto damaged_unnumbered =
      testing::write_temp_file("TS-9.dxf", damaged_text(unnumbered).endsec().str());
  ASSERT_TRUE(extract_drawing(damaged_unnumbered.string()).read_failure);
  const DrawingExtraction fallback = extract_drawing(damaged_unnumbered.string(), layout_options());
  EXPECT_FALSE(fallback.read_failure);
  EXPECT_FALSE(fallback.table.from_layout);
  EXPECT_EQ(part_numbers(fallback.table), std::vector<std::string>{"ABC"});
  EXPECT_EQ(fallback.skipped_entities, 1u);
}

// Where the layout-aware reading keeps no list, a preview still gets what it
// read (MTEXT, old polylines), beside the default reading's texts and table.
TEST(Extraction, APreviewOfTheFallbackGetsTheLayoutAwareRead) {
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES").text(0, 0, 3, "注記");
  dxf.mtext(10, 50, 3, "名称").mtext(40, 50, 3, "材質").mtext(70, 50, 3, "品番");
  dxf.polyline({{0, 40}, {100, 40}, {100, 60}}, 1).seqend();
  const auto path = testing::write_temp_file("TS-10.dxf", dxf.endsec().str());

  ExtractionOptions options = layout_options();
  EXPECT_FALSE(extract_drawing(path.string(), options).shown_sheet);
  options.for_preview = true;
  const DrawingExtraction drawing = extract_drawing(path.string(), options);
  EXPECT_EQ(words(drawing.texts), (std::vector<std::string>{"注記"}));
  EXPECT_EQ(drawing.table.no_header, extract_drawing(path.string()).table.no_header);
  ASSERT_TRUE(drawing.shown_sheet);
  EXPECT_EQ(words(drawing.shown_sheet->texts),
            (std::vector<std::string>{"注記", "名称", "材質", "品番"}));
  EXPECT_EQ(drawing.shown_sheet->segments.size(), 3u);
  EXPECT_TRUE(drawing.shown_sheet->name.empty());
}

// A list kept only on another layout is shown on that layout: the headings
// point into its texts, the rectangle is in its coordinates.
TEST(Extraction, AListOnAnotherLayoutIsShownOnIt) {
  testing::DxfBuilder dxf;
  dxf.section("BLOCKS").block("*Paper_Space", 0, 0).endblk();
  dxf.block("*Paper_Space1", 0, 0);
  dxf.text(510, 300, 3, "品番").text(540, 300, 3, "品名").text(590, 300, 3, "数量");
  dxf.text(510, 290, 3, "1").text(540, 290, 3, "ボルト").text(590, 290, 3, "4");
  dxf.text(510, 280, 3, "2").text(540, 280, 3, "ナット").text(590, 280, 3, "8");
  dxf.endblk().endsec().section("ENTITIES").text(0, 0, 3, "注記");
  const auto path = testing::write_temp_file("TS-11.dxf", dxf.endsec().str());

  const DrawingExtraction drawing = extract_drawing(path.string(), layout_options());
  EXPECT_EQ(part_numbers(drawing.table), (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(drawing.texts.size(), 1u);
  ASSERT_TRUE(drawing.shown_sheet);
  EXPECT_EQ(drawing.shown_sheet->name, "*Paper_Space1");
  const TextList& sheet = drawing.shown_sheet->texts;
  ASSERT_TRUE(drawing.table.frame);
  ASSERT_EQ(drawing.table.frame->header_texts.size(), 3u);
  for (const DxfText* heading : drawing.table.frame->header_texts)
    EXPECT_TRUE(heading >= sheet.data() && heading < sheet.data() + sheet.size());
  ASSERT_EQ(drawing.table.list_bounds.size(), 1u);
  const Bounds& list = drawing.table.list_bounds.front();
  EXPECT_TRUE(list.x_min <= 510 && list.x_max >= 590 && list.y_min <= 280 && list.y_max >= 300)
      << list.x_min << " " << list.y_min << " " << list.x_max << " " << list.y_max;
}

}  // namespace
}  // namespace ostrel
