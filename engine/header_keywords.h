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

// The one dictionary of the process, from normalised keyword to category, in
// insertion order. Its contents are replaced in place (update_header_keywords),
// never the instance, so a reference kept anywhere sees the current contents.
// Code that runs during static initialisation must use header_keywords().
OrderedMap<std::string>& header_keywords();
extern OrderedMap<std::string>& HEADER_KEYWORDS;

// Makes the dictionary's contents equal to new_keywords, in its order. Keys
// and values are stored as given: callers normalise keys themselves.
void update_header_keywords(const OrderedMap<std::string>& new_keywords);

// A fresh copy of the 232 built-in entries in built-in order, whatever the
// dictionary holds now; the caller may change it freely.
OrderedMap<std::string> get_default_header_keywords();

// The form in which texts are compared with the dictionary's keys: every
// U+3000 and ASCII space removed, Unicode white space trimmed at both ends,
// full Unicode upper case (ß -> SS, ａ -> Ａ; full-width stays full-width).
std::string normalize_text(std::string_view text);

}  // namespace ostrel
