#include "engine/layout/numbered_headers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "engine/layout/cell_text.h"
#include "engine/layout/layout_tuning.h"
#include "engine/layout/table_columns.h"

namespace ostrel {
namespace {

using namespace layout_tuning;

constexpr std::string_view PART_NUMBER = "品番";
// （１２３） in UTF-8, the longest item number drawn.
constexpr std::size_t MAX_ITEM_NUMBER_BYTES = 15;

struct Number {
  std::size_t item;
  double anchor, y, height;
};

// The view's numbers by value, each value's numbers ordered by anchor.
using NumbersByValue = std::unordered_map<long, std::vector<Number>>;

NumbersByValue numbers_of(const View& view) {
  NumbersByValue numbers;
  for (std::size_t i = 0; i < view.items.size(); ++i) {
    const TextItem& item = view.items[i];
    if (!may_number_a_row(item.text->text)) continue;
    if (const auto value = sequence_numbers(item.text->text))
      numbers[value->leading].push_back({i, anchor_of(item), item.y, item.height});
  }
  for (auto& [value, list] : numbers)
    std::sort(list.begin(), list.end(),
              [](const Number& a, const Number& b) { return a.anchor < b.anchor; });
  return numbers;
}

// The number `value` aligned with `previous`, of its height, one row along
// `direction` (+1 up, -1 down, 0 either way); the nearest such.
std::optional<Number> next_number(const NumbersByValue& numbers, long value, const Number& previous,
                                  int direction) {
  const auto found = numbers.find(value);
  if (found == numbers.end()) return std::nullopt;
  const std::vector<Number>& list = found->second;
  const double h = previous.height;
  auto it = std::partition_point(list.begin(), list.end(), [&](const Number& n) {
    return n.anchor < previous.anchor - NUMBER_ALIGN_FACTOR * h;
  });
  std::optional<Number> best;
  for (; it != list.end() && it->anchor <= previous.anchor + NUMBER_ALIGN_FACTOR * h; ++it) {
    if (std::abs(it->height - h) > NUMBER_SAME_HEIGHT_SHARE * h) continue;
    const double step = it->y - previous.y;
    const double along = direction == 0 ? std::abs(step) : step * direction;
    if (!(along >= NUMBER_STEP_MIN_FACTOR * h && along <= NUMBER_STEP_MAX_FACTOR * h)) continue;
    if (!best || std::abs(step) < std::abs(best->y - previous.y)) best = *it;
  }
  return best;
}

// A column numbered 1, 2, 3 … : its first number, the direction its numbers
// run in and the step from the first to the second.
struct NumberedColumn {
  Number first;
  int direction;
  double pitch;
  std::vector<std::size_t> rows;  // the items of its first numbers' lines
};

std::vector<NumberedColumn> numbered_columns(const NumbersByValue& numbers) {
  std::vector<NumberedColumn> columns;
  const auto ones = numbers.find(1);
  if (ones == numbers.end()) return columns;
  for (const Number& one : ones->second) {
    const std::optional<Number> second = next_number(numbers, 2, one, 0);
    if (!second) continue;
    NumberedColumn column{
        one, second->y > one.y ? 1 : -1, std::abs(second->y - one.y), {one.item, second->item}};
    Number previous = *second;
    for (long value = 3; column.rows.size() < NUMBERED_MIN_ROWS; ++value) {
      const std::optional<Number> next = next_number(numbers, value, previous, column.direction);
      if (!next) break;
      column.rows.push_back(next->item);
      previous = *next;
    }
    if (column.rows.size() >= NUMBERED_MIN_ROWS) columns.push_back(std::move(column));
  }
  return columns;
}

// The texts of the line through `item`, left to right.
std::vector<std::size_t> line_through(const View& view, std::size_t item) {
  const TextItem& at = view.items[item];
  const double reach = LINE_FACTOR * at.height;
  const auto first = std::partition_point(view.by_y.begin(), view.by_y.end(), [&](std::size_t i) {
    return view.items[i].y > at.y + reach;
  });
  std::vector<std::size_t> line;
  for (auto it = first; it != view.by_y.end() && view.items[*it].y >= at.y - reach; ++it)
    line.push_back(*it);
  std::sort(line.begin(), line.end(),
            [&](std::size_t a, std::size_t b) { return view.items[a].x < view.items[b].x; });
  return line;
}

// The span along X of the texts of the line through `item` that hang
// together with it: no gap between neighbours wider than NUMBERED_GAP_FACTOR h.
std::pair<double, double> row_span(const View& view, std::size_t item) {
  const std::vector<std::size_t> line = line_through(view, item);
  const auto self = std::find(line.begin(), line.end(), item);
  auto begin = self, end = self + 1;
  const double gap = NUMBERED_GAP_FACTOR * view.items[item].height;
  while (begin != line.begin() && view.items[*begin].left - view.items[*(begin - 1)].right < gap)
    --begin;
  while (end != line.end() && view.items[*end].left - view.items[*(end - 1)].right < gap) ++end;
  return {view.items[*begin].left, view.items[*(end - 1)].right};
}

// Calls `visit` with each text where the column's header may stand: before
// its first number, within reach.
template <typename Visit>
void for_each_before_first(const View& view, const NumberedColumn& column, Visit visit) {
  const double h = column.first.height;
  const double reach = NUMBERED_HEADER_REACH * column.pitch + h;
  const double near = NUMBER_STEP_MIN_FACTOR * h;
  const double y = column.first.y;
  const double lo = column.direction < 0 ? y + near : y - reach;
  const double hi = column.direction < 0 ? y + reach : y - near;
  const auto first = std::partition_point(view.by_y.begin(), view.by_y.end(),
                                          [&](std::size_t i) { return view.items[i].y > hi; });
  for (auto it = first; it != view.by_y.end() && view.items[*it].y >= lo; ++it) visit(*it);
}

// The text nearest to the first number on the side the numbers do not run
// to, within reach and overlapping the rows' span; nothing without one.
std::optional<std::size_t> nearest_before(const View& view, const NumberedColumn& column) {
  double left = view.items[column.first.item].left, right = view.items[column.first.item].right;
  for (const std::size_t row : column.rows) {
    const auto [row_left, row_right] = row_span(view, row);
    left = std::min(left, row_left);
    right = std::max(right, row_right);
  }
  const double slack = HEADING_OVER_NUMBERS_FACTOR * column.first.height;
  std::optional<std::size_t> nearest;
  double nearest_distance = std::numeric_limits<double>::infinity();
  for_each_before_first(view, column, [&](std::size_t i) {
    const TextItem& item = view.items[i];
    const double distance = (item.y - column.first.y) * -column.direction;
    if (distance > nearest_distance) return;
    if (item.right < left - slack || item.left > right + slack) return;
    nearest = i;
    nearest_distance = distance;
  });
  return nearest;
}

// The texts within reach before the first number, inside `window` along X,
// that are headings of a category other than the item number's.
std::size_t known_headings_before(const View& view, const NumberedColumn& column,
                                  std::pair<double, double> window, HeadingWords& words) {
  std::size_t known = 0;
  for_each_before_first(view, column, [&](std::size_t i) {
    const TextItem& item = view.items[i];
    if (item.x < window.first || item.x > window.second) return;
    const Heading* heading = words.find(item.text->text);
    if (heading && !heading->category.empty() && heading->category != PART_NUMBER &&
        !heading->item_symbol)
      ++known;
  });
  return known;
}

// The header over a numbered column: the known headings of the line before
// its first number, the text over the numbers as 品番.
std::optional<std::vector<HeaderMember>> header_over(const View& view, const NumberedColumn& column,
                                                     HeadingWords& words) {
  const std::optional<std::size_t> nearest = nearest_before(view, column);
  if (!nearest) return std::nullopt;
  const std::vector<std::size_t> line = line_through(view, *nearest);
  std::optional<std::size_t> over;
  for (const std::size_t i : line) {
    const TextItem& item = view.items[i];
    const double off = std::abs(item.x - column.first.anchor);
    const double slack = HEADING_OVER_NUMBERS_FACTOR * column.first.height;
    if ((!over || off < std::abs(view.items[*over].x - column.first.anchor)) &&
        column.first.anchor >= item.left - slack && column.first.anchor <= item.right + slack)
      over = i;
  }
  if (!over || words.find(view.items[*over].text->text)) return std::nullopt;
  std::vector<HeaderMember> members;
  for (const std::size_t i : line) {
    if (i == *over) {
      members.push_back({{i}, Heading{std::string(PART_NUMBER), false, false, true}});
    } else if (const Heading* heading = words.find(view.items[i].text->text)) {
      members.push_back({{i}, *heading});
    }
  }
  return members;
}

}  // namespace

bool may_number_a_row(std::string_view text) {
  // Most texts fail on their length or first bytes without being folded: an
  // item number takes a few characters and starts with a digit, a bracket,
  // or a full-width digit or bracket (１, （１）) or an enclosed number (①, ⑴).
  if (text.empty() || text.size() > MAX_ITEM_NUMBER_BYTES) return false;
  const char first = text.front();
  const bool narrow = (first >= '0' && first <= '9') || first == '(' || first == ' ';
  const bool wide =
      text.starts_with("\xEF\xBC") || text.starts_with("\xE2\x91") || text.starts_with("\xE2\x92");
  return (narrow || wide) && looks_like_item_number(text);
}

std::vector<std::vector<HeaderMember>> numbered_headers(const View& view, HeadingWords& words) {
  std::vector<std::vector<HeaderMember>> headers;
  for (const NumberedColumn& column : numbered_columns(numbers_of(view)))
    if (auto header = header_over(view, column, words)) headers.push_back(std::move(*header));
  return headers;
}

XWindows numbered_column_windows(const View& view, HeadingWords& words) {
  XWindows windows;
  for (const NumberedColumn& column : numbered_columns(numbers_of(view))) {
    const double reach = NUMBERED_WINDOW_FACTOR * column.first.height;
    const std::pair<double, double> window(column.first.anchor - reach,
                                           column.first.anchor + reach);
    if (known_headings_before(view, column, window, words) >= NUMBERED_MIN_KNOWN_HEADINGS)
      windows.push_back(window);
  }
  return windows;
}

}  // namespace ostrel
