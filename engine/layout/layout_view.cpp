/*
 * Puts a drawing's texts and line segments into the frame of one reading and answers queries for
 * the rules in it. make_view places the texts, add_rules attaches the segments, and mirrored_view
 * derives the upward reading from the finished view. The mirror shares the rules unflipped, so
 * rule_runs converts each query and its answer instead. Rules must be added before mirroring,
 * since the mirror takes over the pointer it finds.
 */
#include "engine/layout/layout_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

#include "engine/layout/layout_tuning.h"

namespace ostrel {
namespace {

using namespace layout_tuning;

bool in_windows(const XWindows& windows, double lo, double hi) {
  const auto after =
      std::partition_point(windows.begin(), windows.end(),
                           [&](const std::pair<double, double>& w) { return w.second < lo; });
  return after != windows.end() && after->first <= hi;
}

TextItem place_text(const DxfText& text, std::size_t index, const ViewTransform& transform) {
  const double width = estimated_text_width(text);
  const auto insertion = transform.to_view(text.x, text.y);
  const std::optional<double> align_x = text.align_x();
  const std::optional<double> align_y = text.align_y();
  // The alignment point counts only with both coordinates; otherwise the insertion point stands in
  // for it.
  const auto aligned = align_x && align_y ? transform.to_view(*align_x, *align_y) : insertion;
  const bool has_align = text.h_align != 0 && align_x.has_value();
  double left = insertion.x;
  switch (has_align ? text.h_align : 0) {
    case 0:
      break;
    case 2:
      left = aligned.x - width;
      break;
    case 3:
    // These two alignments run between two points, so the points give both ends and the estimated
    // width is dropped, here and for the right end below.
    case 5:
      left = std::min(insertion.x, aligned.x);
      break;
    default:
      left = aligned.x - width / 2;
  }
  double right = left + width;
  if (has_align && (text.h_align == 3 || text.h_align == 5))
    right = std::max(insertion.x, aligned.x);

  // The baseline point in the view, and which way "up" of the text points.
  const auto base = transform.to_view(text.effective_x(), text.effective_y());
  // Mirroring puts a text's top below its baseline: a baseline at 10 with height 3 becomes -10 to
  // -13. The swap further down restores lo <= hi.
  const double up = transform.mirrored ? -1.0 : 1.0;
  double lo = base.y;
  double hi = base.y + up * text.height;
  if (has_align && text.h_align == 4) {  // middle: the point is the text's centre
    lo = base.y - text.height / 2;
    hi = base.y + text.height / 2;
  }
  if (lo > hi) std::swap(lo, hi);
  const int kind = !has_align ? 0 : text.h_align == 2 ? 2 : 1;
  return {&text, index, (left + right) / 2, (lo + hi) / 2,      lo,  hi,
          left,  right, text.height,        text.effective_y(), kind};
}

}  // namespace

// The turn comes first and the mirroring last; to_drawing undoes them in the opposite order. At 90
// degrees the point (3, 7) becomes (7, -3), and (7, 3) when mirrored.
ViewTransform::Point ViewTransform::to_view(double x, double y) const {
  Point p{x, y};
  if (rotation == 90) p = {y, -x};
  if (rotation == 270) p = {-y, x};
  if (mirrored) p.y = -p.y;
  return p;
}

ViewTransform::Point ViewTransform::to_drawing(double x, double y) const {
  if (mirrored) y = -y;
  if (rotation == 90) return {-y, x};
  if (rotation == 270) return {y, -x};
  return {x, y};
}

XWindows merge_windows(XWindows windows) {
  std::sort(windows.begin(), windows.end());
  XWindows merged;
  for (const auto& window : windows) {
    if (!merged.empty() && window.first <= merged.back().second) {
      // The larger end is kept because a window may lie wholly inside the one before: 0..10, 2..5
      // and 8..12 merge into 0..12.
      merged.back().second = std::max(merged.back().second, window.second);
    } else {
      merged.push_back(window);
    }
  }
  return merged;
}

View make_view(std::span<const DxfText> texts, ViewTransform transform,
               const std::function<bool(std::size_t)>& keep, const XWindows& windows) {
  View view;
  view.transform = transform;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const bool kept = keep(i);
    // Without windows a text that is not kept has no other way in, so its placing is spared.
    if (!kept && windows.empty()) continue;
    TextItem item = place_text(texts[i], i, transform);
    if (kept || in_windows(windows, item.left, item.right)) view.items.push_back(item);
  }
  view.by_y.resize(view.items.size());
  std::iota(view.by_y.begin(), view.by_y.end(), std::size_t{0});
  std::stable_sort(view.by_y.begin(), view.by_y.end(),
                   [&](std::size_t a, std::size_t b) { return view.items[a].y > view.items[b].y; });
  return view;
}

