// Serves cells with DXF control codes (decode) and the row evidence every
// candidate is compared by.
#include "engine/layout/cell_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/text_escapes.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }

// Trims and upper-cases. One non-ASCII byte is enough to send the whole text through
// fold_compatibility as well; pure ASCII skips that step, having no compatibility forms to fold.
std::string folded(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return to_upper(fold_compatibility(trim(text)));
  return to_upper(trim(text));
}

// The number inside the brackets item numbers are often drawn in: "(3)" and
// "3)" (also ⑶ and （３）, which fold to them) give "3".
std::string without_brackets(std::string s) {
  // The closing bracket is required: "(3" stays as it is and then fails looks_like_part_number.
  // With at least two characters, front() is still valid after pop_back.
  if (s.size() >= 2 && s.back() == ')') {
    s.pop_back();
    if (s.front() == '(') s.erase(0, 1);
  }
  return s;
}

// The folded text of an item or part number, its brackets removed.
std::string number_text(std::string_view text) { return without_brackets(folded(text)); }

}  // namespace

std::string decode_control_codes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "%%") == 0 && i + 2 < text.size()) {
      const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
      if (code == 'c') {
        out += "Ø";
      } else if (code == 'd') {
        out += "°";
      } else if (code == 'p') {
        out += "±";
      } else if (code == '%') {
        out += '%';
      } else if (code == 'u' || code == 'o' || code == 'k') {
      } else if (is_ascii_digit(text[i + 2]) && i + 4 < text.size() &&
                 is_ascii_digit(text[i + 3]) && is_ascii_digit(text[i + 4])) {
        // Three digits give a character by its decimal number: "%%065" is 65, "A". A number that
        // is no text character adds nothing, yet its five characters are skipped all the same.
        const int value =
            (text[i + 2] - '0') * 100 + (text[i + 3] - '0') * 10 + (text[i + 4] - '0');
        if (is_text_character(static_cast<char32_t>(value)))
          append_utf8(out, static_cast<char32_t>(value));
        i += 5;
        continue;
      } else {
        // For an unknown code, or fewer than three digits, one percent sign is copied and the scan
        // resumes at the second, so "%%x" comes out unchanged.
        out += text[i++];
        continue;
      }
      i += 3;
      continue;
    }
    if (const std::size_t length = append_escape(text, i, out)) {
      i += length;
      continue;
    }
    out += text[i++];
  }
  return out;
}

// Consumes the pattern from left to right; the text matches only if nothing is left at the end.
// "P-101" takes P, the hyphen and 101; "ABCD1" stops at D, finds no digit there and fails.
bool looks_like_part_number(std::string_view text) {
  const std::string s = number_text(text);
  std::size_t i = 0;
  while (i < s.size() && i < 3 && is_ascii_upper(s[i])) ++i;
  if (i < s.size() && s[i] == '-') ++i;
  // The loop reads up to a fifth digit so that "12345" is refused as too long; the tail below does
  // the same with a fourth.
  std::size_t digits = 0;
  while (i < s.size() && is_ascii_digit(s[i]) && digits < 5) ++i, ++digits;
  if (digits < 1 || digits > 4) return false;
  // The separator counts only with a digit after it: "3-" leaves the hyphen unread and fails the
  // final test.
  if (i + 1 < s.size() && (s[i] == '-' || s[i] == '.' || s[i] == '/') && is_ascii_digit(s[i + 1])) {
    ++i;
    std::size_t tail = 0;
    while (i < s.size() && is_ascii_digit(s[i]) && tail < 4) ++i, ++tail;
    if (tail > 3) return false;
  }
  if (i < s.size() && is_ascii_upper(s[i])) ++i;
  return i == s.size();
}

std::optional<SequenceNumbers> sequence_numbers(std::string_view text) {
  const std::string s = number_text(text);
  std::optional<SequenceNumbers> numbers;
  for (std::size_t i = 0; i < s.size();) {
    if (!is_ascii_digit(s[i])) {
      ++i;
      continue;
    }
    long value = 0;
    // Digits after the ninth are passed over but not added, so value stays at most 999999999 and
    // fits a 32-bit long.
    for (std::size_t digits = 0; i < s.size() && is_ascii_digit(s[i]); ++i)
      if (++digits <= 9) value = value * 10 + (s[i] - '0');
    if (!numbers) numbers = SequenceNumbers{value, value};
    numbers->last = value;
  }
  return numbers;
}

