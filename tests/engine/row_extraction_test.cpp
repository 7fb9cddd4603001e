/*
 * Checks how texts with positions become part rows, first through the whole extraction and then
 * through two of its steps alone, matching columns to data and building one row. The extraction
 * tests put header and data texts into one list, derive columns from the header's X positions and
 * compare the dumped rows with an expected string. Rule line segments are an optional further
 * input: without them text positions decide the rows, while rules can bound the window, set the
 * columns or supply a whole grid. The positions are picked to land exactly on a limit or just past
 * it, so changing a coordinate or the default height can void a case.
 */
#include "engine/row_extraction.h"

#include "tests/support/dxf_builder.h"
#include "tests/support/rule_lines.h"
#include "tests/support/table_dump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// The default height of 10 is the h in the window limits, and a data text's own height decides how
// far below the previous text it may sit and still join its row.
DxfText text(const char* s, double x, double y, double height = 10) {
  return testing::text_record(x, y, height, s);
}

// The usual header: four columns 10 high at y=100, so h=10, S=120 and the data window spans
// X -40..330 and Y below 97 down to -400 (without rule lines).
std::vector<DxfText> usual_header() {
  // S is the distance between the outer centres, 130 - 10 = 120, so a row must spread at least 0.3
  // S = 36.
  return {text("品番", 10, 100), text("名称", 50, 100), text("数量", 90, 100),
          text("備考", 130, 100)};
}

using testing::dump;
using testing::hline;
using testing::vline;

// The pointers refer to the caller's vector, which must outlive the result and must not grow while
// it is in use.
std::vector<const DxfText*> addresses(const std::vector<DxfText>& texts) {
  std::vector<const DxfText*> out;
  for (const DxfText& t : texts) out.push_back(&t);
  return out;
}

// An empty expected string means no rows. In a dumped row, y is the mean Y of its texts.
struct Drawing {
  const char* name;
  std::vector<DxfText> header;  // one column per text, left to right, named by its text
  std::vector<DxfText> data;
  const char* expected;
};

// Runs extract_bom_data over header and data texts as one list, with the header at y=100 and
// the header texts recognised as the records in that list.
std::string extract(const Drawing& drawing, std::optional<SegmentView> segments = std::nullopt) {
  // Header records go first, so texts[i] is the i-th header. All data must be appended before any
  // address is taken below, since growing the vector would leave the header pointers dangling.
  std::vector<DxfText> texts = drawing.header;
  texts.insert(texts.end(), drawing.data.begin(), drawing.data.end());
  std::vector<ColumnDef> columns;
  std::vector<const DxfText*> header_texts;
  for (std::size_t i = 0; i < drawing.header.size(); ++i) {
    const DxfText& t = texts[i];
    // Neighbouring columns meet halfway between their centres and the outer two are open-ended.
    // The usual header at 10, 50, 90 and 130 gives limits at 30, 70 and 110.
    const double x = t.effective_x();
    const double left = i == 0 ? -INFINITY : (texts[i - 1].effective_x() + x) / 2;
    const double right =
        i + 1 == drawing.header.size() ? INFINITY : (x + texts[i + 1].effective_x()) / 2;
    columns.push_back({std::string(t.text), x, left, right, std::string(t.text)});
    // The pointer must be to the record inside texts, because header records are recognised by
    // address; a copy with the same text and position counts as data.
    header_texts.push_back(&t);
  }
  return dump(extract_bom_data(texts, make_table_frame(columns, 100, header_texts), segments));
}

