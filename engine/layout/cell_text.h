// What a person reads in a cell, and what a part number looks like.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// The text with its DXF control codes shown as drawn: %%c Ø, %%d °, %%p ±,
// %%% %, %%nnn that character, %%u/%%o/%%k removed, \U+XXXX that character.
std::string decode_control_codes(std::string_view text);

// A part or item number: after width folding and upper-casing, up to three
// letters, an optional hyphen, one to four digits, an optional [-./] and one
// to three digits, an optional letter ("12", "A-3", "P-101", "3-1", "12A").
bool looks_like_part_number(std::string_view text);

// The leading number of a part number, for telling whether rows follow in sequence.
std::optional<long> leading_number(std::string_view text);

// A short item number: one to three digits, an optional letter.
bool looks_like_item_number(std::string_view text);

}  // namespace ostrel
