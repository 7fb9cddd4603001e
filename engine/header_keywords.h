// The header keyword dictionary: which texts of a drawing are column headings
// of a parts list, and to which category (internal column name) each belongs.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/ordered_map.h"

namespace ostrel {

// The 14 built-in categories in their fixed order. They are the engine's
// internal column names and the choices the keyword editor offers.
inline constexpr std::array<std::string_view, 14> KEYWORD_CATEGORIES = {
    "品番", "名称", "材質", "数量", "備考", "表面処理", "メーカ",
    "型式", "仕様", "図番", "重量", "単価", "区分",     "寸法"};

// The 232 built-in entries, from normalised keyword to category, in built-in
// order. Detection reads a KeywordDictionary (keyword_dictionary.h); this is
// the one it starts from. Code that runs during static initialisation must
// use get_default_header_keywords().
extern const OrderedMap<std::string>& HEADER_KEYWORDS;

// A fresh copy of the built-in entries; the caller may change it freely.
OrderedMap<std::string> get_default_header_keywords();

// The form in which texts are compared with the dictionary's keys: every
// U+3000 and ASCII space removed, Unicode white space trimmed at both ends,
// full Unicode upper case (ß -> SS, ａ -> Ａ; full-width stays full-width).
std::string normalize_text(std::string_view text);

}  // namespace ostrel
