/*
 * Works out from a drawing's ruled lines where a parts table ends and where its columns lie,
 * taking the header's position and text height as the scale. detect_bom_boundary and
 * detect_column_boundaries both start with rules_readable, then visit the segments near the header
 * once and collect those that look like table rules. The column path goes on through merge_near,
 * _merge_duplicate_columns and _map_columns_to_zones, in that order, since the zones need merged
 * rules and the mapping needs merged columns. An empty optional means the rules gave no usable
 * answer, and extract_bom_data then falls back to fixed distances or text positions.
 */
#include "engine/table_boundary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <ranges>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/tuning.h"

namespace ostrel {
namespace {

// Whether the rules can be told apart: the drawing has lines, there is a header with a height,
// and its centres span at least one header height. Negated, so that a NaN span goes on.
bool rules_readable(SegmentView segments, const TableFrame& frame) {
  return !segments.empty() && !frame.columns.empty() && !frame.header_texts.empty() &&
         !(frame.span < frame.h);
}

double width(const Segment& s) { return std::abs(s.x2 - s.x1); }
double height(const Segment& s) { return std::abs(s.y2 - s.y1); }
double mid_x(const Segment& s) { return (s.x1 + s.x2) / 2; }
double mid_y(const Segment& s) { return (s.y1 + s.y2) / 2; }

// A near-vertical segment taller than `min_height_factor` times h that starts below the header
// and reaches up to near it.
bool is_vertical_rule_at_header(const Segment& s, double min_height_factor,
                                const TableFrame& frame) {
  return height(s) > min_height_factor * frame.h && width(s) < VLINE_MAX_DX_FACTOR * frame.h &&
         std::min(s.y1, s.y2) < frame.header_y &&
         std::max(s.y1, s.y2) > frame.header_y - HEADER_PROXIMITY_Y_FACTOR * frame.h;
}

// A horizontal line reduced to its middle Y and its two ends, with left_x <= right_x whichever way
// the segment was drawn.
struct HorizontalRule {
  double y, left_x, right_x;
};

// Y of the lowest rule still joined to the table: walking down from the first rule below the
// header, a gap larger than GAP_THRESHOLD_FACTOR times h ends the table.
double bottom_edge(std::vector<HorizontalRule> rules, double header_y, double h) {
  // Y grows upwards, so descending order walks the table from top to bottom.
  std::ranges::stable_sort(rules, std::ranges::greater{}, &HorizontalRule::y);
  auto rule =
      std::ranges::find_if(rules, [&](const HorizontalRule& r) { return r.y < header_y - h; });
  if (rule == rules.end()) return header_y - DEFAULT_Y_MIN_FACTOR * h;
  double bottom = rule->y;
  // The gap is measured from the last rule accepted, not from the first, so a table of any number
  // of evenly ruled rows stays joined. A gap of exactly the limit still counts as joined.
  for (++rule; rule != rules.end() && bottom - rule->y <= GAP_THRESHOLD_FACTOR * h; ++rule) {
    bottom = rule->y;
  }
  return bottom;
}

}  // namespace

// Expects sorted values, because each is compared with the last merged one only. That one moves to
// the midpoint at each merge, so later values weigh more: with tol 1, the values 0, 1, 1.5 become
// 0.5 and then 1.0, not their mean.
std::vector<double> merge_near(std::span<const double> ordered, double tol) {
  std::vector<double> merged;
  for (const double value : ordered) {
    if (merged.empty() || std::abs(value - merged.back()) > tol) {
      merged.push_back(value);
    } else {
      merged.back() = (merged.back() + value) / 2;
    }
  }
  return merged;
}

std::optional<Bounds> detect_bom_boundary(SegmentView segments, const TableFrame& frame) {
  if (!rules_readable(segments, frame)) return std::nullopt;
  const double h = frame.h, l = frame.left, r = frame.right, s = frame.span;
  const double header_y = frame.header_y;

  constexpr double INF = std::numeric_limits<double>::infinity();
  std::vector<HorizontalRule> rules;
  double left_side = INF;
  double right_side = -INF;
  // Rules of the boundary reach into this band around the header.
  const double reach = std::max(HLINE_Y_RANGE_FACTOR, HEADER_PROXIMITY_Y_FACTOR) * h;
  const auto look_at = [&](const Segment& seg) {
    const double left_x = std::min(seg.x1, seg.x2);
    const double right_x = std::max(seg.x1, seg.x2);
    if (width(seg) > HLINE_MIN_SPAN_RATIO * s && height(seg) < HLINE_MAX_DY_FACTOR * h &&
        left_x > l - HLINE_LEFT_MARGIN_RATIO * s && right_x > r - HLINE_RIGHT_MARGIN_RATIO * s &&
        std::abs(mid_y(seg) - header_y) < HLINE_Y_RANGE_FACTOR * h) {
      rules.push_back({mid_y(seg), left_x, right_x});
    }
    if (is_vertical_rule_at_header(seg, VLINE_MIN_DY_FACTOR, frame)) {
      const double x = mid_x(seg);
      // The outermost rule on each side wins. The inset lets a side rule lie slightly inside the
      // outermost header centre, while rules further in are column separators and are ignored.
      if (x > l - VLINE_SEARCH_MARGIN_RATIO * s && x <= l + VLINE_SIDE_INSET_RATIO * s) {
        left_side = std::min(left_side, x);
      } else if (x >= r - VLINE_SIDE_INSET_RATIO * s && x < r + VLINE_SEARCH_MARGIN_RATIO * s) {
        right_side = std::max(right_side, x);
      }
    }
  };
  // The view may also pass segments outside the band, so look_at repeats the position tests
  // itself.
  segments.for_each_meeting(Coordinate::y, header_y - reach, header_y + reach, look_at);
  if (rules.size() < 2) return std::nullopt;

  double top = -INF;
  double left = left_side;
  double right = right_side;
  // The outer ends of the rules stand in for missing side rules.
  double rules_left = INF;
  double rules_right = -INF;
  for (const HorizontalRule& rule : rules) {
    // This is the complement of the test in bottom_edge, so no rule serves as both top and bottom.
    // With header_y 100 and h 5, a rule at 95 can be the top and one at 94 can be the bottom.
    if (rule.y >= header_y - h) top = std::max(top, rule.y);
    // Rules reaching far past the header, such as those of a drawing frame, must not widen the
    // table.
    if (rule.left_x > l - HLINE_RIGHT_MARGIN_RATIO * s) {
      rules_left = std::min(rules_left, rule.left_x);
    }
    if (rule.right_x < r + HLINE_RIGHT_MARGIN_RATIO * s) {
      rules_right = std::max(rules_right, rule.right_x);
    }
  }
  if (top == -INF) top = header_y + h;
  if (left == INF) left = rules_left != INF ? rules_left : l - FALLBACK_X_LEFT;
  if (right == -INF) right = rules_right != -INF ? rules_right : r + FALLBACK_X_RIGHT;
  // Sides that fail to enclose the header centres are both dropped, even when just one is wrong.
  if (right < r || left > l) {
    left = l - FALLBACK_X_LEFT;
    right = r + FALLBACK_X_RIGHT;
  }
  const double bottom = bottom_edge(std::move(rules), header_y, h);

  const double margin = BOUNDARY_MARGIN_FACTOR * h;
  return Bounds{left - margin, bottom - margin, right + margin, top + margin};
}

std::optional<std::vector<ColumnDef>> detect_column_boundaries(SegmentView segments,
                                                               const TableFrame& frame) {
  if (!rules_readable(segments, frame)) return std::nullopt;
  const double h = frame.h, l = frame.left, r = frame.right, s = frame.span;

  std::vector<double> rule_xs;
  // Vertical rules at the header reach into the band just below it.
  const double reach = HEADER_PROXIMITY_Y_FACTOR * h;
  const auto look_at = [&](const Segment& seg) {
    const double x = mid_x(seg);
    if (is_vertical_rule_at_header(seg, E1_VLINE_MIN_DY_FACTOR, frame) &&
        x >= l - VLINE_SEARCH_MARGIN_RATIO * s && x <= r + VLINE_SEARCH_MARGIN_RATIO * s) {
      rule_xs.push_back(x);
    }
  };
  segments.for_each_meeting(Coordinate::y, frame.header_y - reach, frame.header_y, look_at);
  if (rule_xs.size() < 2) return std::nullopt;
  std::ranges::stable_sort(rule_xs);
  // Lines drawn double or in pieces give nearly equal X values; unmerged, they would form sliver
  // zones between them.
  const std::vector<double> rules = merge_near(rule_xs, E1_MERGE_THRESHOLD_FACTOR * h);

  std::vector<std::pair<double, double>> zones;
  for (std::size_t i = 1; i < rules.size(); ++i) zones.emplace_back(rules[i - 1], rules[i]);
  // One merged column per distinct name.
  const std::vector<ColumnDef> merged = _merge_duplicate_columns(frame.columns);
  // Allows two names per zone on average: 5 names need at least 3 zones. There is at least one
  // name, so this also stops the case where merging left a single rule and hence no zone.
  if (zones.size() < (merged.size() + 1) / 2) return std::nullopt;

  std::optional<std::vector<ColumnDef>> mapped = _map_columns_to_zones(merged, zones);
  if (!mapped) return std::nullopt;
  const auto width = [](const ColumnDef& c) { return c.x_max - c.x_min; };
  // Measured after shared zones have been split, so crowding many columns into one zone can also
  // fail here. The mapped list is not empty, as frame.columns is not, so min_element can be
  // dereferenced.
  if (width(*std::ranges::min_element(*mapped, {}, width)) < GRID_MIN_ZONE_WIDTH_FACTOR * h)
    return std::nullopt;
  return mapped;
}

std::vector<ColumnDef> _merge_duplicate_columns(const std::vector<ColumnDef>& columns) {
  std::vector<ColumnDef> sorted = columns;
  std::ranges::stable_sort(sorted, {}, &ColumnDef::x);

  struct Group {
    ColumnDef column;  // the leftmost member, widened to the rightmost one
    double x_sum;
    int count;
  };
  std::vector<Group> groups;
  // The keys look into the names held by sorted, which therefore must stay unchanged while the map
  // is in use.
  std::unordered_map<std::string_view, std::size_t> group_of_name;
  for (const ColumnDef& column : sorted) {
    const auto [it, added] = group_of_name.try_emplace(column.name, groups.size());
    if (added) {
      groups.push_back({column, column.x, 1});
    } else {
      Group& group = groups[it->second];
      group.column.x_max = column.x_max;
      group.x_sum += column.x;
      ++group.count;
    }
  }

  std::vector<ColumnDef> result;
  result.reserve(groups.size());
  for (Group& group : groups) {
    group.column.x = group.x_sum / group.count;
    result.push_back(std::move(group.column));
  }
  // Averaging can change the order: A at 10 and 30 around B at 15 moves to 20, behind B.
  std::ranges::stable_sort(result, {}, &ColumnDef::x);
  return result;
}

std::optional<std::vector<ColumnDef>> _map_columns_to_zones(
    const std::vector<ColumnDef>& columns, const std::vector<std::pair<double, double>>& zones) {
  if (zones.empty()) return std::nullopt;

  // Callers pass one column per category, so scanning the zones for each column stays linear.
  std::vector<std::size_t> zone_of(columns.size());
  int outside = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const double x = columns[i].x;
    // Both ends are included, so a centre exactly on a shared rule goes to the left zone, the
    // first one found.
    const auto inside = std::ranges::find_if(
        zones, [x](const auto& zone) { return zone.first <= x && x <= zone.second; });
    if (inside != zones.end()) {
      zone_of[i] = static_cast<std::size_t>(inside - zones.begin());
      continue;
    }
    ++outside;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t z = 0; z < zones.size(); ++z) {
      const double distance = std::min(std::abs(x - zones[z].first), std::abs(x - zones[z].second));
      if (distance < nearest) {
        nearest = distance;
        zone_of[i] = z;
      }
    }
  }
  // One stray centre is tolerated and keeps its nearest zone; two or more mean that the rules do
  // not belong to this header.
  if (outside >= 2) return std::nullopt;
  if (std::ranges::none_of(columns, [](const ColumnDef& c) { return c.name == "品番"; })) {
    return std::nullopt;
  }

  std::vector<ColumnDef> result = columns;
  // Each column first gets its whole zone; the split below then narrows those that share one.
  for (std::size_t i = 0; i < result.size(); ++i) {
    std::tie(result[i].x_min, result[i].x_max) = zones[zone_of[i]];
  }

  // Columns sharing a zone split it, left to right.
  std::vector<std::size_t> order(columns.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting by zone and then by X puts columns of one zone side by side, which the run search
  // below relies on.
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
    return std::tie(zone_of[a], columns[a].x) < std::tie(zone_of[b], columns[b].x);
  });
  for (auto first = order.begin(); first != order.end();) {
    const std::size_t zone = zone_of[*first];
    const auto last =
        std::find_if(first, order.end(), [&](std::size_t i) { return zone_of[i] != zone; });
    const auto n = last - first;
    const auto [zone_left, zone_right] = zones[zone];
    // Two columns meet halfway between their centres: in a zone from 0 to 100, centres 20 and 50
    // give 0 to 35 and 35 to 100.
    if (n == 2) {
      const double m = (columns[first[0]].x + columns[first[1]].x) / 2;
      result[first[0]].x_max = m;
      result[first[1]].x_min = m;
    } else if (n > 2) {
      // Three or more get equal widths whatever their centres: a zone from 0 to 90 gives three
      // columns 30 each.
      const double w = (zone_right - zone_left) / static_cast<double>(n);
      for (std::ptrdiff_t k = 0; k < n; ++k) {
        result[first[k]].x_min = zone_left + static_cast<double>(k) * w;
        result[first[k]].x_max = zone_left + static_cast<double>(k + 1) * w;
      }
    }
    first = last;
  }
  return result;
}

}  // namespace ostrel
