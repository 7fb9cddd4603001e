// The header keyword dictionary as a value. A dictionary never changes once
// made: the user's edits make a new one that replaces the old one whole, so a
// detection that runs on another thread keeps reading the one it was handed.
// Holders share one instance by pointer (KeywordSnapshot).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ordered_map.h"

namespace ostrel {

class KeywordDictionary {
 public:
  // Keys are stored as given: callers normalise them (normalize_text).
  explicit KeywordDictionary(OrderedMap<std::string> keywords) : keywords_(std::move(keywords)) {}

  // Normalised keyword -> category, in the user's order.
  const OrderedMap<std::string>& keywords() const { return keywords_; }

  // The category of a normalised text, or nullptr when it is no keyword.
  const std::string* category_of(std::string_view keyword) const { return keywords_.find(keyword); }

 private:
  OrderedMap<std::string> keywords_;
};

using KeywordSnapshot = std::shared_ptr<const KeywordDictionary>;

// The built-in dictionary (HEADER_KEYWORDS), one snapshot for the process.
const KeywordSnapshot& builtin_keyword_dictionary();

// A snapshot of the given entries.
KeywordSnapshot make_keyword_dictionary(OrderedMap<std::string> keywords);

}  // namespace ostrel