TEST(ExtractBomData, TextPositions) {
  // Some numbers behind the cases: A at 46 spreads exactly 36 from the part number at 10 and
  // stays, B at 45.9 does not. In the drifting row 90, 82, 74 and 66 are 8 apart, under the height
  // of 10, and average 78; 56 is a full 10 below 66 and starts the next row. Cells are listed in
  // the order their first text is met, so 備考 at Y 90 comes before 名称 at 88.
  const Drawing cases[] = {
      {"rows top first, each text in the column of its header",
       usual_header(),
       {text("2", 10, 75), text("ナット", 50, 75), text("1", 10, 90), text("ボルト", 50, 90),
        text("4", 90, 90)},
       "y=90|品番=1|名称=ボルト|数量=4 / y=75|品番=2|名称=ナット"},
      {"a lone text and a row spreading less than 0.3 S are dropped; exactly 0.3 S is kept",
       usual_header(),
       {text("1", 10, 90), text("A", 46, 90), text("2", 10, 75), text("B", 45.9, 75),
        text("3", 10, 60)},
       "y=90|品番=1|名称=A"},
      {"a lone text is dropped even when the header span is zero",
       {text("品番", 10, 100), text("名称", 10, 100)},
       {text("1", 10, 90), text("2", 10, 75), text("A", 10, 75)},
       "y=75|品番=2 A"},
      {"a row without a part number is dropped",
       usual_header(),
       {text("ボルト", 50, 90), text("4", 90, 90), text("2", 10, 75), text("ナット", 50, 75)},
       "y=75|品番=2|名称=ナット"},
      {"without a 品番 column there are no rows",
       {text("名称", 50, 100), text("数量", 90, 100), text("備考", 130, 100)},
       {text("1", 10, 90), text("ボルト", 50, 90), text("2", 90, 90)},
       ""},
      {"the window's top (header_y - 0.3 h) is excluded, its bottom (header_y - 50 h) included",
       usual_header(),
       {text("1", 10, 97), text("A", 50, 97), text("2", 10, -400), text("B", 50, -400),
        text("3", 10, -400.5), text("C", 50, -400.5)},
       "y=-400|品番=2|名称=B"},
      {"the window reaches 50 left of the leftmost and 200 right of the rightmost centre",
       usual_header(),
       {text("1", 10, 90), text("L", -40, 90), text("R", 330, 90), text("x", -40.5, 90),
        text("y", 330.5, 90)},
       "y=90|品番=1 L|備考=R"},
      {"texts sharing a column join upper first, at equal Y in input order",
       usual_header(),
       {text("1", 10, 90), text("六角", 50, 84), text("ボルト", 50, 88), text("B", 130, 90),
        text("A", 130, 90)},
       "y=88.4|品番=1|備考=B A|名称=ボルト 六角"},
      {"a text joins when less than its own height below the previous text; rows may drift",
       usual_header(),
       {text("1", 10, 90), text("A", 50, 82), text("4", 90, 74), text("R", 130, 66),
        text("2", 10, 56), text("B", 50, 55), text("3", 10, 52, 2), text("C", 50, 51.5, 2)},
       "y=78|品番=1|名称=A|数量=4|備考=R / y=55.5|品番=2|名称=B / y=51.75|品番=3|名称=C"},
      {"header records near header_y are excluded by identity, others and copies are data",
       {text("品番", 10, 100), text("名称", 50, 96), text("数量", 90, 95), text("備考", 130, 100)},
       {text("7", 10, 96), text("名称", 50, 96)},
       "y=95.6667|品番=7|名称=名称|数量=数量"},
      {"quantity and remark are cleaned up",
       usual_header(),
       {text("1", 10, 90), text("ボルト", 50, 90), text("3 SET", 90, 90)},
       "y=90|品番=1|名称=ボルト|数量=3|備考=SET"},
  };
  for (const Drawing& c : cases) {
    EXPECT_EQ(extract(c), c.expected) << c.name;
    // An empty set of segments must give the same rows as no segments at all.
    EXPECT_EQ(extract(c, SegmentView()), c.expected) << c.name << " (no segments)";
  }
}

