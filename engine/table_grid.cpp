#include "engine/table_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "engine/table_boundary.h"
#include "engine/tuning.h"

namespace ostrel {
namespace {

// Fixed distances of the grid search, in header heights h unless said otherwise. They are part
// of how a grid is read rather than tuning values, so they stay here.
// A vertical rule reaches the header band when it rises to header_y - 2h and starts below
// header_y + h.
constexpr double HEADER_BAND_BELOW_FACTOR = 2.0;
constexpr double HEADER_BAND_ABOVE_FACTOR = 1.0;
// The data band reaches this far above the highest and below the lowest text row.
constexpr double DATA_BAND_MARGIN_FACTOR = 2.0;
// A header candidate that no data rule matches still stands next to a rule taller than this.
constexpr double TALL_VLINE_MIN_DY_FACTOR = 2.0;
// An open outer column without a rule beyond it is closed this far past the outer header centre.
constexpr double CLOSING_RULE_OFFSET_FACTOR = 2.0;
// Horizontal rules nearer than this to header_y or to a text row are row rules.
constexpr double ROW_RULE_SEARCH_FACTOR = 2.0;
// The single band under the header's lower rule ends this far below the lowest text row.
constexpr double ESTIMATED_BOTTOM_FACTOR = 1.5;
// Drawing units: the header's lower rule lies more than this below header_y.
constexpr double HEADER_RULE_TOLERANCE = 0.01;
// A band takes texts up to this share of the mean band height beyond its rules.
constexpr double CELL_MARGIN_RATIO = 0.05;

constexpr std::string_view PART_NUMBER = "品番";

struct VerticalRule {
  double x, low, high;
};

// X values of rules sorted ascending, ties in segment order, with a minimum tree over their
// segment positions: every question below costs O(log n).
class RulesByX {
 public:
  explicit RulesByX(std::vector<double> xs_in_segment_order)
      : xs_(std::move(xs_in_segment_order)), order_(xs_.size()), tree_(2 * xs_.size()) {
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return xs_[a] < xs_[b]; });
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) tree_[n + i] = order_[i];
    for (std::size_t k = n; k-- > 1;) tree_[k] = std::min(tree_[2 * k], tree_[2 * k + 1]);
  }

  // The earliest rule (in segment order) with |x - at| < tol.
  std::optional<double> earliest_within(double at, double tol) const {
    // The rules within reach form one run of the sorted order. `!(d < tol)` rather than
    // `d >= tol`: every rule left of `at` that is not within reach, NaN included.
    const auto first = std::partition_point(order_.begin(), order_.end(), [&](std::size_t i) {
      return xs_[i] < at && !(at - xs_[i] < tol);
    });
    const auto last = std::partition_point(
        first, order_.end(), [&](std::size_t i) { return xs_[i] < at || xs_[i] - at < tol; });
    if (first == last) return std::nullopt;
    return xs_[min_position(first - order_.begin(), last - order_.begin())];
  }

  // The rule nearest to `at`; among equally near rules the earliest in segment order.
  std::optional<double> nearest(double at) const {
    const auto right = lower_bound(at);
    const bool has_right = right != order_.end();
    const bool has_left = right != order_.begin();
    if (!has_left && !has_right) return std::nullopt;
    if (!has_left) return xs_[*right];
    // The first of the left neighbour's run of equal X is its earliest rule.
    const std::size_t left = *lower_bound(xs_[*std::prev(right)]);
    if (!has_right) return xs_[left];
    const double to_left = std::abs(xs_[left] - at);
    const double to_right = std::abs(xs_[*right] - at);
    if (to_left < to_right || (to_left == to_right && left < *right)) return xs_[left];
    return xs_[*right];
  }

  // The smallest X greater than `limit`; negated so that a NaN limit finds none.
  std::optional<double> first_above(double limit) const {
    const auto it = std::partition_point(order_.begin(), order_.end(),
                                         [&](std::size_t i) { return !(xs_[i] > limit); });
    if (it == order_.end()) return std::nullopt;
    return xs_[*it];
  }

  // The largest X less than `limit`.
  std::optional<double> last_below(double limit) const {
    const auto it = lower_bound(limit);
    if (it == order_.begin()) return std::nullopt;
    return xs_[*std::prev(it)];
  }

 private:
  std::vector<std::size_t>::const_iterator lower_bound(double x) const {
    return std::partition_point(order_.begin(), order_.end(),
                                [&](std::size_t i) { return xs_[i] < x; });
  }

  // The smallest segment position among sorted places [first, last).
  std::size_t min_position(std::size_t first, std::size_t last) const {
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (first += order_.size(), last += order_.size(); first < last; first /= 2, last /= 2) {
      if (first % 2 == 1) best = std::min(best, tree_[first++]);
      if (last % 2 == 1) best = std::min(best, tree_[--last]);
    }
    return best;
  }

  std::vector<double> xs_;
  std::vector<std::size_t> order_;  // positions in xs_, by X
  std::vector<std::size_t> tree_;   // leaves order_, each inner node the minimum of its two
};

