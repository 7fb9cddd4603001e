// Serves lists whose headings are common words missing from the user's
// dictionary (部番, 部品コード), drawn in width variants (ＮＯ．) or with units
// (重量(kg)), without changing the dictionary the specified reading uses.
#include "engine/layout/heading_words.h"

#include <array>
#include <utility>

#include "engine/header_keywords.h"
#include "engine/layout/layout_tuning.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

using namespace layout_tuning;

// Unambiguous headings a dictionary often lacks, normalised, with their
// category; an empty category is a known column of no category.
constexpr std::array<std::pair<std::string_view, std::string_view>, 45> EXTRA_HEADINGS = {{
    {"部番", "品番"},
    {"照合番号", "品番"},
    {"照番", "品番"},
    {"部品名", "名称"},
    {"部品コード", "型式"},
    {"MFRP/N", "型式"},
    {"MFRPARTNO", "型式"},
    {"MFRPARTNO.", "型式"},
    {"MFRPARTNUMBER", "型式"},
    {"MANUFACTURERPARTNO.", "型式"},
    {"熱処理", "表面処理"},
    {"板厚", "寸法"},
    {"呼び径", "寸法"},
    {"単重", "重量"},
    {"質量", "重量"},
    {"定格", "仕様"},
    {"RATING", "仕様"},
    {"規格・寸法", "仕様"},
    {"工程", ""},
    {"ITEMNO", "品番"},
    {"PARTNAME", "名称"},
    // The long headings of parts lists drawn to the American and ISO
    // standards.
    {"PARTORIDENTIFYINGNO.", "品番"},
    {"PARTORIDENTIFYINGNO", "品番"},
    {"PARTORIDENTIFYINGNUMBER", "品番"},
    {"NOMENCLATUREORDESCRIPTION", "名称"},
    {"MATERIALSPECIFICATION", "材質"},
    {"QTYREQD", "数量"},
    {"QTYREQD.", "数量"},
    {"CAGECODE", ""},
    {"UM", ""},
    {"U/M", ""},
    // Headings written as their readings (in half-width katakana, folded).
    {"ヒンバン", "品番"},
    {"ブバン", "品番"},
    {"ヒンメイ", "名称"},
    {"ザイシツ", "材質"},
    {"スウリョウ", "数量"},
    {"ビコウ", "備考"},
    {"P/N", "品番"},
    {"台数", "数量"},
    {"必要数", "数量"},
    {"所要数", "数量"},
    {"MAT'L", "材質"},
    {"品目", "名称"},
    {"購入先", "メーカ"},
    {"手配先", "メーカ"},
}};

// Headings that name the item-number column of a list without a 品番 one
// (a device symbol or reference designator in electrical lists).
constexpr std::array<std::string_view, 4> ITEM_SYMBOLS = {"記号", "SYMBOL", "REFDES", "REFDES."};

// Headings the dictionary puts in a broader category than a parts list
// means by them: taken so while the dictionary holds its built-in meaning.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> NARROWER_MEANINGS = {{
    {"SIZE", "寸法"},
}};

// What joins the two spellings of one heading: a line break (read as a
// space), a slash or a middle dot (品名/PART NAME, 記号 REF.).
constexpr std::string_view SPELLING_SEPARATORS[] = {" ", "/", "／", "・"};

// "word(unit)", "word (unit)", "word[unit]" and full-width brackets give
// "word"; the key is already free of spaces.
std::optional<std::string> without_unit(const std::string& key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> BRACKETS = {{
      {"(", ")"},
      {"（", "）"},
      {"[", "]"},
  }};
  for (const auto& [open, close] : BRACKETS) {
    if (key.size() <= close.size() || key.compare(key.size() - close.size(), close.size(), close))
      continue;
    const std::size_t at = key.rfind(open);
    if (at == std::string::npos || at == 0) continue;
    return key.substr(0, at);
  }
  return std::nullopt;
}

}  // namespace

HeadingWords::HeadingWords(const OrderedMap<std::string>& dictionary,
                           const LayoutStrategies& strategies)
    : dictionary_(dictionary), strategies_(strategies) {}

const Heading* HeadingWords::find(std::string_view text) {
  auto it = cache_.find(text);
  if (it == cache_.end()) it = cache_.emplace(std::string(text), lookup(text)).first;
  return it->second ? &*it->second : nullptr;
}

std::optional<Heading> HeadingWords::lookup(std::string_view text) const {
  if (auto found = lookup_line(text)) return found;
  if (strategies_.on(Strategy::lines)) return lookup_two_lines(text);
  return std::nullopt;
}

// A heading in two spellings or languages, on two lines of one MTEXT
// ("品番\PNO.", read with a space) or on one line (品名/PART NAME, 記号
// REF.): a heading when both parts are the same heading. Headings of
// different columns stay apart.
std::optional<Heading> HeadingWords::lookup_two_lines(std::string_view text) const {
  if (text.size() > MAX_TWO_LINE_HEADING) return std::nullopt;
  const auto item = [](const Heading& heading) {
    return heading.item_symbol ? std::string("品番") : heading.category;
  };
  for (const std::string_view separator : SPELLING_SEPARATORS) {
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + 1)) {
      const std::optional<Heading> first = lookup_line(text.substr(0, at));
      if (!first) continue;
      const std::optional<Heading> second = lookup_line(text.substr(at + separator.size()));
      if (second && item(*second) == item(*first)) return first;
    }
  }
  return std::nullopt;
}

std::optional<Heading> HeadingWords::lookup_line(std::string_view text) const {
  const std::string key = normalize_text(text);
  if (auto found = lookup_key(key)) return found;
  std::string folded = key;
  if (strategies_.on(Strategy::fold)) {
    folded = normalize_text(fold_compatibility(text));
    if (auto found = lookup_key(folded)) return found;
  }
  if (strategies_.on(Strategy::units)) {
    for (const std::string* form : {&key, static_cast<const std::string*>(&folded)}) {
      if (auto word = without_unit(*form)) {
        if (auto found = lookup_key(*word)) return found;
      }
    }
  }
  return std::nullopt;
}

std::optional<Heading> HeadingWords::lookup_key(const std::string& key) const {
  if (key.empty()) return std::nullopt;
  const std::string* category = dictionary_.find(key);
  if (strategies_.on(Strategy::extra)) {
    for (const auto& [word, narrower] : NARROWER_MEANINGS) {
      const std::string* builtin = HEADER_KEYWORDS.find(word);
      if (key == word && category && builtin && *category == *builtin)
        return Heading{std::string(narrower), true};
    }
  }
  if (category) return Heading{*category};
  if (!strategies_.on(Strategy::extra)) return std::nullopt;
  for (const auto& [word, meaning] : EXTRA_HEADINGS)
    if (key == word) return Heading{std::string(meaning), true};
  for (const std::string_view symbol : ITEM_SYMBOLS)
    if (key == symbol) return Heading{"", true, true};
  return std::nullopt;
}

}  // namespace ostrel