// Absolute differences let lists numbered upward or downward both pass; a repeated number, such as
// 3 after 3, does not follow.
bool follows(const SequenceNumbers& previous, const SequenceNumbers& next) {
  if (std::abs(next.leading - previous.leading) == 1) return true;
  return next.leading == previous.leading && std::abs(next.last - previous.last) == 1;
}

namespace {

// Letters that open a JIS material designation followed by its digits.
constexpr std::array<std::string_view, 31> MATERIAL_PREFIXES = {
    "SS",  "SM",  "SN",  "STK", "STKR", "STKM", "SGP", "SWRH", "SWP", "SUP", "SUJ",
    "SUM", "SUS", "SUH", "SCM", "SNC",  "SNCM", "SCR", "SK",   "SKD", "SKH", "SKS",
    "SC",  "SCS", "SF",  "FC",  "FCD",  "CAC",  "A",   "C",    "AISI"};
// Designations without digits.
constexpr std::array<std::string_view, 16> MATERIAL_NAMES = {
    "SPCC", "SPHC", "SECC", "SGCC", "SPCD", "POM",  "PTFE", "PEEK",
    "NBR",  "EPDM", "ABS",  "PVC",  "PA6",  "PA66", "FKM",  "MCナイロン"};

std::size_t digits_at(const std::string& s, std::size_t i) {
  std::size_t n = 0;
  while (i + n < s.size() && is_ascii_digit(s[i + n])) ++n;
  return n;
}

}  // namespace

bool looks_like_material(std::string_view text) {
  std::string s;
  for (const char c : folded(text))
    if (c != ' ') s += c;
  for (const std::string_view name : MATERIAL_NAMES)
    if (s == name) return true;
  // S45C and the like: S, two digits, C.
  if (s.size() >= 4 && s[0] == 'S' && digits_at(s, 1) == 2 && s.substr(3).starts_with('C'))
    return s.size() <= 5;
  // 6061-T6: an aluminium alloy with its temper.
  if (digits_at(s, 0) == 4 && s.size() > 5 && s[4] == '-' && s[5] == 'T') return true;
  // A prefix that fits but lacks its digits doesn't end the search: "STKM13A" fails at STK, where
  // M follows, and passes at STKM with the digits 13 and the rest "A".
  for (const std::string_view prefix : MATERIAL_PREFIXES) {
    if (!s.starts_with(prefix)) continue;
    const std::size_t digits = digits_at(s, prefix.size());
    if (digits < 2 || digits > 4) continue;
    // A and C alone need four digits (A5052, C3604); a designation may end
    // in a letter or a temper (SUS304L, A2017-T4).
    if ((prefix == "A" || prefix == "C") && digits != 4) continue;
    // Longer endings without a hyphen don't pass, so "SS400X2" is no material.
    const std::string_view rest = std::string_view(s).substr(prefix.size() + digits);
    if (rest.size() <= 1 || rest.starts_with('-')) return true;
  }
  return false;
}

bool looks_like_quantity(std::string_view text) {
  constexpr std::array<std::string_view, 7> WORDS = {"式", "1式", "一式",  "適量",
                                                     "AR", "A/R", "ASREQD"};
  // Without spaces and apostrophes, "AS REQ'D" becomes "ASREQD", the spelling in WORDS.
  std::string s;
  for (const char c : folded(text))
    if (c != ' ' && c != '\'') s += c;
  if (std::find(WORDS.begin(), WORDS.end(), s) != WORDS.end()) return true;
  // A leading zero rules a number out, so neither "0" nor "05" is a quantity.
  return !s.empty() && s.size() <= 4 && s.front() != '0' &&
         std::all_of(s.begin(), s.end(), is_ascii_digit);
}

bool looks_like_item_number(std::string_view text) {
  const std::string s = number_text(text);
  // Counts the whole run of digits, so "1234" gives 4 and is refused. Unlike
  // looks_like_part_number, this takes no letters before the digits and no second number: "A-3"
  // and "3-1" fail.
  std::size_t i = 0;
  while (i < s.size() && is_ascii_digit(s[i])) ++i;
  if (i == 0 || i > 3) return false;
  if (i < s.size() && is_ascii_upper(s[i])) ++i;
  return i == s.size();
}

}  // namespace ostrel
