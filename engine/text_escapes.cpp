/*
 * Turns the backslash escapes of a DXF text into UTF-8. decode_escapes walks the text and offers
 * each backslash to append_escape, which tries the \U+ form first and the \M+ form second. The
 * helpers append to the caller's string and return the number of input bytes consumed. A result of
 * 0 means nothing was appended, so the backslash is copied as an ordinary byte.
 */
#include "engine/text_escapes.h"

#include <optional>

#include "engine/unicode_text.h"

namespace ostrel {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr std::size_t ESCAPE_LENGTH = 7;     // \U+XXXX
constexpr std::size_t MULTIBYTE_LENGTH = 8;  // \M+nXXXX
constexpr char JAPANESE_CODE_PAGE = '1';     // n of code page 932

std::optional<unsigned> hex_value(std::string_view digits) {
  unsigned value = 0;
  for (const char c : digits) {
    const int digit = (c >= '0' && c <= '9')   ? c - '0'
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                               : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

// The code unit of a \U+XXXX escape at text[pos].
std::optional<char32_t> unicode_unit(std::string_view text, std::size_t pos) {
  if (text.compare(pos, 3, "\\U+") != 0) return std::nullopt;
  if (text.size() - pos < ESCAPE_LENGTH) return std::nullopt;
  const auto value = hex_value(text.substr(pos + 3, 4));
  if (!value) return std::nullopt;
  return static_cast<char32_t>(*value);
}

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_character(std::string& out, char32_t code_point) {
  if (is_text_character(code_point)) append_utf8(out, code_point);
}

std::size_t append_unicode_escape(std::string_view text, std::size_t pos, std::string& out) {
  const std::optional<char32_t> unit = unicode_unit(text, pos);
  if (!unit) return 0;
  if (is_high_surrogate(*unit)) {
    // The first escape took a full ESCAPE_LENGTH, so this position is at most text.size(), where
    // compare still works and simply finds no match.
    const std::optional<char32_t> low = unicode_unit(text, pos + ESCAPE_LENGTH);
    if (low && is_low_surrogate(*low)) {
      // \U+D83D\U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      append_utf8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
      return 2 * ESCAPE_LENGTH;
    }
  }
  append_character(out, is_high_surrogate(*unit) || is_low_surrogate(*unit) ? REPLACEMENT : *unit);
  // A high surrogate without its partner consumes only its own seven bytes, so an escape right
  // after it is still decoded by the next call.
  return ESCAPE_LENGTH;
}

std::size_t append_multibyte_escape(std::string_view text, std::size_t pos, std::string& out) {
  if (text.compare(pos, 3, "\\M+") != 0 || text.size() - pos < MULTIBYTE_LENGTH) return 0;
  if (text[pos + 3] != JAPANESE_CODE_PAGE) return 0;
  const auto value = hex_value(text.substr(pos + 4, 4));
  if (!value) return 0;
  // 0x82A0 splits into the bytes 0x82 and 0xA0. A value below 0x100 has a zero upper byte, and
  // then only the low byte is decoded.
  const char bytes[2] = {static_cast<char>(*value >> 8), static_cast<char>(*value & 0xFF)};
  out += decode_cp932(std::string_view(bytes, *value >> 8 ? 2 : 1));
  return MULTIBYTE_LENGTH;
}

}  // namespace

std::size_t append_escape(std::string_view text, std::size_t pos, std::string& out) {
  if (const std::size_t length = append_unicode_escape(text, pos, out)) return length;
  return append_multibyte_escape(text, pos, out);
}

std::string decode_escapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      if (const std::size_t length = append_escape(text, i, out)) {
        i += length;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

}  // namespace ostrel
