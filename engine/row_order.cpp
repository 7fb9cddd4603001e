/*
 * Reads numbers out of part numbers and file names, so that rows can be ordered by value and a
 * drawing can be named. detect_sort_order and sort_rows share one route: row_number takes the "品番"
 * cell, leading_number reduces its start to a digit string, and less_by_value compares two such
 * strings. extract_drawing_number cuts a path down to its bare name before searching it. No state
 * is kept between calls, and the input rows stay untouched.
 */
#include "engine/row_order.h"

#include <algorithm>
#include <cstddef>

#include "engine/unicode_text.h"

namespace ostrel {
namespace {

// A leading number of any length, held as its ASCII decimal digits without
// leading zeros ("0" for zero), so that comparing never overflows.
using LeadingNumber = std::string;

// The key of rows without a leading number.
const char* const UNNUMBERED_KEY = "999999";

// Reads code points up to the first that is not a decimal digit, so "007B" gives "7" and "A12"
// gives nothing. next_code_point moves pos on, which is why the loop has no step of its own.
std::optional<LeadingNumber> leading_number(std::string_view part_no) {
  LeadingNumber digits;
  bool found = false;
  for (std::size_t pos = 0; pos < part_no.size();) {
    const int value = decimal_digit_value(next_code_point(part_no, pos));
    if (value < 0) break;
    found = true;
    if (value != 0 || !digits.empty()) digits.push_back(static_cast<char>('0' + value));
  }
  if (!found) return std::nullopt;
  // Digits were read but none kept, so they were all zeros, as in "000"; the number is zero, not
  // an empty key.
  if (digits.empty()) digits.push_back('0');
  return digits;
}

// Without leading zeros a longer string is a larger number, so 9 comes before 12 by length alone;
// equal lengths compare digit by digit. Keys with leading zeros would break this.
bool less_by_value(const LeadingNumber& a, const LeadingNumber& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::optional<LeadingNumber> row_number(const BomRow& row) {
  return leading_number(cell_text(row, "品番"));
}

// The file name: the path's last component, without a drive prefix.
std::string_view file_name(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string_view::npos) return path.substr(separator + 1);
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return drive ? path.substr(2) : path;
}

// The name without the part from its last dot on, unless only dots precede that
// dot (.dxf has no extension).
std::string_view without_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return name;
  const bool has_stem = name.substr(0, dot).find_first_not_of('.') != std::string_view::npos;
  return has_stem ? name.substr(0, dot) : name;
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of a match of TS-\d+[A-Z]? (any letter case) starting at name[at], or 0.
std::size_t drawing_number_match(std::string_view name, std::size_t at) {
  if (at + 3 > name.size() || (name[at] != 'T' && name[at] != 't') ||
      (name[at + 1] != 'S' && name[at + 1] != 's') || name[at + 2] != '-')
    return 0;
  std::size_t end = at + 3;
  // end follows pos only after a digit has been accepted, so it stays just behind the last digit
  // although pos has already passed the character that stopped the loop.
  for (std::size_t pos = end; pos < name.size() && is_decimal_digit(next_code_point(name, pos));)
    end = pos;
  if (end == at + 3) return 0;
  if (end < name.size() && is_ascii_letter(name[end])) ++end;
  return end - at;
}

}  // namespace

bool detect_sort_order(std::span<const BomRow> rows) {
  std::optional<LeadingNumber> first;
  std::optional<LeadingNumber> last;
  for (const BomRow& row : rows) {
    auto number = row_number(row);
    if (!number) continue;
    if (!first)
      first = std::move(number);
    else
      last = std::move(number);
  }
  return !last || !less_by_value(*last, *first);
}

std::vector<BomRow> sort_rows(std::span<const BomRow> rows, bool ascending) {
  std::vector<LeadingNumber> keys;
  keys.reserve(rows.size());
  for (const BomRow& row : rows) keys.push_back(row_number(row).value_or(UNNUMBERED_KEY));

  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Descending order swaps the operands. Reversing an ascending result instead would turn rows
  // with equal keys upside down.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return ascending ? less_by_value(keys[a], keys[b]) : less_by_value(keys[b], keys[a]);
  });

  std::vector<BomRow> sorted;
  sorted.reserve(rows.size());
  for (const std::size_t i : order) sorted.push_back(rows[i]);
  return sorted;
}

std::string extract_drawing_number(std::string_view filepath) {
  const std::string_view name = without_extension(file_name(filepath));
  for (std::size_t at = 0; at < name.size(); ++at)
    if (const std::size_t length = drawing_number_match(name, at))
      return std::string(name.substr(at, length));
  return std::string(name);
}

std::string abbreviate_part_no(std::string_view part_no,
                               std::optional<std::string_view> prev_part_no) {
  if (!prev_part_no) return std::string(part_no);
  const std::size_t hyphen = part_no.rfind('-');
  const std::size_t prev_hyphen = prev_part_no->rfind('-');
  if (hyphen == std::string_view::npos || prev_hyphen == std::string_view::npos ||
      part_no.substr(0, hyphen) != prev_part_no->substr(0, prev_hyphen))
    return std::string(part_no);
  // The hyphen stays in the result: "AB-1-12" after "AB-1-11" gives "-12".
  return std::string(part_no.substr(hyphen));
}

}  // namespace ostrel
