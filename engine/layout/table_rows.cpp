// Serves long lists and lists with blank ruled rows (every row rule down to
// the far end makes a band, empty bands are no rows), multi-line cells (the
// lines of one band, or the unnumbered lines next to a numbered one, are one
// row) and lists without row rules (text lines).
#include "engine/layout/table_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/layout/cell_text.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

constexpr std::string_view PART_NUMBER = "品番";
constexpr std::string_view DRAWING_NUMBER = "図番";
constexpr std::string_view ITEM_SYMBOL = "記号";

// Without a far end, the rows end at a gap wider than this times h.
constexpr double GAP_FACTOR = 6.5;
// Texts of one line lie within this share of their height.
constexpr double LINE_FACTOR = 0.5;
// A row rule covers at least this share of the header's width.
constexpr double ROW_RULE_COVER = 0.5;
// The header's own lower rule lies within this times h below the header band.
constexpr double HEADER_RULE_REACH = 1.5;
// Row rules closer than this times h are one.
constexpr double RULE_MERGE_FACTOR = 0.3;
// A text taller than this many times the table's usual data text is no cell
// (a dimension or a note crossing the table), unless it is an item number.
constexpr double TALL_TEXT_FACTOR = 1.3;

struct TextLine {
  std::vector<std::size_t> items;
  double y;
};

using Row = std::vector<std::size_t>;

std::vector<TextLine> data_lines(const LayoutTable& table, const TableExtent& extent,
                                 const std::vector<std::size_t>& header_items,
                                 std::optional<double> far_end) {
  const View& view = *table.view;
  const double h = table.h;
  const auto first = std::partition_point(view.by_y.begin(), view.by_y.end(), [&](std::size_t i) {
    return view.items[i].y >= table.band_lo;
  });
  std::vector<TextLine> lines;
  double first_y = 0, first_height = 0, previous_y = table.band_lo;
  for (auto it = first; it != view.by_y.end(); ++it) {
    const TextItem& item = view.items[*it];
    if (far_end && item.y <= *far_end) break;
    if (item.x < extent.window_left - 0.5 * h || item.x > extent.window_right + 0.5 * h) continue;
    if (std::binary_search(header_items.begin(), header_items.end(), *it)) continue;
    // Negated: a NaN distance starts a new line too.
    if (lines.empty() || !(first_y - item.y < LINE_FACTOR * std::max(first_height, item.height))) {
      if (!far_end && previous_y - item.y > GAP_FACTOR * h) break;
      lines.push_back({{}, 0});
      first_y = item.y;
      first_height = item.height;
    }
    lines.back().items.push_back(*it);
    previous_y = item.y;
  }
  for (TextLine& line : lines) {
    double sum = 0;
    for (const std::size_t i : line.items) sum += view.items[i].y;
    line.y = sum / static_cast<double>(line.items.size());
  }
  return lines;
}

// A line holding an item-number heading and another category's.
bool is_header_line(const View& view, const TextLine& line, HeadingWords& words) {
  bool item = false, other = false;
  for (const std::size_t i : line.items) {
    const Heading* heading = words.find(view.items[i].text->text);
    if (!heading) continue;
    const bool is_item = heading->item_symbol || heading->category == PART_NUMBER;
    item = item || is_item;
    other = other || (!is_item && !heading->category.empty());
  }
  return item && other;
}

// Y of the row rules from the header down to `bottom`, highest first.
std::vector<double> row_rules(const LayoutTable& table, const TableExtent& extent, double bottom) {
  const double h = table.h;
  const double left = extent.left.value_or(table.first_left);
  const double right = extent.right.value_or(table.last_right);
  const double needed = ROW_RULE_COVER * (table.last_right - table.first_left);
  auto runs = rule_runs(*table.view, Axis::horizontal, bottom - 0.5 * h, table.band_lo + 0.5 * h,
                        left, right, 0.5 * h, 0.1 * h);
  std::vector<double> ys;
  for (const RuleRun& run : runs)
    if (std::min(run.hi, right) - std::max(run.lo, left) >= needed) ys.push_back(run.at);
  std::stable_sort(ys.begin(), ys.end(), std::greater<>());
  std::vector<double> merged;
  for (const double y : ys)
    if (merged.empty() || merged.back() - y > RULE_MERGE_FACTOR * h) merged.push_back(y);
  return merged;
}

}  // namespace

