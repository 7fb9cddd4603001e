/*
 * Wraps keyword maps in shared, read-only snapshots; the built-in one is made on first use and
 * returned by every later call.
 */
#include "engine/keyword_dictionary.h"

#include "engine/header_keywords.h"

namespace ostrel {

const KeywordSnapshot& builtin_keyword_dictionary() {
  static const KeywordSnapshot builtin = make_keyword_dictionary(get_default_header_keywords());
  return builtin;
}

KeywordSnapshot make_keyword_dictionary(OrderedMap<std::string> keywords) {
  return std::make_shared<const KeywordDictionary>(std::move(keywords));
}

}  // namespace ostrel
