/*
 * Checks the built-in table of header keywords, the normalising of drawn text before a lookup, and
 * the snapshots that wrap such a table. The expected total, the Japanese share and the count per
 * category are literals, so a keyword added to the table means changing several of them together.
 * A lookup normalises the text first and then asks the map, whose find gives a null pointer on a
 * miss. The later tests build or edit separate dictionaries, then check that the built-in one
 * still holds what it did.
 */
#include "engine/header_keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/keyword_dictionary.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

// Kana (full- and half-width, with the prolonged sound mark) or a CJK ideograph.
bool has_japanese(std::string_view text) {
  // The loop has no step of its own: next_code_point moves pos past the character it decodes.
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = next_code_point(text, pos);
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xFF66 && c <= 0xFF9F))
      return true;
  }
  return false;
}

TEST(HeaderKeywords, BuiltInDictionary) {
  const OrderedMap<std::string>& keywords = HEADER_KEYWORDS;
  // Entries are set one by one, so a keyword listed twice would show as a short count.
  ASSERT_EQ(keywords.size(), 232u);

  int japanese = 0;
  std::vector<std::string> categories;  // in first appearance
  std::vector<int> per_category;
  for (const auto& [keyword, category] : keywords) {
    japanese += has_japanese(keyword);
    // Drawn text is normalised before the lookup, so a keyword that normalising would alter could
    // not be found by its own spelling.
    EXPECT_EQ(normalize_text(keyword), keyword);
    if (categories.empty() || categories.back() != category) {
      // Each category's keywords stand together.
      EXPECT_EQ(std::count(categories.begin(), categories.end(), category), 0) << category;
      categories.push_back(category);
      per_category.push_back(0);
    }
    // The first keyword finds categories empty and pushes a counter, so back() exists here and
    // belongs to the current run.
    ++per_category.back();
  }
  EXPECT_EQ(japanese, 48);
  EXPECT_EQ(232 - japanese, 184);
  EXPECT_EQ(categories,
            std::vector<std::string>(KEYWORD_CATEGORIES.begin(), KEYWORD_CATEGORIES.end()));
  // In the order of KEYWORD_CATEGORIES; the counts add up to 232.
  EXPECT_EQ(per_category,
            (std::vector<int>{37, 16, 13, 23, 12, 14, 18, 17, 14, 22, 16, 6, 11, 13}));
  // A category's name is itself a keyword, filed under itself.
  for (const std::string_view category : KEYWORD_CATEGORIES) {
    const std::string* own = keywords.find(category);
    ASSERT_NE(own, nullptr) << category;
    EXPECT_EQ(*own, category);
  }
}

TEST(HeaderKeywords, NormaliseAndLookUp) {
  struct Case {
    const char* drawn;
    const char* normalised;
    const char* category;  // nullptr: no keyword
  };
  // A space inside goes, a tab inside stays: "PART\tNO" misses although "Part No." is found.
  // Full-width ｎｏ is raised to ＮＯ but not narrowed, so it misses NO.
  const Case cases[] = {
      {"Part No.", "PARTNO.", "品番"},
      {"Q'ty", "Q'TY", "数量"},
      {"Item No", "ITEMNO", "品番"},
      {"品\u3000番", "品番", "品番"},
      {"品 番", "品番", "品番"},
      {"Description\t", "DESCRIPTION", "名称"},
      {"\u00A0 \tno.\n\u3000", "NO.", "品番"},
      {"make/buy", "MAKE/BUY", "区分"},
      {"PART\tNO", "PART\tNO", nullptr},
      {"ＮＯ", "ＮＯ", nullptr},
      {"ｎｏ", "ＮＯ", nullptr},
      {"Weight(kg)", "WEIGHT(KG)", nullptr},
      {"Maß", "MASS", "重量"},
      {"αβγ жд", "ΑΒΓЖД", nullptr},
      {"ﾒｰｶ", "ﾒｰｶ", nullptr},
      {"", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    EXPECT_EQ(normalize_text(c.drawn), c.normalised);
    const std::string* category = HEADER_KEYWORDS.find(normalize_text(c.drawn));
    if (c.category == nullptr)
      EXPECT_EQ(category, nullptr);
    else
      EXPECT_EQ(category ? *category : "(none)", c.category);
  }
}

TEST(KeywordDictionary, SnapshotsAreValuesBesideTheBuiltInOne) {
  const KeywordSnapshot& built_in = builtin_keyword_dictionary();
  EXPECT_EQ(built_in->keywords(), HEADER_KEYWORDS);
  // Equal addresses: repeated calls return the same snapshot object, not an equal copy.
  EXPECT_EQ(&builtin_keyword_dictionary(), &built_in);

  // Keys are stored as given, not normalised; the built-in one is untouched.
  const KeywordSnapshot own =
      make_keyword_dictionary({{"ZZ", "独自"}, {"NO", "名称"}, {"a b", "x"}});
  ASSERT_EQ(own->keywords().size(), 3u);
  EXPECT_EQ(own->keywords().begin()->first, "ZZ");
  EXPECT_EQ(*own->category_of("NO"), "名称");
  EXPECT_EQ(*own->category_of("a b"), "x");
  EXPECT_EQ(own->category_of("品番"), nullptr);
  EXPECT_EQ(*built_in->category_of("NO"), "品番");
  EXPECT_EQ(built_in->keywords().size(), 232u);
}

TEST(HeaderKeywords, DefaultsAreAFreshCopy) {
  OrderedMap<std::string> copy = get_default_header_keywords();
  EXPECT_EQ(copy, HEADER_KEYWORDS);
  copy.set("NEW", "追加");
  copy.erase("品番");
  EXPECT_EQ(get_default_header_keywords(), HEADER_KEYWORDS);
  EXPECT_EQ(HEADER_KEYWORDS.size(), 232u);
}

}  // namespace
}  // namespace ostrel
