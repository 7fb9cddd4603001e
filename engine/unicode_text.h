// The one place that answers Unicode questions: UTF-8 code point walking,
// white space, case mapping, digit kinds and the code page 932 decoding.
// Texts are UTF-8 std::string / std::string_view throughout the engine.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// Decodes the code point starting at text[pos] and advances pos past it.
// A malformed sequence yields U+FFFD and advances by one byte.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point; U+FFFD for a surrogate or a value
// beyond U+10FFFF, which have none.
void append_utf8(std::string& out, char32_t code_point);

// True when the whole byte sequence is well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// Decodes bytes as Windows code page 932; undecodable bytes become U+FFFD.
std::string decode_cp932(std::string_view bytes);

// Whether bytes that are not UTF-8 read as Japanese text in code page 932:
// every byte decodes, and at least two characters and nine in ten of those
// beyond ASCII are double-byte characters other than user-defined ones (a
// single-byte page's accented capitals and signs read as half-width katakana,
// its other letters rarely pair up with what follows them).
bool reads_as_cp932_japanese(std::string_view bytes);

// Decodes bytes in a Windows code page named as DXF names it ("ANSI_1252"
// is windows-1252); nothing when there is no such code page.
std::optional<std::string> decode_code_page(std::string_view bytes, std::string_view dxf_name);

// Unicode White_Space (U+3000 included; U+001C..U+001F are not white space).
bool is_white_space(char32_t code_point);

// Removes Unicode white space at both ends.
std::string_view trim(std::string_view text);

// Full Unicode upper-casing (ß -> SS, ａ -> Ａ).
std::string to_upper(std::string_view text);

// The compatibility composition (NFKC): ＮＯ． -> NO., ｶﾀｶﾅ -> カタカナ, ㎏ -> kg.
std::string fold_compatibility(std::string_view text);

// A decimal digit of any script (the \d of the row patterns): 0-9, ０-９, ...
bool is_decimal_digit(char32_t code_point);

// The value 0 to 9 of a decimal digit (is_decimal_digit: ７ gives 7, ٣ gives
// 3); -1 for every other character, ² and ① included.
int decimal_digit_value(char32_t code_point);

// A character with a digit value: every decimal digit, and ², ① and the like.
bool is_digit_char(char32_t code_point);

// Non-empty and every character has a digit value.
bool is_all_digits(std::string_view text);

// Number of code points, for padding fields counted in characters.
std::size_t count_code_points(std::string_view text);

}  // namespace ostrel
