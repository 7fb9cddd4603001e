// The escapes a DXF text holds for characters its code page cannot write:
// \U+XXXX names a Unicode code point (one above U+FFFF as two escapes, a
// surrogate pair), \M+nXXXX a double-byte character of an East Asian code
// page (n = 1: code page 932).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// Appends the character of the escape starting at text[pos] and gives the
// number of bytes it takes; 0 (nothing appended) when no escape stands
// there. A lone surrogate gives U+FFFD; an escape of a control character
// (U+0000 to U+001F, U+007F) gives nothing, so that a cell stays text.
// \M+ escapes of other code pages are left as drawn.
std::size_t append_escape(std::string_view text, std::size_t pos, std::string& out);

// Whether the text may hold an escape (it holds a backslash).
inline bool may_hold_escape(std::string_view text) {
  return text.find('\\') != std::string_view::npos;
}

// The text with every escape replaced by its character.
std::string decode_escapes(std::string_view text);

// A character a cell may hold: not a control character.
inline bool is_text_character(char32_t code_point) {
  return code_point >= 0x20 && code_point != 0x7F;
}

}  // namespace ostrel
