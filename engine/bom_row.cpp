#include "engine/bom_row.h"

#include <optional>

#include "engine/unicode_text.h"

namespace ostrel {
namespace {

constexpr std::string_view QUANTITY = "数量";
constexpr std::string_view REMARK = "備考";

struct CountAndWords {
  std::string_view count;
  std::string_view words;
};

// Matches ^(\d+)\s+(.+)$ against a trimmed text: decimal digits, white space,
// then at least one character up to the end, none of them a line feed (the
// pattern's "." does not match one).
std::optional<CountAndWords> split_count_and_words(std::string_view text) {
  std::size_t pos = 0;
  std::size_t digits_end = 0;
  while (pos < text.size() && is_decimal_digit(next_code_point(text, pos))) digits_end = pos;
  if (digits_end == 0) return std::nullopt;
  std::size_t words_begin = digits_end;
  for (pos = digits_end; pos < text.size() && is_white_space(next_code_point(text, pos));)
    words_begin = pos;
  if (words_begin == digits_end || words_begin == text.size()) return std::nullopt;
  const std::string_view words = text.substr(words_begin);
  if (words.find('\n') != std::string_view::npos) return std::nullopt;
  return CountAndWords{text.substr(0, digits_end), words};
}

std::string trimmed_cell(const OrderedMap<std::string>& cells, std::string_view category) {
  const std::string* text = cells.find(category);
  return text ? std::string(trim(*text)) : std::string();
}

}  // namespace

void append_cell(OrderedMap<std::string>& cells, std::string_view category, std::string_view text) {
  if (std::string* cell = cells.find(category)) {
    *cell += ' ';
    *cell += text;
  } else {
    cells.set(category, std::string(text));
  }
}

std::string_view cell_text(const BomRow& row, std::string_view category) {
  const std::string* text = row.cells.find(category);
  return text ? std::string_view(*text) : std::string_view();
}

void _validate_qty_remark(OrderedMap<std::string>& cells) {
  if (std::string* quantity = cells.find(QUANTITY)) {
    const std::string text(trim(*quantity));
    if (!text.empty() && !is_all_digits(text)) {
      if (const auto split = split_count_and_words(text)) {
        *quantity = std::string(split->count);
        // No trimming needed: the text ends trimmed and the white space before the words is
        // taken whole.
        append_cell(cells, REMARK, split->words);
      }
    }
  }

  if (!cells.contains(REMARK)) return;
  const std::string quantity = trimmed_cell(cells, QUANTITY);
  const std::string remark = trimmed_cell(cells, REMARK);
  if (!is_all_digits(remark)) return;
  if (quantity.empty()) {
    cells.set(QUANTITY, remark);
    cells.erase(REMARK);
  } else if (!is_all_digits(quantity)) {
    cells.set(QUANTITY, remark);
    cells.set(REMARK, quantity);
  }
}

}  // namespace ostrel
