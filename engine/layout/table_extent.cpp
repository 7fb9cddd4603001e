// Serves lists that are not alone on the sheet: the frame's zone letters, a
// second list or the title block beside a list stay out of it (clip), and a
// list with blank ruled rows or longer than any fixed depth is read down to
// where its own column rules end (extent). The sheet frame is no evidence of
// a table: its rules run on far past the header's outer side.
#include "engine/layout/table_extent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/layout/layout_tuning.h"

namespace ostrel {
namespace {

using namespace layout_tuning;

constexpr double INF = std::numeric_limits<double>::infinity();

// The vertical rules near the table that reach into the header band and
// cross into the data side.
std::vector<RuleRun> crossing_runs(const LayoutTable& table) {
  const double h = table.h;
  const auto runs = rule_runs(*table.view, Axis::vertical,
                              table.left - REACH_RATIO * table.span - REACH_FACTOR * h,
                              table.right + REACH_RATIO * table.span + REACH_FACTOR * h, -INF, INF,
                              RULE_SLANT_FACTOR * h, RULE_JOIN_FACTOR * h);
  std::vector<RuleRun> crossing;
  for (const RuleRun& run : runs)
    if (run.hi > table.band_middle() && run.lo < table.band_lo - INTO_DATA_FACTOR * h)
      crossing.push_back(run);
  return crossing;
}

// The drawn borders: the nearest crossing rules outside the outer headings'
// middle halves.
void find_borders(const LayoutTable& table, const std::vector<RuleRun>& crossing,
                  TableExtent& extent) {
  const auto [first, last] =
      std::minmax_element(table.boxes.begin(), table.boxes.end(),
                          [](const MemberBox& a, const MemberBox& b) { return a.x < b.x; });
  const double inner_left = (first->x + first->left) / 2;
  const double inner_right = (last->x + last->right) / 2;
  for (const RuleRun& run : crossing) {
    if (run.at < inner_left && (!extent.left || run.at > *extent.left)) extent.left = run.at;
    if (run.at > inner_right && (!extent.right || run.at < *extent.right)) extent.right = run.at;
  }
}

// The window data texts are taken from: between the borders (clip), else a
// share of S around the header. Without a left border, the first column's
// cells stand under its heading, no farther out than the header's first
// column pitch: what lies beyond is the drawing beside the list (wire
// numbers of a diagram, notes).
void find_window(const LayoutTable& table, bool clip, TableExtent& extent) {
  const double h = table.h;
  const double wide_left = table.left - WINDOW_RATIO * table.span - WINDOW_FACTOR * h;
  const double wide_right = table.right + WINDOW_RATIO * table.span + WINDOW_FACTOR * h;
  extent.window_left = clip ? extent.left.value_or(wide_left) : wide_left;
  extent.window_right = clip ? extent.right.value_or(wide_right) : wide_right;
  if (!clip || extent.left) return;
  std::vector<double> centres;
  for (const MemberBox& box : table.boxes) centres.push_back(box.x);
  std::sort(centres.begin(), centres.end());
  // Headings stacked over the first one share its column.
  const auto second = std::upper_bound(centres.begin(), centres.end(), centres.front() + h);
  if (second != centres.end())
    extent.window_left = std::max(extent.window_left, table.first_left - (*second - centres[0]));
}

// The largest group of the table's own rule ends, the farthest among
// equals; none without two ends in a group.
std::optional<double> far_end_of(std::vector<double> ends, double h) {
  std::stable_sort(ends.begin(), ends.end());
  std::size_t best_size = 0;
  std::optional<double> far_end;
  for (std::size_t begin = 0; begin < ends.size();) {
    std::size_t end = begin + 1;
    while (end < ends.size() && ends[end] - ends[begin] <= END_GROUP_FACTOR * h) ++end;
    if (end - begin > best_size) {
      best_size = end - begin;
      far_end = ends[begin];
    }
    begin = end;
  }
  if (best_size < 2) return std::nullopt;
  return far_end;
}

}  // namespace

TableExtent find_extent(const LayoutTable& table, const LayoutStrategies& strategies) {
  const double h = table.h;
  const std::vector<RuleRun> crossing = crossing_runs(table);
  TableExtent extent;
  find_borders(table, crossing, extent);
  find_window(table, strategies.on(Strategy::clip), extent);

  // Column rules between the borders (or within the wide window), and where
  // the table's own rules end.
  const double rules_left =
      extent.left.value_or(table.left - WINDOW_RATIO * table.span - WINDOW_FACTOR * h);
  const double rules_right =
      extent.right.value_or(table.right + WINDOW_RATIO * table.span + WINDOW_FACTOR * h);
  std::vector<double> xs;
  std::vector<double> ends;
  for (const RuleRun& run : crossing) {
    if (run.at < rules_left - RULE_JOIN_FACTOR * h || run.at > rules_right + RULE_JOIN_FACTOR * h)
      continue;
    xs.push_back(run.at);
    const bool own = run.hi <= table.band_hi + OWN_RULE_OVERSHOOT * h ||
                     (run.at > table.first_left && run.at < table.last_right);
    if (own && run.lo < table.band_lo - FAR_END_MIN_FACTOR * h) ends.push_back(run.lo);
  }
  std::stable_sort(xs.begin(), xs.end());
  for (const double x : xs)
    if (extent.column_rules.empty() ||
        x - extent.column_rules.back() > COLUMN_RULE_MERGE_FACTOR * h)
      extent.column_rules.push_back(x);
  if (strategies.on(Strategy::extent)) extent.far_end = far_end_of(std::move(ends), h);
  return extent;
}

}  // namespace ostrel