// The view must not be mirrored: rule_runs negates Y for mirrored views, and rules stored mirrored
// would be flipped twice.
void add_rules(View& view, SegmentView segments, const XWindows& windows) {
  auto rules = std::make_shared<ViewRules>();
  // The windows' span in drawing coordinates: the view's X is the drawing's
  // X, its Y (turned by 90°) or -Y (by 270°).
  constexpr double INF = std::numeric_limits<double>::infinity();
  // Merged windows are ascending, so the first start and the last end enclose them all. Without
  // windows the range is inverted, and the test inside the callback rejects whatever still
  // arrives.
  const double low = windows.empty() ? INF : windows.front().first;
  const double high = windows.empty() ? -INF : windows.back().second;
  const int rotation = view.transform.rotation;
  const Coordinate along = rotation == 90 || rotation == 270 ? Coordinate::y : Coordinate::x;
  // At 270 degrees the view's X is the drawing's -Y, so the ends change sign and place: 5..20
  // becomes -20..-5.
  const auto [from, to] = rotation == 270 ? std::pair{-high, -low} : std::pair{low, high};
  segments.for_each_meeting(along, from, to, [&](const Segment& s) {
    const auto a = view.transform.to_view(s.x1, s.y1);
    const auto b = view.transform.to_view(s.x2, s.y2);
    // The range asked for also covers the gaps between windows; segments lying only in a gap are
    // dropped here.
    if (!in_windows(windows, std::min(a.x, b.x), std::max(a.x, b.x))) return;
    const double dx = std::abs(b.x - a.x);
    const double dy = std::abs(b.y - a.y);
    // Rules are drawn along the axes: points, slanted lines and NaN are none.
    if (!(std::min(dx, dy) <= MAX_RULE_SLANT * std::max(dx, dy))) return;
    // The longer extent decides the axis and the shorter one is kept as slant: a segment 10 high
    // drifting 2 sideways is a vertical at its middle X with slant 2.
    if (dy >= dx) {
      rules->verticals.push_back({(a.x + b.x) / 2, std::min(a.y, b.y), std::max(a.y, b.y), dx});
    } else {
      rules->horizontals.push_back({(a.y + b.y) / 2, std::min(a.x, b.x), std::max(a.x, b.x), dy});
    }
  });
  const auto by_at = [](const AxisSegment& p, const AxisSegment& q) { return p.at < q.at; };
  // runs_of finds its first segment by binary search on this order.
  std::stable_sort(rules->verticals.begin(), rules->verticals.end(), by_at);
  std::stable_sort(rules->horizontals.begin(), rules->horizontals.end(), by_at);
  view.rules = std::move(rules);
}

