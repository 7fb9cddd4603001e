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
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> EXTRA_HEADINGS = {{
    {"部番", "品番"},
    {"照合番号", "品番"},
    {"部品名", "名称"},
    {"部品コード", "型式"},
    {"MFRP/N", "型式"},
    {"熱処理", "表面処理"},
    {"板厚", "寸法"},
    {"呼び径", "寸法"},
    {"単重", "重量"},
    {"質量", "重量"},
    {"工程", ""},
    {"ITEMNO", "品番"},
    {"PARTNAME", "名称"},
}};

constexpr std::string_view ITEM_SYMBOL = "記号";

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

// An MTEXT heading of two lines ("品番\PNO.") reads as its lines joined by
// one space: a heading when both lines are the same heading, in two
// languages or spellings. Headings of different columns stay apart.
std::optional<Heading> HeadingWords::lookup_two_lines(std::string_view text) const {
  if (text.size() > MAX_TWO_LINE_HEADING) return std::nullopt;
  for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
    const std::optional<Heading> first = lookup_line(text.substr(0, at));
    if (!first) continue;
    const std::optional<Heading> second = lookup_line(text.substr(at + 1));
    if (second && second->category == first->category) return first;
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
  if (const std::string* category = dictionary_.find(key)) return Heading{*category};
  if (!strategies_.on(Strategy::extra)) return std::nullopt;
  for (const auto& [word, category] : EXTRA_HEADINGS)
    if (key == word) return Heading{std::string(category), true};
  if (key == ITEM_SYMBOL) return Heading{"", true, true};
  return std::nullopt;
}

}  // namespace ostrel
