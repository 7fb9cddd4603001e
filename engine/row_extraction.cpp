#include "engine/row_extraction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/table_boundary.h"
#include "engine/table_grid.h"
#include "engine/tuning.h"

namespace ostrel {
namespace {

// Data texts are looked for from this many drawing units left of the leftmost header centre to
// this many right of the rightmost one. Fixed distances: a remark column often reaches far to the
// right of its header, whatever the text height.
constexpr double DATA_WINDOW_LEFT = 50;
constexpr double DATA_WINDOW_RIGHT = 200;

constexpr std::string_view PART_NUMBER = "品番";

constexpr double INF = std::numeric_limits<double>::infinity();

using TextRow = std::vector<const DxfText*>;

// The header texts that are not data, as addresses in ascending order for a binary search.
std::vector<const DxfText*> header_texts_near(const std::vector<const DxfText*>& header_texts,
                                              double header_y, double h) {
  std::vector<const DxfText*> near;
  for (const DxfText* text : header_texts)
    if (std::abs(text->effective_y() - header_y) < HEADER_TOLERANCE_FACTOR * h)
      near.push_back(text);
  std::sort(near.begin(), near.end(), std::less<>());
  return near;
}

struct DataWindow {
  double x_min, x_max;  // both included
  double y_top;         // excluded
  double y_bottom;      // included
};

struct Candidate {
  const DxfText* text;
  double y;
};

// The texts inside the window and not excluded, grouped top to bottom into text rows: a text
// joins the row when it lies less than its own height below the text added last.
std::vector<TextRow> group_text_rows(std::span<const DxfText> texts, const DataWindow& window,
                                     const std::vector<const DxfText*>& excluded) {
  std::vector<Candidate> candidates;
  for (const DxfText& text : texts) {
    const double x = text.effective_x();
    const double y = text.effective_y();
    const bool inside =
        x >= window.x_min && x <= window.x_max && y < window.y_top && y >= window.y_bottom;
    if (inside && !std::binary_search(excluded.begin(), excluded.end(), &text, std::less<>()))
      candidates.push_back({&text, y});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.y > b.y; });

  std::vector<TextRow> rows;
  double previous_y = 0.0;
  for (const Candidate& candidate : candidates) {
    if (rows.empty() || !(std::abs(candidate.y - previous_y) < candidate.text->height))
      rows.emplace_back();
    rows.back().push_back(candidate.text);
    previous_y = candidate.y;
  }
  return rows;
}

// Keeps the rows of at least two texts whose effective X spreads over at least min_spread.
void keep_wide_rows(std::vector<TextRow>& rows, double min_spread) {
  std::erase_if(rows, [&](const TextRow& row) {
    if (row.size() < 2) return true;
    const auto [left, right] = std::minmax_element(
        row.begin(), row.end(),
        [](const DxfText* a, const DxfText* b) { return a->effective_x() < b->effective_x(); });
    return !((*right)->effective_x() - (*left)->effective_x() >= min_spread);
  });
}

std::vector<BomRow> rows_from_positions(const std::vector<TextRow>& text_rows,
                                        const std::vector<ColumnDef>& columns) {
  std::vector<BomRow> rows;
  for (const TextRow& text_row : text_rows)
    if (auto row = _build_row(text_row, columns)) rows.push_back(std::move(*row));
  return rows;
}

// Index of the value nearest to x in the ascending, non-empty `xs`; the leftmost on equal
// distance.
std::size_t nearest_index(const std::vector<double>& xs, double x) {
  const auto right = std::lower_bound(xs.begin(), xs.end(), x);
  if (right == xs.begin()) return 0;
  const auto left = std::lower_bound(xs.begin(), right, *std::prev(right));
  if (right == xs.end() || x - *left <= *right - x)
    return static_cast<std::size_t>(left - xs.begin());
  return static_cast<std::size_t>(right - xs.begin());
}

}  // namespace

