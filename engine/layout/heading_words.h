// Which texts are column headings for the layout-aware reading: the user's
// dictionary, and on top of it (each a strategy) common headings the
// dictionary lacks, width variants, headings with units and headings of two
// lines in one text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/layout/layout_strategies.h"
#include "engine/ordered_map.h"

namespace ostrel {

// The category of a heading. An empty category is a known column of no
// category: it takes part in the table and its cells are dropped.
struct Heading {
  std::string category;
  bool extra = false;        // found only among the common headings
  bool item_symbol = false;  // 記号: the item-number column when there is no 品番
  bool by_numbers = false;   // 品番 by the numbers in sequence under it, not by its words
};

class HeadingWords {
 public:
  HeadingWords(const OrderedMap<std::string>& dictionary, const LayoutStrategies& strategies);
  // The heading a text is; nothing for a text that is none. Each distinct
  // text is looked up once.
  const Heading* find(std::string_view text);
  // The normalised form a heading is looked up by.
  std::optional<Heading> lookup(std::string_view text) const;

 private:
  std::optional<Heading> lookup_line(std::string_view text) const;
  std::optional<Heading> lookup_two_lines(std::string_view text) const;
  std::optional<Heading> lookup_key(const std::string& key) const;

  const OrderedMap<std::string>& dictionary_;
  const LayoutStrategies& strategies_;
  std::unordered_map<std::string, std::optional<Heading>, StringHash, std::equal_to<>> cache_;
};

}  // namespace ostrel
