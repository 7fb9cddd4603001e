// Which texts the layout-aware reading takes for headings, and what it reads in cells.
#include "engine/layout/heading_words.h"

#include <gtest/gtest.h>

#include "engine/header_keywords.h"
#include "engine/layout/cell_text.h"
#include "engine/layout/header_candidates.h"
#include "engine/layout/numbered_headers.h"

namespace ostrel {
namespace {

// One drawn text with its expected reading. An empty category differs from nullptr: 工程 is a
// heading, but one without a category. The needs field is passed to LayoutStrategies::without as
// it stands and may join several names by commas, as "extra,lines" does for QTY REQD.
struct HeadingCase {
  const char* text;
  const char* category;  // nullptr: no heading
  const char* needs;     // the strategy it needs, nullptr: the dictionary alone
};

// A case that names a strategy is tried twice: the text must be found with the default strategies
// and missed once the named ones are off. The second half ties the heading to its strategy;
// without it, a text the dictionary already knew would pass unnoticed.
TEST(HeadingWords, FindsHeadingsTheDictionaryMissesOnlyThroughTheirStrategy) {
  const OrderedMap<std::string> dictionary = get_default_header_keywords();
  const HeadingCase cases[] = {
      {"品　番", "品番", nullptr},
      {"Q'TY", "数量", nullptr},
      {"ＮＯ．", "品番", "fold"},
      {"ﾒｰｶｰ", "メーカ", "fold"},
      {"重量(kg)", "重量", "units"},
      {"Weight (lbs)", "重量", "units"},
      {"質量（ｇ）", "重量", "units"},
      {"部番", "品番", "extra"},
      {"部品コード", "型式", "extra"},
      {"MFR P/N", "型式", "extra"},
      {"単重", "重量", "extra"},
      {"工程", "", "extra"},
      {"品番 NO.", "品番", "lines"},
      {"数量 Q'TY", "数量", "lines"},
      {"品番 PART NO.", "品番", "lines"},
      {"品番 品名", nullptr, nullptr},
      {"品名/PART NAME", "名称", "lines"},
      {"数量／Q'TY", "数量", "lines"},
      {"記号 REF.", "", "lines"},
      {"品番・品名", nullptr, nullptr},
      {"照番", "品番", "extra"},
      {"定格", "仕様", "extra"},
      {"RATING", "仕様", "extra"},
      {"規格・寸法", "仕様", "extra"},
      {"MFR PART NO.", "型式", "extra"},
      {"QTY REQD", "数量", "extra,lines"},
      {"PART OR IDENTIFYING NO.", "品番", "extra"},
      {"NOMENCLATURE OR DESCRIPTION", "名称", "extra"},
      {"MATERIAL SPECIFICATION", "材質", "extra"},
      {"CAGE CODE", "", "extra"},
      {"REF DES", "", "extra"},
      {"ﾋﾝﾊﾞﾝ", "品番", "fold"},
      {"ｽｳﾘｮｳ", "数量", "fold"},
      {"所要数", "数量", "extra"},
      {"MAT'L", "材質", "extra"},
      {"P/N", "品番", "extra"},
      {"手配先", "メーカ", "extra"},
      {"DATE", nullptr, nullptr},
      {"(kg)", nullptr, nullptr},
  };
  const LayoutStrategies all;
  HeadingWords words(dictionary, all);
  for (const HeadingCase& c : cases) {
    const Heading* found = words.find(c.text);
    // Compares presence both ways, so an unexpected heading fails as well as a missing one. Past
    // this line, a null found means that none was expected.
    ASSERT_EQ(found != nullptr, c.category != nullptr) << c.text;
    if (!found) continue;
    EXPECT_EQ(found->category, c.category) << c.text;
    if (!c.needs) continue;
    const LayoutStrategies without = LayoutStrategies::without(c.needs);
    EXPECT_FALSE(HeadingWords(dictionary, without).lookup(c.text)) << c.text;
  }
  // REF DES and 記号 REF. have an empty category in the cases above, so this flag is what marks them
  // as item symbols.
  for (const char* symbol : {"記号", "SYMBOL", "REF DES", "記号 REF."})
    EXPECT_TRUE(words.find(symbol)->item_symbol) << symbol;
  // SIZE is 寸法 in a parts list, while the dictionary keeps its own 仕様.
  EXPECT_EQ(words.find("SIZE")->category, "寸法");
  EXPECT_EQ(HeadingWords(dictionary, LayoutStrategies::without("extra")).find("SIZE")->category,
            "仕様");
  // An entry the caller has changed outranks the extra words: SIZE turns from the default 仕様 into
  // 寸法, but a SIZE set to 備考 stays 備考 with the same strategies on.
  OrderedMap<std::string> changed = dictionary;
  changed.set("SIZE", "備考");
  EXPECT_EQ(HeadingWords(changed, all).find("SIZE")->category, "備考");
}

// A heading drawn one character per text: one wide character, of up to
// four bytes, that is no digit.
TEST(HeadingWords, ASingleWideCharacterIsOneWideNonDigit) {
  // The false cases each break one condition: １ is wide but a digit, A is narrow, and 品 with a
  // space after it is already two characters.
  const struct {
    const char* text;
    bool single;
  } cases[] = {{"品", true},  {"\U0002000B", true}, {"Ａ", true}, {"品番", false},
               {"１", false}, {"A", false},         {"", false},  {"品 ", false}};
  for (const auto& c : cases) EXPECT_EQ(is_single_wide_character(c.text), c.single) << c.text;
}

// Three digits after %% are a decimal character code: %%177 gives ±, while control characters such
// as %%000 and %%009 vanish. \U+ takes exactly four hex digits, so \U+220516 reads as ∅ followed
// by 16. A %% with nothing after it stays as drawn.
TEST(CellText, ShowsControlCodesAsDrawn) {
  const std::pair<const char*, const char*> cases[] = {
      {"%%c20", "Ø20"},
      {"90%%d", "90°"},
      {"0.5 %%p0.05", "0.5 ±0.05"},
      {"50%%%", "50%"},
      {"%%uM10%%u", "M10"},
      {"\\U+2205"
       "16",
       "∅16"},
      {"%%177", "±"},
      {"%%000Y%%009", "Y"},
      {"100%", "100%"},
      {"%%", "%%"},
  };
  for (const auto& [drawn, shown] : cases) EXPECT_EQ(decode_control_codes(drawn), shown) << drawn;
}

// One pair of brackets, or a closing one alone, may surround the number: (3) and 3) pass, (3 and
// ((3)) do not. The item number test is narrower: A-100-1 passes as a part number, but A-100-7 is
// no item number.
TEST(CellText, TellsPartAndItemNumbers) {
  for (const char* text : {"1", "12", "A-3", "P-101", "3-1", "12A", "１２", "A-100-1", "(3)", "3)",
                           "（３）", "⑶", "③", "A1"})
    EXPECT_TRUE(looks_like_part_number(text)) << text;
  for (const char* text : {"", "ベース", "SS400 t6", "12345", "1:2", "M10 E", "()", "(3", "((3))"})
    EXPECT_FALSE(looks_like_part_number(text)) << text;
  for (const char* text : {"7", "(7)", "⑦"}) EXPECT_TRUE(looks_like_item_number(text)) << text;
  EXPECT_FALSE(looks_like_item_number("A-100-7"));
}

TEST(CellText, TellsMaterials) {
  for (const char* text : {"SS400", "S45C", "SUS304", "SUS304L", "SCM435", "SPCC", "FC200", "A5052",
                           "A2017-T4", "C3604", "AISI 4140", "6061-T6", "POM", "ＳＳ４００"})
    EXPECT_TRUE(looks_like_material(text)) << text;
  // Near misses of real grades: letters alone (SS), too few digits (C36 beside C3604) or a hyphen
  // after the letter (S-50 beside S45C) are not enough.
  for (const char* text :
       {"", "ボルト", "AB1001", "A-100", "M6X20", "S-50", "SW2", "C36", "1", "SS"})
    EXPECT_FALSE(looks_like_material(text)) << text;
}

// The quick test a text passes before it is folded and read as a number.
TEST(CellText, TellsTextsThatMayNumberARow) {
  for (const char* text : {"1", "12", "(3)", " 4", "①", "⑴", "１", "（１）", "1A"})
    EXPECT_TRUE(may_number_a_row(text)) << text;
  // A1 fails here although looks_like_part_number accepts it, so this test cannot stand in for
  // that one.
  for (const char* text : {"", "A1", "1234", "ベース", "No.1", "１２３４５６７８９"})
    EXPECT_FALSE(may_number_a_row(text)) << text;
}

TEST(CellText, TellsQuantities) {
  for (const char* text : {"1", "12", "1000", "１", "1式", "一式", "適量", "AR", "A/R", "AS REQ'D"})
    EXPECT_TRUE(looks_like_quantity(text)) << text;
  for (const char* text : {"", "0", "01", "12000", "1.5", "M6", "SS400", "ボルト", "-"})
    EXPECT_FALSE(looks_like_quantity(text)) << text;
}

// Rows follow each other when their leading numbers step by one, or their
// last numbers under the same leading one: 1, 2; (1), (2); ①, ②; A1, A2;
// 1-1, 1-2; 1-3, 2-1.
TEST(CellText, TellsNumbersInSequence) {
  // The step may go either way, as P-12 to P-11 shows. From 1-3 to 2-1 the leading number steps by
  // one and the last is free to restart; from 1-1 to 3-2 the leading one jumps by two, so the last
  // numbers do not help.
  const struct {
    const char* previous;
    const char* next;
    bool follows;
  } cases[] = {{"1", "2", true},       {"(1)", "(2)", true},        {"①", "②", true},
               {"A1", "A2", true},     {"1-1", "1-2", true},        {"1-3", "2-1", true},
               {"P-12", "P-11", true}, {"1", "3", false},           {"1-1", "3-2", false},
               {"1-1", "1-3", false},  {"A-100-1", "A-100-2", true}};
  for (const auto& c : cases) {
    const auto previous = sequence_numbers(c.previous);
    const auto next = sequence_numbers(c.next);
    // Both results are dereferenced below, so a text without numbers has to stop the test here.
    ASSERT_TRUE(previous && next) << c.previous << " " << c.next;
    EXPECT_EQ(follows(*previous, *next), c.follows) << c.previous << " " << c.next;
  }
  EXPECT_FALSE(sequence_numbers("ベース"));
}

}  // namespace
}  // namespace ostrel