View mirrored_view(const View& view) {
  View mirrored;
  mirrored.transform = {view.transform.rotation, !view.transform.mirrored};
  mirrored.items.reserve(view.items.size());
  for (const TextItem& item : view.items) {
    TextItem flipped = item;
    // Negating Y exchanges the ends: an extent of 4..7 becomes -7..-4. X and the drawing's own Y
    // stay as they are.
    flipped.y = -item.y;
    flipped.lo = -item.hi;
    flipped.hi = -item.lo;
    mirrored.items.push_back(flipped);
  }
  // Highest first again; texts level with each other keep their order.
  mirrored.by_y.reserve(view.by_y.size());
  // Walks the old order from its lowest group of level texts to its highest, copying each group
  // forwards. With a at 5 and b, c at 3, the result is b, c, a; plain reversal would give c, b, a.
  // This avoids a second sort.
  for (auto end = view.by_y.end(); end != view.by_y.begin();) {
    auto begin = std::prev(end);
    while (begin != view.by_y.begin() && view.items[*std::prev(begin)].y == view.items[*begin].y)
      --begin;
    mirrored.by_y.insert(mirrored.by_y.end(), begin, end);
    end = begin;
  }
  mirrored.rules = view.rules;
  return mirrored;
}

namespace {

std::vector<RuleRun> runs_of(const std::vector<AxisSegment>& segments, double from, double to,
                             double lo, double hi, double max_slant, double tolerance) {
  const auto first = std::partition_point(segments.begin(), segments.end(),
                                          [&](const AxisSegment& s) { return s.at < from; });
  std::vector<AxisSegment> picked;
  for (auto it = first; it != segments.end() && it->at <= to; ++it)
    if (it->slant < max_slant && it->hi >= lo && it->lo <= hi) picked.push_back(*it);

  std::vector<RuleRun> runs;
  for (std::size_t begin = 0; begin < picked.size();) {
    // A group is measured from its first segment, not from neighbour to neighbour, so it cannot
    // creep: with tolerance 1, positions 0, 0.8 and 1.6 give one group of two and one of one.
    std::size_t end = begin + 1;
    while (end < picked.size() && picked[end].at - picked[begin].at <= tolerance) ++end;
    std::stable_sort(picked.begin() + static_cast<std::ptrdiff_t>(begin),
                     picked.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const AxisSegment& p, const AxisSegment& q) { return p.lo < q.lo; });
    // Read after the sort by lo, so the line takes the position of the segment that starts first
    // along the axis, not the smallest position in the group.
    const double at = picked[begin].at;
    RuleRun run{at, picked[begin].lo, picked[begin].hi};
    for (std::size_t i = begin + 1; i < end; ++i) {
      // With tolerance 1, 0..5 and 6..9 join into 0..9, while 7..9 would start a new run. Taking
      // the larger end keeps a short segment inside a long one from cutting the run back.
      if (picked[i].lo <= run.hi + tolerance) {
        run.hi = std::max(run.hi, picked[i].hi);
      } else {
        runs.push_back(run);
        run = {at, picked[i].lo, picked[i].hi};
      }
    }
    runs.push_back(run);
    begin = end;
  }
  return runs;
}

}  // namespace

std::vector<RuleRun> rule_runs(const View& view, Axis axis, double from, double to, double lo,
                               double hi, double max_slant, double tolerance) {
  // A view from make_view alone has no rules yet.
  if (!view.rules) return {};
  const bool mirrored = view.transform.mirrored;
  if (axis == Axis::vertical) {
    if (!mirrored) return runs_of(view.rules->verticals, from, to, lo, hi, max_slant, tolerance);
    // A vertical rule keeps its X under mirroring; only its extent is negated, so the range is
    // asked for with its ends exchanged and each run is turned back the same way.
    std::vector<RuleRun> runs =
        runs_of(view.rules->verticals, from, to, -hi, -lo, max_slant, tolerance);
    for (RuleRun& run : runs) run = {run.at, -run.hi, -run.lo};
    return runs;
  }
  if (!mirrored) return runs_of(view.rules->horizontals, from, to, lo, hi, max_slant, tolerance);
  // For horizontal rules the mirrored Y is the position itself: 10..30 in the view is looked up as
  // -30..-10. Negating the positions found would leave them descending, hence the reversal.
  std::vector<RuleRun> runs =
      runs_of(view.rules->horizontals, -to, -from, lo, hi, max_slant, tolerance);
  std::reverse(runs.begin(), runs.end());
  for (RuleRun& run : runs) run.at = -run.at;
  return runs;
}

}  // namespace ostrel
