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
#include "engine/layout/layout_tuning.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

using namespace layout_tuning;

constexpr std::string_view PART_NUMBER = "品番";
constexpr std::string_view DRAWING_NUMBER = "図番";
constexpr std::string_view ITEM_SYMBOL = "記号";
constexpr std::string_view NAME = "名称";
constexpr std::string_view MATERIAL = "材質";
constexpr std::string_view QUANTITY = "数量";

bool reads_across(const View& view, const TextItem& item) {
  // An MTEXT's direction is not read: it counts as reading along.
  if (item.text->kind == TextKind::mtext) return false;
  const double turn = std::fmod(item.text->rotation() - view.transform.rotation + 720.0, 360.0);
  return turn > ACROSS_ANGLE && turn < 360.0 - ACROSS_ANGLE;
}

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
    const double at = anchor_of(item);
    if (at < extent.window_left - WINDOW_MARGIN_FACTOR * h ||
        at > extent.window_right + WINDOW_MARGIN_FACTOR * h)
      continue;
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
  auto runs = rule_runs(*table.view, Axis::horizontal, bottom - ROW_RULE_REACH * h,
                        table.band_lo + ROW_RULE_REACH * h, left, right, RULE_SLANT_FACTOR * h,
                        RULE_JOIN_FACTOR * h);
  std::vector<double> ys;
  for (const RuleRun& run : runs)
    if (std::min(run.hi, right) - std::max(run.lo, left) >= needed) ys.push_back(run.at);
  std::stable_sort(ys.begin(), ys.end(), std::greater<>());
  std::vector<double> merged;
  for (const double y : ys)
    if (merged.empty() || merged.back() - y > RULE_MERGE_FACTOR * h) merged.push_back(y);
  return merged;
}

// What the phases of one table's reading share.
struct TableContext {
  const LayoutTable& table;
  const TableExtent& extent;
  const TableColumns& columns;
  HeadingWords& words;
  std::string_view item_key;  // the item-number column: 品番, else 記号
  // Of two part-number columns, the one holding the item numbers (joined);
  // without it, every column of the item key.
  std::optional<std::size_t> item_column = std::nullopt;

  std::size_t no_column() const { return columns.columns.size(); }
  std::size_t column_at(std::size_t item) const {
    return column_of(columns, table.view->items[item]).value_or(no_column());
  }
  bool is_item_column(std::size_t c) const {
    if (item_column) return c == *item_column;
    return c != no_column() && columns.columns[c].key == item_key;
  }
  // A line holding a part number in the item-number column.
  bool numbered(const TextLine& line) const {
    return std::any_of(line.items.begin(), line.items.end(), [&](std::size_t i) {
      return is_item_column(column_at(i)) &&
             looks_like_part_number(table.view->items[i].text->text);
    });
  }
};

std::string_view item_key_of(const TableColumns& columns) {
  const bool has_part_number =
      std::any_of(columns.columns.begin(), columns.columns.end(),
                  [](const LayoutColumn& column) { return column.key == PART_NUMBER; });
  return has_part_number ? PART_NUMBER : ITEM_SYMBOL;
}

// Of two or more columns headed as part numbers, the one holding the most
// item numbers. Decided before the rows are, so that a part number drawn a
// little off its item number's line does not start a row of its own.
std::optional<std::size_t> item_column_of(const TableContext& context,
                                          const std::vector<TextLine>& lines) {
  const std::vector<LayoutColumn>& columns = context.columns.columns;
  std::vector<std::size_t> part_columns;
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].key == context.item_key) part_columns.push_back(c);
  if (part_columns.size() < 2) return std::nullopt;
  std::vector<int> item_numbers(columns.size());
  for (const TextLine& line : lines)
    for (const std::size_t i : line.items) {
      const std::size_t c = context.column_at(i);
      if (c != context.no_column() &&
          looks_like_item_number(context.table.view->items[i].text->text))
        ++item_numbers[c];
    }
  std::size_t best = part_columns.front();
  for (const std::size_t c : part_columns)
    if (item_numbers[c] > item_numbers[best]) best = c;
  return best;
}

// The text lines of the table, up to where another header begins (two lists
// one above the other).
std::vector<TextLine> table_lines(const TableContext& context) {
  std::vector<TextLine> lines = data_lines(context.table, context.extent,
                                           context.columns.header_items, context.extent.far_end);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (is_header_line(*context.table.view, lines[l], context.words)) {
      lines.resize(l);
      break;
    }
  }
  return lines;
}

// The row bands' edges from the header down to the table's far edge
// `bottom`, highest first.
std::vector<double> band_edges(const TableContext& context, double bottom) {
  const LayoutTable& table = context.table;
  std::vector<double> edges = row_rules(table, context.extent, bottom);
  if (edges.empty() || edges.front() < table.band_lo - HEADER_RULE_REACH * table.h)
    edges.insert(edges.begin(), table.band_lo);
  if (edges.back() > bottom + ROW_RULE_REACH * table.h) edges.push_back(bottom);
  return edges;
}