TEST(ExtractBomData, ManyTextsAtOneHeightKeepInputOrder) {
  // An unstable sort may leave a handful of equal heights in order by luck; forty make a lost
  // input order far more likely to show.
  Drawing drawing{"", usual_header(), {text("1", 10, 90)}, ""};
  std::string remarks;
  for (int i = 0; i < 40; ++i) {
    const std::string word = "r" + std::to_string(i);
    drawing.data.push_back(text(word.c_str(), 130, 90));
    remarks += (i ? " " : "") + word;
  }
  EXPECT_EQ(extract(drawing), "y=90|品番=1|備考=" + remarks);
}

TEST(ExtractBomData, RuleLinesBoundTheTextPositionWay) {
  // Horizontal rules alone: no grid and no column rules, but a table rectangle whose lower edge
  // (the lowest rule, 65, minus the margin h) ends the data window, inclusively.
  const std::vector<Segment> hrules = {hline(110, 0, 150), hline(95, 0, 150), hline(65, 0, 150)};
  const Drawing bounded{"",
                        usual_header(),
                        {text("1", 10, 87.5), text("A", 50, 87.5), text("2", 10, 55),
                         text("B", 50, 55), text("3", 10, 40), text("C", 50, 40)},
                        ""};
  // Row 3 at Y 40 is well above -400, the limit without rules, so it is the limit of 65 - 10 = 55
  // that removes it.
  EXPECT_EQ(extract(bounded, hrules), "y=87.5|品番=1|名称=A / y=55|品番=2|名称=B");

  // Vertical rules alone: the columns are the zones between them, so a text left of the table
  // goes nowhere (from the data it would join the part number).
  const std::vector<Segment> vrules = {vline(0, 110, 40), vline(30, 110, 40), vline(70, 110, 40),
                                       vline(110, 110, 40), vline(150, 110, 40)};
  const Drawing ruled{
      "", usual_header(), {text("1", 10, 90), text("A", -20, 90), text("B", 50, 90)}, ""};
  // A at -20 is inside the header's own window, which starts at -40, so it is the column zones
  // from 0 to 150 that leave it out.
  EXPECT_EQ(extract(ruled, vrules), "y=90|品番=1|名称=B");
}

TEST(ExtractBomData, GridRowsWinOverTextPositions) {
  // A full grid of two data rows. The grid takes the whole text list, so the note far right of
  // the window lands in the last column; the text row below the last rule (inside the window,
  // whose bottom is 50 - h) would be a third row by text positions.
  std::vector<Segment> grid;
  for (const double x : {0, 30, 70, 110, 150}) grid.push_back(vline(x, 110, 50));
  // The top band, 110 to 95, holds the header. The data sits mid-band at 87.5 and 72.5, and the
  // empty band from 65 to 50 yields no row.
  for (const double y : {110, 95, 80, 65, 50}) grid.push_back(hline(y, 0, 150));
  const Drawing drawing{"",
                        usual_header(),
                        {text("1", 10, 87.5), text("ボルト", 50, 87.5), text("2", 90, 87.5),
                         text("注記", 400, 87.5), text("2", 10, 72.5), text("ナット", 50, 72.5),
                         text("4", 90, 72.5), text("3", 10, 40), text("ワッシャ", 50, 40)},
                        ""};
  // The note at X 400 is past the window's right limit of 330, so its presence under 備考 shows that
  // the grid was used.
  EXPECT_EQ(extract(drawing, grid),
            "y=87.5|品番=1|名称=ボルト|数量=2|備考=注記 / y=72.5|品番=2|名称=ナット|数量=4");
}

// The name doubles as the header text; a case that needs the two to differ spells out the whole
// record.
ColumnDef column(const char* name, double x, double x_min = -INFINITY, double x_max = INFINITY) {
  return {name, x, x_min, x_max, name};
}

