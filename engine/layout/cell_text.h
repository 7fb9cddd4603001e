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
// to three digits, an optional letter ("12", "A-3", "P-101", "3-1", "12A"),
// also in brackets ("(3)", "3)"); circled numbers fold to digits.
bool looks_like_part_number(std::string_view text);

// The first and the last run of digits of a part number ("A-12-3": 12 and
// 3), for telling whether rows follow in sequence; none without digits.
struct SequenceNumbers {
  long leading, last;
};
std::optional<SequenceNumbers> sequence_numbers(std::string_view text);
// Whether `next` follows `previous` in a list: its leading number one up or
// down, or the same leading number and its last one up or down (1-1, 1-2).
bool follows(const SequenceNumbers& previous, const SequenceNumbers& next);

// A material designation: a JIS steel, cast iron, aluminium or copper alloy
// (SS400, S45C, SUS304, SPCC, FC200, A5052, C3604), an American one (AISI
// 4140, 6061-T6) or a common plastic or rubber (POM, PTFE, NBR).
bool looks_like_material(std::string_view text);

// A quantity as lists write it: a whole number of one to four digits, or a
// word for "as required" or "one set" (1式, 適量, AR).
bool looks_like_quantity(std::string_view text);

// A short item number: one to three digits, an optional letter.
bool looks_like_item_number(std::string_view text);

}  // namespace ostrel