double mean(std::span<const double> values) {
  double sum = 0.0;
  for (const double value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

double row_y(const std::vector<const DxfText*>& row) {
  double sum = 0.0;
  for (const DxfText* text : row) sum += text->effective_y();
  return sum / static_cast<double>(row.size());
}

bool too_few_rules(std::size_t count) { return static_cast<double>(count) < GRID_MIN_VLINES; }

// The X of the column rules, left to right: the rules nearest to the header's column limits,
// kept where the data rows confirm them, with the outer columns closed.
std::optional<std::vector<double>> find_column_rules(const std::vector<VerticalRule>& verticals,
                                                     const TableFrame& frame,
                                                     const std::vector<double>& row_ys) {
  const double h = frame.h;
  std::vector<double> header_xs, data_xs, tall_xs;
  const auto [lowest_row, highest_row] = std::minmax_element(row_ys.begin(), row_ys.end());
  const double data_top = *highest_row + DATA_BAND_MARGIN_FACTOR * h;
  const double data_bottom = *lowest_row - DATA_BAND_MARGIN_FACTOR * h;
  for (const VerticalRule& rule : verticals) {
    if (rule.high >= frame.header_y - HEADER_BAND_BELOW_FACTOR * h &&
        rule.low < frame.header_y + HEADER_BAND_ABOVE_FACTOR * h) {
      header_xs.push_back(rule.x);
    }
    if (rule.low < data_top && rule.high > data_bottom) data_xs.push_back(rule.x);
    if (rule.high - rule.low > TALL_VLINE_MIN_DY_FACTOR * h) tall_xs.push_back(rule.x);
  }
  const RulesByX header_rules(std::move(header_xs));
  const RulesByX data_rules(std::move(data_xs));
  const RulesByX tall_rules(std::move(tall_xs));

  // Search at both outer centres and at every midpoint between neighbouring centres.
  std::vector<double> centres;
  for (const ColumnDef& column : frame.columns) centres.push_back(column.x);
  std::stable_sort(centres.begin(), centres.end());
  std::vector<double> positions{frame.left};
  for (std::size_t i = 0; i + 1 < centres.size(); ++i) {
    positions.push_back((centres[i] + centres[i + 1]) / 2);
  }
  positions.push_back(frame.right);
  std::vector<double> candidates;
  for (const double position : positions) {
    if (const auto x = header_rules.nearest(position)) candidates.push_back(*x);
  }
  if (too_few_rules(candidates.size())) return std::nullopt;

  std::stable_sort(candidates.begin(), candidates.end());
  const double match_tol = GRID_VLINE_MATCH_FACTOR * h;
  std::vector<double> confirmed;
  for (const double candidate : merge_near(candidates, GRID_X_MERGE_FACTOR * h)) {
    if (const auto data_x = data_rules.earliest_within(candidate, match_tol)) {
      confirmed.push_back((candidate + *data_x) / 2);
    } else if (tall_rules.earliest_within(candidate, match_tol)) {
      confirmed.push_back(candidate);
    }
  }
  if (too_few_rules(confirmed.size())) return std::nullopt;
  std::stable_sort(confirmed.begin(), confirmed.end());
  std::vector<double> rules = merge_near(confirmed, GRID_X_MERGE_FACTOR * h);
  if (too_few_rules(rules.size())) return std::nullopt;

  if (rules.back() < frame.right) {
    const double beyond = std::max(rules.back() + GRID_X_MERGE_FACTOR * h, frame.right);
    rules.push_back(
        header_rules.first_above(beyond).value_or(frame.right + CLOSING_RULE_OFFSET_FACTOR * h));
  }
  if (rules.front() > frame.left) {
    const double beyond = std::min(rules.front() - GRID_X_MERGE_FACTOR * h, frame.left);
    rules.insert(rules.begin(), header_rules.last_below(beyond).value_or(
                                    frame.left - CLOSING_RULE_OFFSET_FACTOR * h));
  }
  return rules;
}

// The row bands from the header's lower rule down to the first gap wider than the threshold.
std::optional<std::vector<RowBand>> find_row_bands(const std::vector<double>& horizontal_ys,
                                                   const TableFrame& frame,
                                                   std::vector<double> row_ys) {
  const double h = frame.h;
  const double reach = ROW_RULE_SEARCH_FACTOR * h;
  std::stable_sort(row_ys.begin(), row_ys.end());
  const auto near_a_row = [&](double y) {
    const auto above = std::lower_bound(row_ys.begin(), row_ys.end(), y);
    return (above != row_ys.end() && *above - y < reach) ||
           (above != row_ys.begin() && y - *std::prev(above) < reach);
  };
  std::vector<double> relevant;
  for (const double y : horizontal_ys) {
    if (std::abs(y - frame.header_y) < reach || near_a_row(y)) relevant.push_back(y);
  }
  if (relevant.empty()) return std::nullopt;
  std::stable_sort(relevant.begin(), relevant.end(), std::greater<>());
  std::vector<double> data_rules = merge_near(relevant, GRID_Y_MERGE_FACTOR * h);

  // The data rules start at the header's lower rule.
  const auto header_rule = std::find_if(data_rules.begin(), data_rules.end(), [&](double y) {
    return y < frame.header_y - HEADER_RULE_TOLERANCE;
  });
  if (header_rule == data_rules.end()) return std::nullopt;
  data_rules.erase(data_rules.begin(), header_rule);
  if (data_rules.size() == 1) data_rules.push_back(row_ys.front() - ESTIMATED_BOTTOM_FACTOR * h);

  std::vector<double> accepted{data_rules.front()};
  for (std::size_t i = 1; i < data_rules.size(); ++i) {
    if (accepted.back() - data_rules[i] > GAP_THRESHOLD_FACTOR * h) break;
    accepted.push_back(data_rules[i]);
  }
  if (accepted.size() < 2) return std::nullopt;
  std::vector<RowBand> bands;
  for (std::size_t i = 0; i + 1 < accepted.size(); ++i) {
    bands.push_back({accepted[i], accepted[i + 1]});
  }
  return bands;
}

}  // namespace

std::optional<GridLines> _find_cell_lines(
    SegmentView segments, const TableFrame& frame,
    const std::vector<std::vector<const DxfText*>>& bom_rows_texts) {
  if (segments.empty() || frame.columns.empty() || frame.header_texts.empty() ||
      bom_rows_texts.empty()) {
    return std::nullopt;
  }
  const double h = frame.h;
  const double span = frame.span;
  if (span < h) return std::nullopt;

  std::vector<VerticalRule> verticals;
  std::vector<double> horizontal_ys;
  // Both kinds of rule reach into the columns' band.
  const double margin = VLINE_SEARCH_MARGIN_RATIO * span;
  const auto look_at = [&](const Segment& s) {
    const double dx = std::abs(s.x2 - s.x1);
    const double dy = std::abs(s.y2 - s.y1);
    const double mid_x = (s.x1 + s.x2) / 2;
    if (dy > GRID_VLINE_MIN_DY_FACTOR * h && dx < GRID_VLINE_MAX_DX_FACTOR * h &&
        mid_x >= frame.left - VLINE_SEARCH_MARGIN_RATIO * span &&
        mid_x <= frame.right + VLINE_SEARCH_MARGIN_RATIO * span) {
      verticals.push_back({mid_x, std::min(s.y1, s.y2), std::max(s.y1, s.y2)});
    }
    if (dx > GRID_HLINE_MIN_SPAN_RATIO * span && dy < GRID_HLINE_MAX_DY_FACTOR * h &&
        std::min(s.x1, s.x2) < frame.right && std::max(s.x1, s.x2) > frame.left) {
      horizontal_ys.push_back((s.y1 + s.y2) / 2);
    }
  };
  segments.for_each_meeting(Coordinate::x, frame.left - margin, frame.right + margin, look_at);
  if (verticals.empty() || horizontal_ys.empty()) return std::nullopt;

  std::vector<double> row_ys;
  for (const auto& row : bom_rows_texts) row_ys.push_back(row_y(row));

  const auto rules = find_column_rules(verticals, frame, row_ys);
  if (!rules) return std::nullopt;
  std::vector<std::pair<double, double>> zones;
  for (std::size_t i = 0; i + 1 < rules->size(); ++i)
    zones.emplace_back((*rules)[i], (*rules)[i + 1]);
  auto grid_columns = _map_columns_to_zones(_merge_duplicate_columns(frame.columns), zones);
  if (!grid_columns) return std::nullopt;
  for (const ColumnDef& column : *grid_columns) {
    if (column.x_max - column.x_min < GRID_MIN_ZONE_WIDTH_FACTOR * h) return std::nullopt;
  }

  auto row_bounds = find_row_bands(horizontal_ys, frame, std::move(row_ys));
  if (!row_bounds) return std::nullopt;
  return GridLines{std::move(*grid_columns), std::move(*row_bounds)};
}

std::vector<BomRow> _build_rows_from_grid(std::span<const DxfText> texts,
                                          const std::vector<ColumnDef>& grid_columns,
                                          const std::vector<RowBand>& row_bounds,
                                          std::span<const DxfText* const> header_ids_near_header) {
  if (grid_columns.empty() || row_bounds.empty()) return {};
  std::vector<double> band_heights;
  for (const RowBand& band : row_bounds) band_heights.push_back(band.upper - band.lower);
  const double margin = CELL_MARGIN_RATIO * mean(band_heights);

  std::vector<bool> excluded(texts.size());
  const std::less<const DxfText*> before;
  for (const DxfText* text : header_ids_near_header) {
    if (!before(text, texts.data()) && before(text, texts.data() + texts.size())) {
      excluded[static_cast<std::size_t>(text - texts.data())] = true;
    }
  }
  // Only texts within reach of some band can join a row; the rest of the
  // drawing is left out before sorting.
  double reach_low = std::numeric_limits<double>::infinity();
  double reach_high = -reach_low;
  for (const RowBand& band : row_bounds) {
    reach_low = std::min(reach_low, band.lower - margin);
    reach_high = std::max(reach_high, band.upper + margin);
  }
  struct Reached {
    std::size_t index;  // in `texts`
    double x, y;
  };
  std::vector<Reached> by_y;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const double y = texts[i].effective_y();
    if (excluded[i] || !(reach_low <= y && y <= reach_high)) continue;  // NaN too
    by_y.push_back({i, texts[i].effective_x(), y});
  }
  std::stable_sort(by_y.begin(), by_y.end(),
                   [](const Reached& a, const Reached& b) { return a.y < b.y; });

  // Texts right of every column join the one reaching farthest right, past its left bound.
  const ColumnDef& last_column =
      *std::max_element(grid_columns.begin(), grid_columns.end(),
                        [](const ColumnDef& a, const ColumnDef& b) { return a.x_max < b.x_max; });
  const auto column_for = [&](double x) -> const ColumnDef* {
    for (const ColumnDef& column : grid_columns) {
      if (column.x_min - margin <= x && x <= column.x_max + margin) return &column;
    }
    return x > last_column.x_min ? &last_column : nullptr;
  };

  std::vector<BomRow> rows;
  for (const RowBand& band : row_bounds) {
    const auto first = std::partition_point(
        by_y.begin(), by_y.end(), [&](const Reached& r) { return r.y < band.lower - margin; });
    const auto last = std::partition_point(
        first, by_y.end(), [&](const Reached& r) { return r.y <= band.upper + margin; });
    if (first == last) continue;
    std::vector<Reached> members(first, last);
    std::sort(members.begin(), members.end(),  // back to the order of `texts`
              [](const Reached& a, const Reached& b) { return a.index < b.index; });
    BomRow row;
    for (const Reached& member : members) row.y += member.y;
    row.y /= static_cast<double>(members.size());
    std::stable_sort(members.begin(), members.end(),
                     [](const Reached& a, const Reached& b) { return a.x < b.x; });
    for (const Reached& member : members) {
      const ColumnDef* column = column_for(member.x);
      if (column == nullptr) continue;
      append_cell(row.cells, column->name, texts[member.index].text);
    }
    if (!row.cells.contains(PART_NUMBER)) continue;
    _validate_qty_remark(row.cells);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace ostrel