TEST(MatchDataToHeaders, Cases) {
  struct Case {
    const char* name;
    std::vector<ColumnDef> header;
    std::vector<double> data_x;
    const char* expected;
  };
  // In the median case 14, 8 and 12 are nearest to 品番 and have the median 12, while 60 and 40 go
  // to 名称, whose upper middle is 60. 数量 has no data and stays at 90, so the limits are (12 + 60) /
  // 2 = 36 and (60 + 90) / 2 = 75.
  const Case cases[] = {
      {"no data: the header columns unchanged, their texts too",
       {{"品番", 10, -INFINITY, 30, "NO."}, column("名称", 50, 30, INFINITY)},
       {},
       "品番 10 [-inf,30] \"NO.\" | 名称 50 [30,inf]"},
      {"no headers: no columns", {}, {10}, ""},
      {"centre at the median, the upper middle for an even count; a name without data keeps "
       "its header x; bounds at the midpoints",
       {column("品番", 10), column("名称", 50), column("数量", 90)},
       {14, 8, 12, 60, 40},
       "品番 12 [-inf,36] | 名称 60 [36,75] | 数量 90 [75,inf]"},
      {"a text midway between two headers goes to the left one",
       {column("品番", 10), column("名称", 50)},
       {30},
       "品番 30 [-inf,40] | 名称 50 [40,inf]"},
      {"same-named columns share one record; names are ordered by their new centre",
       {column("名称", 0), column("品番", 50), column("名称", 100)},
       {2, 98, 50},
       "品番 50 [-inf,74] | 名称 98 [74,inf]"},
      {"a name without data keeps the x of its rightmost column",
       {column("品番", 10), column("名称", 90), column("名称", 50), column("備考", 130)},
       {10, 130},
       "品番 10 [-inf,50] | 名称 90 [50,110] | 備考 130 [110,inf]"},
      {"of headers at one x, the first listed takes the data",
       {column("品番", 10), column("数量", 50), column("名称", 50)},
       {10, 60},
       "品番 10 [-inf,30] | 名称 50 [30,55] | 数量 60 [55,inf]"},
      {"equal centres keep the order of the headers",
       {column("品番", 10), column("数量", 50), column("名称", 50)},
       {10, 12},
       "品番 12 [-inf,31] | 数量 50 [31,50] | 名称 50 [50,inf]"},
  };
  for (const Case& c : cases) {
    std::vector<DxfText> texts;
    for (const double x : c.data_x) texts.push_back(text("x", x, 0));
    EXPECT_EQ(dump(_match_data_to_headers(addresses(texts), c.header)), c.expected) << c.name;
  }
}

TEST(BuildRow, Cases) {
  struct Case {
    const char* name;
    std::vector<ColumnDef> columns;
    std::vector<DxfText> texts;
    const char* expected;
  };
  // Listed out of X order: the rightmost column is 備考, the last listed 名称.
  const std::vector<ColumnDef> columns = {column("品番", 10, 0, 30), column("備考", 100, 80, 120),
                                          column("名称", 50, 20, 70)};
  // In the long case X at 29 lies in both 品番 and 名称, 19 and 21 from their centres, and goes to 品番;
  // Y at 30 is 20 from both, so list order decides. L and G are in no column and left of 100, so
  // they are dropped, while R at 120.5 goes to 備考. The dropped texts still count in the mean: (4 ×
  // 10 + 2 × 4) / 6 = 8.
  const Case cases[] = {
      {"no texts", columns, {}, "none"},
      {"the nearest containing column takes a text, the earlier listed on a tie; a text outside "
       "every column goes to the rightmost only when right of its centre; y counts every text",
       columns,
       {text("1", 10, 10), text("X", 29, 10), text("Y", 30, 10), text("L", -5, 4), text("G", 75, 4),
        text("R", 120.5, 10)},
       "y=8|品番=1 X Y|備考=R"},
      {"no text in the part-number column", columns, {text("ボルト", 50, 10)}, "none"},
      {"no columns", {}, {text("1", 10, 10)}, "none"},
  };
  for (const Case& c : cases) {
    const auto row = _build_row(addresses(c.texts), c.columns);
    // A missing row is shown as "none", which keeps it distinct from a dump that is empty.
    EXPECT_EQ(row ? dump({*row}) : "none", c.expected) << c.name;
  }
}

}  // namespace
}  // namespace ostrel
