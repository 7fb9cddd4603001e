// The table rectangle of the single-file workflow: the estimate used when the
// rule lines give none, and which texts a rectangle takes in.
#include "app/bom_area.h"
#include "tests/support/dxf_builder.h"

#include <gtest/gtest.h>

#include "engine/extraction.h"

namespace ostrel {
namespace {

// Height comes last here so that most callers can leave it at 2.5; text_record takes it before the
// text.
DxfText text_at(double x, double y, const char* text, double height = 2.5) {
  return testing::text_record(x, y, height, text);
}

// Each case puts one text at a point and asks whether the rectangle takes it. The side tolerance
// is 5 % of the width but at least 10, limit included: the wide rectangle reaches to 420, so 419
// is in and 421 out. Top and bottom get no tolerance.
TEST(TextsInRect, TakesTheWidenedSidesButNotAboveOrBelow) {
  struct Case {
    const char* name;
    RectBounds rect;
    double x, y;
    bool taken;
  };
  const RectBounds narrow{0, 0, 100, 50};  // 5 % is 5, so the tolerance is 10
  const RectBounds wide{0, 0, 400, 50};    // 5 % is 20
  const Case cases[] = {
      {"on the left edge", narrow, 0, 20, true},
      {"on the top right corner", narrow, 100, 50, true},
      {"9 left of a narrow one", narrow, -9, 20, true},
      {"11 left of a narrow one", narrow, -11, 20, false},
      {"9 right of a narrow one", narrow, 109, 20, true},
      {"11 right of a narrow one", narrow, 111, 20, false},
      {"exactly at the tolerance", narrow, 110, 20, true},
      {"1 above the top", narrow, 50, 51, false},
      {"just below the bottom", narrow, 50, -0.01, false},
      {"19 right of a wide one", wide, 419, 20, true},
      {"21 right of a wide one", wide, 421, 20, false},
  };
  for (const Case& c : cases) {
    // Names the failing case, since all of them share one assertion.
    SCOPED_TRACE(c.name);
    const TextList texts({text_at(c.x, c.y, "A")});
    EXPECT_EQ(texts_in_rect(texts, c.rect).size(), c.taken ? 1u : 0u);
  }
}

// "left out" and "centred" have the same insertion point, so only the alignment X of 30 brings the
// second one in. The result follows the list; sorted from left to right it would read
// a;centred;b;.
TEST(TextsInRect, UsesTheEffectivePositionAndKeepsOrder) {
  DxfText centred = text_at(-50, 10, "centred");
  centred.h_align = 1;
  centred.set_align_x(30);  // its effective X is inside
  const TextList texts(
      {text_at(80, 30, "b"), text_at(-50, 10, "left out"), centred, text_at(20, 40, "a")});
  std::string taken;
  for (const DxfText& t : texts_in_rect(texts, {0, 0, 100, 50})) taken += std::string(t.text) + ";";
  EXPECT_EQ(taken, "b;centred;a;");
}

class DetectBomRect : public ::testing::Test {
 protected:
  // The empty first argument gives no rule lines, which forces the estimate. A missing rectangle
  // makes value() throw, and the test fails.
  RectBounds detect(const std::vector<DxfText>& texts) {
    const TableExtraction found = extract_table(texts, std::nullopt);
    return detect_bom_rect({}, found).value();
  }
};

TEST_F(DetectBomRect, WithoutRulesReachesFromTheHeaderToTheLowestRow) {
  // Header texts 4 units high; the rows are lower ones.
  const std::vector<DxfText> texts = {
      text_at(10, 100, "品番", 4), text_at(40, 100, "品名", 4), text_at(90, 100, "数量", 4),
      text_at(10, 90, "1"),        text_at(40, 90, "ボルト"),   text_at(90, 90, "4"),
      text_at(10, 80, "2"),        text_at(40, 80, "ナット"),   text_at(90, 80, "4"),
  };
  const RectBounds rect = detect(texts);
  // The sides are measured from the outermost header texts: 30 left of 10 and 80 right of 90.
  EXPECT_DOUBLE_EQ(rect.x_min, 10 - 30);
  EXPECT_DOUBLE_EQ(rect.x_max, 90 + 80);
  EXPECT_DOUBLE_EQ(rect.y_max, 100 + 4);
  // The margin below the lowest row is the header height of 4, not the 2.5 of the row texts.
  EXPECT_DOUBLE_EQ(rect.y_min, 80 - 4);
}

TEST_F(DetectBomRect, AHeaderWithoutRowsReachesTwentyHeightsDown) {
  // Unequal heights show that the mean counts: (3 + 5) / 2 = 4 gives a top of 104 and a bottom of
  // 100 - 80 = 20.
  const std::vector<DxfText> texts = {text_at(10, 100, "品番", 3), text_at(40, 100, "品名", 5)};
  const RectBounds rect = detect(texts);
  EXPECT_DOUBLE_EQ(rect.x_min, -20);
  EXPECT_DOUBLE_EQ(rect.x_max, 120);
  EXPECT_DOUBLE_EQ(rect.y_max, 104);
  EXPECT_DOUBLE_EQ(rect.y_min, 100 - 20 * 4);
}

}  // namespace
}  // namespace ostrel