TableRows read_table_rows(const LayoutTable& table, const TableExtent& extent,
                          const TableColumns& columns, HeadingWords& words,
                          const LayoutStrategies& strategies) {
  const View& view = *table.view;
  const double h = table.h;
  TableRows result;
  std::vector<TextLine> lines = data_lines(table, extent, columns.header_items, extent.far_end);
  // A table ends where another header begins (two lists one above the other).
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (is_header_line(view, lines[l], words)) {
      lines.resize(l);
      break;
    }
  }

  // Placement of each data text: its column, or none.
  const std::size_t no_column = columns.columns.size();
  const auto column_at = [&](std::size_t item) {
    const auto c = column_of(columns, view.items[item]);
    return c.value_or(no_column);
  };

  // The item-number columns: 品番, else 記号.
  bool has_part_number = false;
  for (const LayoutColumn& column : columns.columns)
    has_part_number = has_part_number || column.key == PART_NUMBER;
  const std::string_view item_key = has_part_number ? PART_NUMBER : ITEM_SYMBOL;
  const auto numbered_line = [&](const TextLine& line) {
    for (const std::size_t i : line.items) {
      const std::size_t c = column_at(i);
      if (c != no_column && columns.columns[c].key == item_key &&
          looks_like_part_number(view.items[i].text->text))
        return true;
    }
    return false;
  };

  double bottom = extent.far_end.value_or(lines.empty() ? table.band_lo - h : lines.back().y - h);
  if (!lines.empty()) bottom = std::min(bottom, lines.back().y - 0.5 * h);
  result.data_end = bottom;
  std::vector<double> edges = row_rules(table, extent, bottom);
  if (edges.empty() || edges.front() < table.band_lo - HEADER_RULE_REACH * h)
    edges.insert(edges.begin(), table.band_lo);
  if (edges.back() > bottom + 0.5 * h) edges.push_back(bottom);
  result.grid = edges.size() > 2;

  // Rows: each band one row, unless it holds several numbered lines.
  std::vector<Row> rows;
  std::size_t next_line = 0;
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
    std::vector<const TextLine*> band;
    while (next_line < lines.size() && lines[next_line].y > edges[b + 1]) {
      if (lines[next_line].y <= edges[b]) band.push_back(&lines[next_line]);
      ++next_line;
    }
    if (band.empty()) continue;
    std::vector<std::size_t> starts;
    for (std::size_t l = 0; l < band.size(); ++l)
      if (numbered_line(*band[l])) starts.push_back(l);
    if (starts.size() < 2) {
      Row row;
      for (const TextLine* line : band)
        row.insert(row.end(), line->items.begin(), line->items.end());
      rows.push_back(std::move(row));
      continue;
    }
    std::vector<Row> split(starts.size());
    for (std::size_t l = 0; l < band.size(); ++l) {
      std::size_t best = 0;
      for (std::size_t s = 1; s < starts.size(); ++s) {
        const double d = std::abs(band[starts[s]]->y - band[l]->y);
        const double best_d = std::abs(band[starts[best]]->y - band[l]->y);
        // Equally near: the row drawn above it (a cell's first line is its top line).
        const bool above = view.items[band[starts[s]]->items.front()].drawing_y >
                           view.items[band[starts[best]]->items.front()].drawing_y;
        if (d < best_d || (d == best_d && above)) best = s;
      }
      split[best].insert(split[best].end(), band[l]->items.begin(), band[l]->items.end());
    }
    for (Row& row : split) rows.push_back(std::move(row));
  }

  // Categories: 記号 is the item number only when the list has no 品番; two
  // part-number columns are told apart by what they hold.
  result.categories.resize(columns.columns.size());
  std::vector<std::size_t> part_columns;
  for (std::size_t c = 0; c < columns.columns.size(); ++c) {
    const std::string& key = columns.columns[c].key;
    if (key == item_key) part_columns.push_back(c);
    result.categories[c] =
        key == ITEM_SYMBOL ? (has_part_number ? "" : std::string(PART_NUMBER)) : key;
  }
  if (part_columns.size() >= 2 && strategies.on("joined")) {
    std::vector<int> item_numbers(columns.columns.size());
    for (const Row& row : rows)
      for (const std::size_t i : row) {
        const std::size_t c = column_at(i);
        if (c != no_column && looks_like_item_number(view.items[i].text->text)) ++item_numbers[c];
      }
    std::size_t best = part_columns.front();
    for (const std::size_t c : part_columns)
      if (item_numbers[c] > item_numbers[best]) best = c;
    for (const std::size_t c : part_columns)
      if (c != best) result.categories[c] = DRAWING_NUMBER;
  }

  std::vector<double> heights;
  for (const Row& row : rows)
    for (const std::size_t i : row) heights.push_back(view.items[i].height);
  double usual_height = 0;
  if (!heights.empty()) {
    const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
    std::nth_element(heights.begin(), middle, heights.end());
    usual_height = *middle;
  }

  const bool decode = strategies.on("decode");
  for (const Row& members : rows) {
    std::vector<std::vector<std::size_t>> cells(columns.columns.size());
    bool all_headings = true;
    double y_sum = 0;
    for (const std::size_t i : members) {
      y_sum += view.items[i].drawing_y;
      all_headings = all_headings && words.find(view.items[i].text->text) != nullptr;
      const std::size_t c = column_at(i);
      if (c == no_column) continue;
      if (view.items[i].height > TALL_TEXT_FACTOR * usual_height &&
          columns.columns[c].key != item_key)
        continue;
      cells[c].push_back(i);
    }
    if (all_headings) continue;
    BomRow row;
    row.y = y_sum / static_cast<double>(members.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (result.categories[c].empty() || cells[c].empty()) continue;
      std::stable_sort(cells[c].begin(), cells[c].end(), [&](std::size_t a, std::size_t b) {
        const TextItem& p = view.items[a];
        const TextItem& q = view.items[b];
        if (std::abs(p.drawing_y - q.drawing_y) >= LINE_FACTOR * std::max(p.height, q.height))
          return p.drawing_y > q.drawing_y;
        return p.x < q.x;
      });
      std::string text;
      for (const std::size_t i : cells[c]) {
        const std::string_view drawn = view.items[i].text->text;
        const std::string shown = decode ? decode_control_codes(drawn) : std::string(drawn);
        const std::string_view trimmed = trim(shown);
        if (trimmed.empty()) continue;
        if (!text.empty()) text += ' ';
        text += trimmed;
      }
      if (text.empty()) continue;
      append_cell(row.cells, result.categories[c], text);
    }
    // A part has a 品番 and something more than numbers (a row of numbers
    // alone is a pre-printed form or the sheet frame's zone scale).
    const bool words = std::any_of(row.cells.begin(), row.cells.end(), [](const auto& cell) {
      return cell.first != PART_NUMBER && !is_all_digits(cell.second);
    });
    if (!row.cells.contains(PART_NUMBER)) continue;
    if (!words) {
      if (looks_like_part_number(cell_text(row, PART_NUMBER))) ++result.blank_numbered;
      continue;
    }
    _validate_qty_remark(row.cells);
    result.used_items.insert(result.used_items.end(), members.begin(), members.end());
    result.rows.push_back(std::move(row));
  }

  std::optional<long> previous;
  for (const BomRow& row : result.rows) {
    const std::string_view number = cell_text(row, PART_NUMBER);
    const bool numbered = looks_like_part_number(number);
    (numbered ? result.numbered : result.unnumbered) += 1;
    const std::optional<long> value = numbered ? leading_number(number) : std::nullopt;
    if (value && previous && std::abs(*value - *previous) == 1) ++result.in_sequence;
    previous = value;
  }
  result.used_items.insert(result.used_items.end(), columns.header_items.begin(),
                           columns.header_items.end());
  std::sort(result.used_items.begin(), result.used_items.end());
  return result;
}

}  // namespace ostrel
