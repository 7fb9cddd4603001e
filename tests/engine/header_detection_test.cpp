/*
 * Feeds hand-placed texts to detect_bom_headers and compares the header row it picks, the columns
 * in it and their X ranges. detect() turns either outcome, a result or a ValueError, into one
 * string, so a single table can hold successes and failures alike. The cases follow the stages of
 * detection: grouping keyword texts into rows, filtering a row around its median Y, splitting it
 * at wide gaps and setting bounds between neighbours. The last test swaps the built-in keywords
 * for its own.
 */
#include "engine/header_detection.h"
#include "tests/support/dxf_builder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/header_keywords.h"

namespace ostrel {
namespace {

DxfText text(const char* s, double x, double y, double height = 3.5) {
  return testing::text_record(x, y, height, s);
}

// A centre-justified text, placed by its alignment point.
DxfText centred(const char* s, double insertion_x, double align_x, double y) {
  // The insertion X is deliberately different from the alignment X, so a detector that used the
  // raw position would order the columns wrongly.
  DxfText t = text(s, insertion_x, y);
  t.h_align = 1;
  t.set_align_x(align_x);
  t.set_align_y(y);
  return t;
}

// "y=<header y> | <name> #<index of its header text in the input> <x> [<x_min>,<x_max>] ..."
// or "ValueError: <message>".
std::string detect(const std::vector<DxfText>& texts,
                   const KeywordDictionary& keywords = *builtin_keyword_dictionary()) {
  std::ostringstream out;
  try {
    const HeaderDetection found = detect_bom_headers(texts, keywords);
    // The two lists run in parallel: entry i of one describes entry i of the other.
    EXPECT_EQ(found.columns.size(), found.header_texts.size());
    out << "y=" << found.header_y;
    for (std::size_t i = 0; i < found.columns.size(); ++i) {
      const ColumnDef& c = found.columns[i];
      // The header texts are pointers into the caller's vector, so subtracting its start gives the
      // input index. This shows which of several equal headings was chosen, and it works only
      // while detection refers to the input and not to copies.
      out << " | " << c.name << " #" << (found.header_texts[i] - texts.data()) << " " << c.x << " ["
          << c.x_min << "," << c.x_max << "]";
      // Printed only when it differs from the drawn text, which keeps trimming visible without
      // cluttering the other cases.
      if (c.original_text != found.header_texts[i]->text) out << " '" << c.original_text << "'";
    }
  } catch (const ValueError& e) {
    // Only ValueError becomes text; another exception type escapes and fails the test.
    out << "ValueError: " << e.what();
  }
  return out.str();
}

struct Case {
  const char* name;
  std::vector<DxfText> texts;
  const char* expected;
};

// Rows: two texts join when their Y distance is below twice the larger height, so at height 1 a
// distance of 2 stays apart, and height 0 can never join. Joining chains, which lets Y 0, 4, 8 and
// 10 at height 3 form one row. The filter then drops members too far from the median: there the
// median is 8, so 0 goes and the header Y is (4+8+10)/3 = 7.33333. A distance of 3 at tallest
// height 2 is still kept. Between rows, more headings win, then the lower Y.
TEST(DetectBomHeaders, Cases) {
  // Clusters: a gap splits a row only when it exceeds four times the mean spacing, and the mean
  // includes the gap itself. For X 0 to 1 in quarters and then 5, the mean is 5/5 = 1 and the gap
  // is exactly 4, so the row stays whole. With 0 to 60 and 400 to 420 the mean is 84, and the gap
  // of 340 passes 336. More distinct headings win, then the cluster further right, even if that
  // leaves a single column and so an error. The outermost bounds are infinite.
  const Case cases[] = {
      {"one row, slightly uneven, columns left to right, data texts ignored",
       {text("数量", 60, 100), text("品番", 0, 100), text("名称", 20, 100), text("材質", 40, 100.5),
        text("備考", 80, 100), text("1", 0, 90), text("ボルト", 20, 90)},
       "y=100.1 | 品番 #1 0 [-inf,10] | 名称 #2 20 [10,30] | 材質 #3 40 [30,50]"
       " | 数量 #0 60 [50,70] | 備考 #4 80 [70,inf]"},
      {"the member far from the median is dropped",
       {text("品番", 0, 100), text("名称", 20, 100), text("材質", 40, 100), text("数量", 60, 101),
        text("備考", 80, 106)},
       "y=100.25 | 品番 #0 0 [-inf,10] | 名称 #1 20 [10,30] | 材質 #2 40 [30,50]"
       " | 数量 #3 60 [50,inf]"},
      {"rows drift; for an even count the median is the upper middle",
       {text("品番", 0, 0, 3), text("名称", 10, 4, 3), text("材質", 20, 8, 3),
        text("数量", 30, 10, 3)},
       "y=7.33333 | 名称 #1 10 [-inf,15] | 材質 #2 20 [15,25] | 数量 #3 30 [25,inf]"},
      {"the filter keeps the row when fewer than two would remain",
       {text("品番", 0, 0), text("名称", 10, 6), text("材質", 20, 12)},
       "y=6 | 品番 #0 0 [-inf,5] | 名称 #1 10 [5,15] | 材質 #2 20 [15,inf]"},
      {"the tallest member sets the filter limit, which is inclusive",
       {text("品番", 0, 0, 1), text("名称", 10, 0, 2), text("材質", 20, 3, 1)},
       "y=1 | 品番 #0 0 [-inf,5] | 名称 #1 10 [5,15] | 材質 #2 20 [15,inf]"},
      {"rows of equal size: the lowest wins",
       {text("品番", 0, 300), text("名称", 20, 300), text("数量", 40, 300), text("品番", 0, 50),
        text("名称", 20, 50), text("数量", 40, 50)},
       "y=50 | 品番 #3 0 [-inf,10] | 名称 #4 20 [10,30] | 数量 #5 40 [30,inf]"},
      {"the fuller row wins, wherever it stands",
       {text("品番", 0, 50), text("名称", 20, 50), text("品番", 0, 300), text("名称", 20, 300),
        text("数量", 40, 300)},
       "y=300 | 品番 #2 0 [-inf,10] | 名称 #3 20 [10,30] | 数量 #4 40 [30,inf]"},
      {"the larger of two heights sets the grouping distance",
       {text("品番", 0, 0, 0.5), text("名称", 20, 5, 3)},
       "y=2.5 | 品番 #0 0 [-inf,10] | 名称 #1 20 [10,inf]"},
      {"two tables side by side: the rightmost of equal clusters wins",
       {text("NO", 0, 10), text("名称", 20, 10), text("材質", 40, 10), text("数量", 60, 10),
        text("NO", 400, 10), text("名称", 420, 10), text("材質", 440, 10), text("数量", 460, 10)},
       "y=10 | 品番 #4 400 [-inf,410] | 名称 #5 420 [410,430] | 材質 #6 440 [430,450]"
       " | 数量 #7 460 [450,inf]"},
      {"two tables side by side: the cluster with more distinct headings wins",
       {text("NO", 0, 10), text("名称", 20, 10), text("材質", 40, 10), text("数量", 60, 10),
        text("NO", 400, 10), text("名称", 420, 10)},
       "y=10 | 品番 #0 0 [-inf,10] | 名称 #1 20 [10,30] | 材質 #2 40 [30,50] | 数量 #3 60 "
       "[50,inf]"},
      {"a gap of exactly four mean spacings does not split",
       {text("NO", 0, 0), text("名称", 0.25, 0), text("材質", 0.5, 0), text("数量", 0.75, 0),
        text("備考", 1, 0), text("NO", 5, 0)},
       "y=0 | 品番 #0 0 [-inf,0.125] | 名称 #1 0.25 [0.125,0.375] | 材質 #2 0.5 [0.375,0.625]"
       " | 数量 #3 0.75 [0.625,0.875] | 備考 #4 1 [0.875,3] | 品番 #5 5 [3,inf]"},
      {"a repeated heading without a wide gap stays one cluster",
       {text("NO", 0, 10), text("名称", 20, 10), text("NO", 40, 10)},
       "y=10 | 品番 #0 0 [-inf,10] | 名称 #1 20 [10,30] | 品番 #2 40 [30,inf]"},
      {"different texts of one category do not split",
       {text("品番", 0, 10), text("NO", 500, 10), text("名称", 520, 10)},
       "y=10 | 品番 #0 0 [-inf,250] | 品番 #1 500 [250,510] | 名称 #2 520 [510,inf]"},
      {"bounds are the midpoints between centres",
       {text("品番", 70, 0), text("名称", 10, 0), text("数量", 30, 0)},
       "y=0 | 名称 #1 10 [-inf,20] | 数量 #2 30 [20,50] | 品番 #0 70 [50,inf]"},
      {"a centred heading is placed by its alignment point",
       {text("品番", 10, 0), centred("数量", 100, 5, 0)},
       "y=0 | 数量 #1 5 [-inf,7.5] | 品番 #0 10 [7.5,inf]"},
      {"drawn headings are normalised, kept as drawn and trimmed",
       {text("Part No.", 0, 0), text("Q'ty", 30, 0), text("\u3000品 名 ", 15, 0)},
       "y=0 | 品番 #0 0 [-inf,7.5] | 名称 #2 15 [7.5,22.5] '品 名' | 数量 #1 30 [22.5,inf]"},
      {"no keyword",
       {text("1", 0, 0), text("ボルト", 20, 0)},
       "ValueError: 部品表のヘッダーが見つかりません"},
      {"only one keyword",
       {text("品番", 0, 0), text("ボルト", 20, 0)},
       "ValueError: 部品表ヘッダーの列が不足しています（1列のみ）"},
      {"height 0 never joins a row",
       {text("品番", 0, 0, 0), text("名称", 20, 0, 0)},
       "ValueError: 部品表ヘッダーの列が不足しています（1列のみ）"},
      {"the grouping distance is exclusive",
       {text("品番", 0, 0, 1), text("名称", 20, 2, 1)},
       "ValueError: 部品表ヘッダーの列が不足しています（1列のみ）"},
      {"the chosen cluster has one member",
       {text("NO", 0, 0), text("NO", 1, 0), text("NO", 2, 0), text("NO", 3, 0), text("NO", 4, 0),
        text("NO", 1000, 0)},
       "ValueError: 部品表ヘッダーの列が不足しています（1列のみ）"},
  };
  // c is a reference, so the indexes in the result count within the case's own vector. The case
  // name identifies a failing entry.
  for (const Case& c : cases) EXPECT_EQ(detect(c.texts), c.expected) << c.name;
}

TEST(DetectBomHeaders, UsesTheGivenDictionary) {
  // Two entries are needed because a single column is an error. "abc" matches the key "ABC", so
  // case is ignored. 名称, a heading under the built-in keywords, is unknown here and must not close
  // the second column, whose range therefore runs to infinity.
  const KeywordDictionary own({{"ABC", "独自"}, {"品番", "品番"}});
  const std::string found =
      detect({text("品番", 0, 0), text("abc", 10, 0), text("名称", 20, 0)}, own);
  EXPECT_EQ(found, "y=0 | 品番 #0 0 [-inf,5] | 独自 #1 10 [5,inf]");
}

}  // namespace
}  // namespace ostrel