// A band holding several numbered lines: each line goes to the nearest
// numbered one, the one drawn above among equals (a cell's first line is its
// top line); distances within a small share of the line's height are equal,
// as a drawing's coordinates carry rounding.
std::vector<Row> split_band(const View& view, const std::vector<const TextLine*>& band,
                            const std::vector<std::size_t>& starts) {
  std::vector<Row> split(starts.size());
  for (const TextLine* line : band) {
    const double equal = EQUAL_DISTANCE_SHARE * view.items[line->items.front()].height;
    std::size_t best = 0;
    for (std::size_t s = 1; s < starts.size(); ++s) {
      const double d = std::abs(band[starts[s]]->y - line->y);
      const double best_d = std::abs(band[starts[best]]->y - line->y);
      const bool above = view.items[band[starts[s]]->items.front()].drawing_y >
                         view.items[band[starts[best]]->items.front()].drawing_y;
      if (d < best_d - equal || (std::abs(d - best_d) <= equal && above)) best = s;
    }
    split[best].insert(split[best].end(), line->items.begin(), line->items.end());
  }
  return split;
}

// Rows: each band one row, unless it holds several numbered lines.
std::vector<Row> group_rows(const TableContext& context, const std::vector<TextLine>& lines,
                            const std::vector<double>& edges) {
  std::vector<Row> rows;
  std::size_t next_line = 0;
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
    std::vector<const TextLine*> band;
    while (next_line < lines.size() && lines[next_line].y > edges[b + 1]) {
      if (lines[next_line].y <= edges[b]) band.push_back(&lines[next_line]);
      ++next_line;
    }
    std::vector<std::size_t> starts;
    for (std::size_t l = 0; l < band.size(); ++l)
      if (context.numbered(*band[l])) starts.push_back(l);
    if (starts.size() >= 2) {
      for (Row& row : split_band(*context.table.view, band, starts)) rows.push_back(std::move(row));
    } else if (!band.empty()) {
      Row row;
      for (const TextLine* line : band)
        row.insert(row.end(), line->items.begin(), line->items.end());
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// What a column's cells may say of it when its heading says nothing.
struct CellKind {
  std::string_view category;
  bool (*looks_like)(std::string_view text);
};
constexpr CellKind CELL_KINDS[] = {{MATERIAL, looks_like_material},
                                   {QUANTITY, looks_like_quantity}};

// A column headed by words outside the dictionary whose cells are nearly all
// of one kind (material designations, quantities) is the list's column of
// that kind, where it has none.
void name_by_cells(const TableContext& context, const std::vector<Row>& rows,
                   std::vector<std::string>& categories) {
  const std::vector<LayoutColumn>& columns = context.columns.columns;
  for (const CellKind& kind : CELL_KINDS) {
    if (std::find(categories.begin(), categories.end(), kind.category) != categories.end())
      continue;
    std::vector<int> alike(columns.size()), cells(columns.size());
    for (const Row& row : rows)
      for (const std::size_t i : row) {
        const std::size_t c = context.column_at(i);
        if (c == context.no_column() || !columns[c].unknown || !categories[c].empty()) continue;
        ++cells[c];
        if (kind.looks_like(context.table.view->items[i].text->text)) ++alike[c];
      }
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (alike[c] >= CELL_KIND_MIN_CELLS && alike[c] * 10 >= cells[c] * 9) {
        categories[c] = kind.category;
        break;
      }
    }
  }
}

// The category of each column: 記号 is the item number only when the list has
// no 品番; of two part-number columns, the one not holding the item numbers
// is the drawing number (joined).
std::vector<std::string> column_categories(const TableContext& context,
                                           const std::vector<Row>& rows,
                                           const LayoutStrategies& strategies) {
  const std::vector<LayoutColumn>& columns = context.columns.columns;
  std::vector<std::string> categories(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string& key = columns[c].key;
    const bool symbol_beside_part_number = key == ITEM_SYMBOL && context.item_key == PART_NUMBER;
    categories[c] =
        key == ITEM_SYMBOL ? (symbol_beside_part_number ? "" : std::string(PART_NUMBER)) : key;
    if (context.item_column && key == context.item_key && c != *context.item_column)
      categories[c] = DRAWING_NUMBER;
  }
  if (strategies.on(Strategy::unknown)) name_by_cells(context, rows, categories);
  return categories;
}

// The median height of the rows' texts.
double usual_height(const View& view, const std::vector<Row>& rows) {
  std::vector<double> heights;
  for (const Row& row : rows)
    for (const std::size_t i : row) heights.push_back(view.items[i].height);
  if (heights.empty()) return 0;
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle;
}

// The texts of one cell joined top line first, then left to right.
std::string cell_of(const View& view, std::vector<std::size_t> members, bool decode) {
  std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
    const TextItem& p = view.items[a];
    const TextItem& q = view.items[b];
    if (std::abs(p.drawing_y - q.drawing_y) >= LINE_FACTOR * std::max(p.height, q.height))
      return p.drawing_y > q.drawing_y;
    return p.x < q.x;
  });
  std::string text;
  for (const std::size_t i : members) {
    const std::string_view drawn = view.items[i].text->text;
    const std::string shown = decode ? decode_control_codes(drawn) : std::string(drawn);
    const std::string_view trimmed = trim(shown);
    if (trimmed.empty()) continue;
    if (!text.empty()) text += ' ';
    text += trimmed;
  }
  return text;
}