std::vector<BomRow> extract_bom_data(std::span<const DxfText> texts, const TableFrame& frame,
                                     std::optional<SegmentView> segments) {
  if (frame.columns.empty()) return {};
  if (segments && segments->empty()) segments.reset();

  const double h = frame.h;
  const double header_y = frame.header_y;
  std::optional<Bounds> table;
  if (segments) table = detect_bom_boundary(*segments, frame);

  const DataWindow window{frame.left - DATA_WINDOW_LEFT, frame.right + DATA_WINDOW_RIGHT,
                          header_y - HEADER_DATA_MARGIN_FACTOR * h,
                          table ? table->y_min : header_y - HLINE_Y_RANGE_FACTOR * h};
  const std::vector<const DxfText*> excluded = header_texts_near(frame.header_texts, header_y, h);
  std::vector<TextRow> text_rows = group_text_rows(texts, window, excluded);
  keep_wide_rows(text_rows, ROW_SPAN_MIN_RATIO * frame.span);
  if (text_rows.empty()) return {};

  if (segments) {
    if (const auto grid = _find_cell_lines(*segments, frame, text_rows)) {
      std::vector<BomRow> rows =
          _build_rows_from_grid(texts, grid->grid_columns, grid->row_bounds, excluded);
      if (!rows.empty()) return rows;
    }
  }

  std::optional<std::vector<ColumnDef>> ruled_columns;
  if (segments) ruled_columns = detect_column_boundaries(*segments, frame);
  if (ruled_columns && !ruled_columns->empty())
    return rows_from_positions(text_rows, *ruled_columns);

  std::vector<const DxfText*> data_texts;
  for (const TextRow& text_row : text_rows)
    data_texts.insert(data_texts.end(), text_row.begin(), text_row.end());
  return rows_from_positions(text_rows, _match_data_to_headers(data_texts, frame.columns));
}

std::vector<ColumnDef> _match_data_to_headers(std::span<const DxfText* const> data_texts,
                                              const std::vector<ColumnDef>& header_columns) {
  if (data_texts.empty() || header_columns.empty()) return header_columns;

  std::vector<const ColumnDef*> by_x;
  for (const ColumnDef& column : header_columns) by_x.push_back(&column);
  std::stable_sort(by_x.begin(), by_x.end(),
                   [](const ColumnDef* a, const ColumnDef* b) { return a->x < b->x; });

  // One record per name, in the order of the name's first column.
  struct NameRecord {
    std::string_view name;
    double rightmost_x;
    std::vector<double> xs;
    double centre = 0.0;
  };
  std::vector<NameRecord> records;
  std::unordered_map<std::string_view, std::size_t> record_of_name;
  std::vector<std::size_t> record_of_column;
  std::vector<double> column_xs;
  for (const ColumnDef* column : by_x) {
    const auto [it, added] = record_of_name.try_emplace(column->name, records.size());
    if (added) records.push_back({column->name, column->x, {}});
    records[it->second].rightmost_x = column->x;  // ascending order: the last one is rightmost
    record_of_column.push_back(it->second);
    column_xs.push_back(column->x);
  }

  for (const DxfText* text : data_texts) {
    const double x = text->effective_x();
    records[record_of_column[nearest_index(column_xs, x)]].xs.push_back(x);
  }

  for (NameRecord& record : records) {
    if (record.xs.empty()) {
      record.centre = record.rightmost_x;
      continue;
    }
    // The element at n/2 of the ascending values: the upper middle for an even count.
    const auto middle = record.xs.begin() + static_cast<std::ptrdiff_t>(record.xs.size() / 2);
    std::nth_element(record.xs.begin(), middle, record.xs.end());
    record.centre = *middle;
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const NameRecord& a, const NameRecord& b) { return a.centre < b.centre; });

  std::vector<ColumnDef> columns;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const double centre = records[i].centre;
    columns.push_back({std::string(records[i].name),
                       centre,
                       i == 0 ? -INF : (records[i - 1].centre + centre) / 2,
                       i + 1 == records.size() ? INF : (centre + records[i + 1].centre) / 2,
                       {}});
  }
  return columns;
}

std::optional<BomRow> _build_row(std::span<const DxfText* const> row_texts,
                                 const std::vector<ColumnDef>& columns) {
  if (row_texts.empty()) return std::nullopt;

  BomRow row;
  double y_sum = 0.0;
  for (const DxfText* text : row_texts) y_sum += text->effective_y();
  row.y = y_sum / static_cast<double>(row_texts.size());

  const auto rightmost =
      std::max_element(columns.begin(), columns.end(),
                       [](const ColumnDef& a, const ColumnDef& b) { return a.x < b.x; });
  for (const DxfText* text : row_texts) {
    const double x = text->effective_x();
    const ColumnDef* best = nullptr;
    double best_distance = 0.0;
    for (const ColumnDef& column : columns) {
      if (!(column.x_min <= x && x <= column.x_max)) continue;  // a NaN x is in no column
      const double distance = std::abs(column.x - x);
      if (!best || distance < best_distance) {
        best = &column;
        best_distance = distance;
      }
    }
    if (!best && rightmost != columns.end() && x > rightmost->x) best = &*rightmost;
    if (!best) continue;
    append_cell(row.cells, best->name, text->text);
  }

  if (!row.cells.contains(PART_NUMBER)) return std::nullopt;
  _validate_qty_remark(row.cells);
  return row;
}

}  // namespace ostrel
