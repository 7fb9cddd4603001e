/*
 * Pins text decoding, folding, validation and classification to fixed expected results, with the
 * weight on edges: truncated bytes, unmapped codes, marks in either order, characters just outside
 * a range. The tests share no state and call the functions directly, so they can run in any order.
 * Non-ASCII expectations are plain literals, so they hold only when the compiler's execution
 * character set is UTF-8.
 */
#include "engine/unicode_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace ostrel {
namespace {

TEST(DecodeCp932, MatchesTheWindowsTableAndItsEdges) {
  // A lead byte without a mapped trail byte costs only itself: 85 40 gives U+FFFD and then "@",
  // because 40 is read again as a character of its own. The "A" stands in a separate literal
  // because "\x7FA" would be read as one hex escape.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\x87\x40", "①"},
      {"\xED\x40", "\u7E8A"},
      {"\xFA\x40", "\u2170"},
      {"\x82\xA0", "あ"},
      {"\xD8\xB1", "ﾘｱ"},
      {"\x85\x40", "\uFFFD@"},
      {"\x81\xFF", "\uFFFD\uF8F3"},
      {std::string("\x81\x7F\x41"),
       "\uFFFD\x7F"
       "A"},
      {"\x82", "\uFFFD"},
      {"\x80\xA0\xFD\xFE\xFF", "\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
      {"\x95\x94\x95\x69\x94\xD4", "部品番"},
      {"A\\~", "A\\~"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decode_cp932(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

TEST(DecodeCodePage, SingleByteWindowsCodePagesAnd932) {
  EXPECT_EQ(decode_code_page("A\x80\xE9", "ANSI_1252"), "A€é");
  EXPECT_EQ(decode_code_page("\xC0\xFF", "ANSI_1251"), "Ая");
  EXPECT_EQ(decode_code_page("\xA1", "ANSI_874"), "\u0E01");
  // The final 81 is a lead byte with nothing after it, so it becomes one U+FFFD instead of being
  // dropped.
  EXPECT_EQ(decode_code_page("\x95\x94\x81", "ANSI_932"), "部\uFFFD");
  // An unsupported name gives nullopt even for plain ASCII text, and the prefix is case-sensitive.
  for (const char* name : {"ANSI_936", "ANSI_", "ANSI_12x", "UTF8", "ansi_1252"})
    EXPECT_EQ(decode_code_page("x", name), std::nullopt) << name;
}

TEST(FoldCompatibility, ComposesWhatCompatibilityDecomposes) {
  // The Hangul case by arithmetic: lead 18, vowel 0 and tail 4 give AC00 + (18 * 21 + 0) * 28 + 4
  // = D55C, which is "한".
  const std::pair<const char*, const char*> cases[] = {
      {"ＮＯ．１２", "NO.12"}, {"ｶﾞｲﾄﾞ", "ガイド"},           // half-width kana with voiced marks
      {"か\u3099", "が"},                                     // a combining voiced mark composes
      {"㎏ ① ﬁ", "kg 1 fi"},   {"\u1112\u1161\u11AB", "한"},  // Hangul jamo compose by arithmetic
      {"e\u0323\u0302", "ệ"},                                 // marks composed in canonical order
      {"e\u0302\u0323", "ệ"},  {"部品 No.", "部品 No."},
  };
  for (const auto& [text, folded] : cases) EXPECT_EQ(fold_compatibility(text), folded) << text;
}

TEST(IsValidUtf8, RejectsEveryMalformedForm) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("plain ASCII that is longer than eight bytes"));
  EXPECT_TRUE(is_valid_utf8("部品表 ① \U0001F600"));
  // The last entry hides the fault behind eight ASCII bytes, so a check that skips plain text in
  // blocks must still look at the rest.
  const char* bad[] = {
      "\x80",              // lone continuation
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xE3\x81",          // truncated at the end
      "abcdefgh\xE3\x81xyz",
  };
  for (const char* bytes : bad) EXPECT_FALSE(is_valid_utf8(bytes)) << testing::PrintToString(bytes);
}

TEST(Trim, RemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim("  M6 BOLT \t"), "M6 BOLT");
  EXPECT_EQ(trim("\u3000品番\u3000"), "品番");
  EXPECT_EQ(trim("\u00A0\u2003x\u0085"), "x");
  EXPECT_EQ(trim("\x1Cx\x1F"), "\x1Cx\x1F");  // information separators are not white space
  EXPECT_EQ(trim("\uFEFF0"), "\uFEFF0");      // a byte-order mark is not white space
  // Text of white space alone trims to empty.
  EXPECT_EQ(trim(" \u3000 "), "");
}

// Upper case can be longer than its source, as "ß" to "SS" shows, so a conversion in place or
// character by character would fail here.
TEST(ToUpper, UsesFullCaseMapping) {
  EXPECT_EQ(to_upper("Part No."), "PART NO.");
  EXPECT_EQ(to_upper("straße"), "STRASSE");
  EXPECT_EQ(to_upper("ｎｏ"), "ＮＯ");
  EXPECT_EQ(to_upper("αβγ дж"), "ΑΒΓ ДЖ");
  EXPECT_EQ(to_upper("品番ｶﾀ"), "品番ｶﾀ");
  EXPECT_EQ(to_upper("ぶひん　部品 no."), "ぶひん　部品 NO.");
  EXPECT_EQ(to_upper("部品ａｂ"), "部品ＡＢ");  // a cased letter after the caseless start
  EXPECT_EQ(to_upper("ŉ ǰ ﬀ ǅ"), "ʼN J̌ FF Ǆ");  // several code points, title case
  EXPECT_EQ(to_upper("ﬃx 品"), "FFIX 品");      // text after a longer upper case
}

// is_all_digits is the wider test: it takes "①" and "²", which is_decimal_digit refuses. A true
// result therefore does not promise that each character has a decimal value.
TEST(Digits, DecimalDigitsAndDigitValuedCharactersDiffer) {
  EXPECT_TRUE(is_decimal_digit(U'7'));
  EXPECT_TRUE(is_decimal_digit(U'７'));
  EXPECT_TRUE(is_decimal_digit(U'٣'));
  EXPECT_FALSE(is_decimal_digit(U'²'));
  EXPECT_FALSE(is_decimal_digit(U'①'));
  EXPECT_TRUE(is_all_digits("１２3"));
  EXPECT_TRUE(is_all_digits("①"));
  EXPECT_TRUE(is_all_digits("²"));
  EXPECT_FALSE(is_all_digits(""));
  EXPECT_FALSE(is_all_digits("12a"));
  EXPECT_FALSE(is_all_digits("一"));  // a numeral, not a digit
}

TEST(Digits, DecimalValuesAcrossScripts) {
  // The cases straddle range ends: "/" and ":" enclose 0 to 9, and U+066A follows the Arabic-Indic
  // nine. The mathematical digits repeat in tens from U+1D7CE, so U+1D7FF is 49 places on and has
  // the value 9.
  const std::pair<char32_t, int> cases[] = {
      {U'0', 0},       {U'9', 9},          {U'７', 7},         {U'٣', 3},  {U'\u0669', 9},
      {U'\u066A', -1}, {U'\U0001D7D9', 1}, {U'\U0001D7FF', 9}, {U'²', -1}, {U'①', -1},
      {U'a', -1},      {U'/', -1},         {U':', -1},
  };
  for (const auto& [cp, value] : cases) {
    // The cast makes a failure print the code point as a number; C++20 streams refuse char32_t.
    EXPECT_EQ(decimal_digit_value(cp), value) << static_cast<std::uint32_t>(cp);
    EXPECT_EQ(is_decimal_digit(cp), value >= 0) << static_cast<std::uint32_t>(cp);
  }
}

TEST(CountCodePoints, CountsCharactersNotBytes) {
  EXPECT_EQ(count_code_points("ZUWAKU"), 6u);
  // Two characters, but six bytes in UTF-8.
  EXPECT_EQ(count_code_points("図枠"), 2u);
  EXPECT_EQ(count_code_points(""), 0u);
}

}  // namespace
}  // namespace ostrel