// The row's texts by column: texts outside every column, reading across the
// header, or far taller than the table's usual text (a dimension or a note
// crossing the table; an item number may be tall) are no cells.
std::vector<std::vector<std::size_t>> cells_of(const TableContext& context, const Row& members,
                                               double usual) {
  const View& view = *context.table.view;
  std::vector<std::vector<std::size_t>> cells(context.no_column());
  for (const std::size_t i : members) {
    const std::size_t c = context.column_at(i);
    if (c == context.no_column() || reads_across(view, view.items[i])) continue;
    if (view.items[i].height > TALL_TEXT_FACTOR * usual && !context.is_item_column(c)) continue;
    cells[c].push_back(i);
  }
  return cells;
}

// Whether the row is a part. It needs a 品番 and something more than numbers
// (a row of numbers alone is a pre-printed form or the sheet frame's zone
// scale), or, inside a table closed by its own rules, a name and two more
// cells (a part listed without an item number, such as wiring material).
enum class RowKind { part, blank_numbered, none };
RowKind kind_of(const BomRow& row, bool closed_table) {
  const bool words = std::any_of(row.cells.begin(), row.cells.end(), [](const auto& cell) {
    return cell.first != PART_NUMBER && !is_all_digits(cell.second);
  });
  if (!row.cells.contains(PART_NUMBER)) {
    const bool unnumbered_part =
        closed_table && row.cells.contains(NAME) && row.cells.size() >= UNNUMBERED_PART_MIN_CELLS;
    return unnumbered_part ? RowKind::part : RowKind::none;
  }
  if (words) return RowKind::part;
  return looks_like_part_number(cell_text(row, PART_NUMBER)) ? RowKind::blank_numbered
                                                             : RowKind::none;
}

// Rows whose 品番 looks like a part number, neighbours in sequence, and rows
// without such a number.
void count_evidence(TableRows& result) {
  std::optional<SequenceNumbers> previous;
  for (const BomRow& row : result.rows) {
    const std::string_view number = cell_text(row, PART_NUMBER);
    const bool numbered = looks_like_part_number(number);
    (numbered ? result.numbered : result.unnumbered) += 1;
    const auto numbers = numbered ? sequence_numbers(number) : std::nullopt;
    if (numbers && previous && follows(*previous, *numbers)) ++result.in_sequence;
    previous = numbers;
  }
}

}  // namespace

TableRows read_table_rows(const LayoutTable& table, const TableExtent& extent,
                          const TableColumns& columns, HeadingWords& words,
                          const LayoutStrategies& strategies) {
  const View& view = *table.view;
  TableContext context{table, extent, columns, words, item_key_of(columns)};
  TableRows result;
  const std::vector<TextLine> lines = table_lines(context);
  if (strategies.on(Strategy::joined)) context.item_column = item_column_of(context, lines);
  double bottom =
      extent.far_end.value_or(lines.empty() ? table.band_lo - table.h : lines.back().y - table.h);
  if (!lines.empty()) bottom = std::min(bottom, lines.back().y - LAST_LINE_MARGIN_FACTOR * table.h);
  result.data_end = bottom;
  const std::vector<double> edges = band_edges(context, bottom);
  result.grid = edges.size() > 2;
  const std::vector<Row> rows = group_rows(context, lines, edges);
  result.categories = column_categories(context, rows, strategies);

  const double usual = usual_height(view, rows);
  const bool decode = strategies.on(Strategy::decode);
  for (const Row& members : rows) {
    const bool all_headings = std::all_of(members.begin(), members.end(), [&](std::size_t i) {
      return words.find(view.items[i].text->text) != nullptr;
    });
    if (all_headings) continue;
    const auto cells = cells_of(context, members, usual);
    BomRow row;
    double y_sum = 0;
    for (const std::size_t i : members) y_sum += view.items[i].drawing_y;
    row.y = y_sum / static_cast<double>(members.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (result.categories[c].empty() || cells[c].empty()) continue;
      const std::string text = cell_of(view, cells[c], decode);
      if (!text.empty()) append_cell(row.cells, result.categories[c], text);
    }
    const RowKind kind = kind_of(row, extent.far_end.has_value() && result.grid);
    if (kind == RowKind::blank_numbered) ++result.blank_numbered;
    if (kind != RowKind::part) continue;
    _validate_qty_remark(row.cells);
    result.used_items.insert(result.used_items.end(), members.begin(), members.end());
    result.rows.push_back(std::move(row));
  }
  count_evidence(result);
  result.used_items.insert(result.used_items.end(), columns.header_items.begin(),
                           columns.header_items.end());
  std::sort(result.used_items.begin(), result.used_items.end());
  return result;
}

}  // namespace ostrel
