// Serves lists that are not alone on the sheet: the frame's zone letters, a
// second list or the title block beside a list stay out of it (clip), and a
// list with blank ruled rows or longer than any fixed depth is read down to
// where its own column rules end (extent). The sheet frame is no evidence of
// a table: its rules run on far past the header's outer side.
#include "engine/layout/table_extent.h"
#include "engine/layout/layout_tuning.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel {
namespace {

using namespace layout_tuning;

}  // namespace

TableExtent find_extent(const LayoutTable& table, const LayoutStrategies& strategies) {
  const View& view = *table.view;
  const double h = table.h;
  constexpr double INF = std::numeric_limits<double>::infinity();
  const auto runs =
      rule_runs(view, Axis::vertical, table.left - REACH_RATIO * table.span - REACH_FACTOR * h,
                table.right + REACH_RATIO * table.span + REACH_FACTOR * h, -INF, INF,
                RULE_SLANT_FACTOR * h, RULE_JOIN_FACTOR * h);
  std::vector<RuleRun> crossing;
  for (const RuleRun& run : runs)
    if (run.hi > table.band_middle() && run.lo < table.band_lo - INTO_DATA_FACTOR * h)
      crossing.push_back(run);

  // The outer headings: a border lies outside their middle halves.
  const auto [first, last] =
      std::minmax_element(table.boxes.begin(), table.boxes.end(),
                          [](const MemberBox& a, const MemberBox& b) { return a.x < b.x; });
  const double inner_left = (first->x + first->left) / 2;
  const double inner_right = (last->x + last->right) / 2;

  TableExtent extent;
  for (const RuleRun& run : crossing) {
    if (run.at < inner_left && (!extent.left || run.at > *extent.left)) extent.left = run.at;
    if (run.at > inner_right && (!extent.right || run.at < *extent.right)) extent.right = run.at;
  }
  const double wide_left = table.left - WINDOW_RATIO * table.span - WINDOW_FACTOR * h;
  const double wide_right = table.right + WINDOW_RATIO * table.span + WINDOW_FACTOR * h;
  const double rules_left = extent.left.value_or(wide_left);
  const double rules_right = extent.right.value_or(wide_right);
  const bool clip = strategies.on(Strategy::clip);
  extent.window_left = clip ? rules_left : wide_left;
  // Without a left border, the first column's cells stand under its heading,
  // no farther out than the header's first column pitch: what lies beyond is
  // the drawing beside the list (wire numbers of a diagram, notes).
  if (clip && !extent.left) {
    std::vector<double> centres;
    for (const MemberBox& box : table.boxes) centres.push_back(box.x);
    std::sort(centres.begin(), centres.end());
    // Headings stacked over the first one share its column.
    const auto second = std::upper_bound(centres.begin(), centres.end(), centres.front() + h);
    if (second != centres.end())
      extent.window_left = std::max(extent.window_left, table.first_left - (*second - centres[0]));
  }
  extent.window_right = clip ? rules_right : wide_right;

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
  for (const double x : xs) {
    if (extent.column_rules.empty() ||
        x - extent.column_rules.back() > COLUMN_RULE_MERGE_FACTOR * h) {
      extent.column_rules.push_back(x);
    }
  }

  if (strategies.on(Strategy::extent)) {
    // The largest group of rule ends, the farthest among equals.
    std::stable_sort(ends.begin(), ends.end());
    std::size_t best_size = 0;
    for (std::size_t begin = 0; begin < ends.size();) {
      std::size_t end = begin + 1;
      while (end < ends.size() && ends[end] - ends[begin] <= END_GROUP_FACTOR * h) ++end;
      if (end - begin > best_size) {
        best_size = end - begin;
        extent.far_end = ends[begin];
      }
      begin = end;
    }
    if (best_size < 2) extent.far_end.reset();
  }
  return extent;
}

}  // namespace ostrel
