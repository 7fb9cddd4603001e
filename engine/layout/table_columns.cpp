// Serves tables with column rules (zones), tables without them (anchors:
// left-aligned names near a centred heading stay in their column) and
// headings outside the dictionary (unknown: their cells do not pour into a
// neighbour).
#include "engine/layout/table_columns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/layout/layout_tuning.h"

namespace ostrel {
namespace {

using namespace layout_tuning;

constexpr double INF = std::numeric_limits<double>::infinity();

// The other texts of the header band inside the window: parts of headings
// ("FIND" over "NO.") or headings outside the dictionary.
std::vector<std::size_t> band_texts(const LayoutTable& table, const TableExtent& extent,
                                    std::vector<std::size_t>& header_items) {
  const View& view = *table.view;
  std::vector<std::size_t> others;
  // The search relies on by_y running from the highest Y down: it skips the texts above the band,
  // and the loop can stop at the first one below it.
  const auto first = std::partition_point(view.by_y.begin(), view.by_y.end(), [&](std::size_t i) {
    return view.items[i].y > table.band_hi;
  });
  for (auto it = first; it != view.by_y.end() && view.items[*it].y >= table.band_lo; ++it) {
    const TextItem& item = view.items[*it];
    if (item.x < extent.window_left || item.x > extent.window_right) continue;
    // Needs header_items ascending on entry. The new texts wait in `others` until the loop ends,
    // so the searched list stays sorted.
    if (std::binary_search(header_items.begin(), header_items.end(), *it)) continue;
    others.push_back(*it);
  }
  // The caller's list grows whether or not the unknown strategy is on, so band texts are kept out
  // of the data rows even when they form no column.
  header_items.insert(header_items.end(), others.begin(), others.end());
  std::sort(header_items.begin(), header_items.end());
  return others;
}

// Takes the first unstacked heading with a key and falls back to a stacked one only when no
// unstacked heading has any; empty when none does.
std::string zone_key(const LayoutTable& table, const std::vector<std::size_t>& members) {
  for (const bool stacked : {false, true})
    for (const std::size_t m : members)
      if (table.members[m].stacked == stacked && !table.members[m].key().empty())
        return table.members[m].key();
  return {};
}

// The zones between the column rules, open outwards where a border is
// missing; a zone without a heading is a column only for `unknown`.
std::vector<LayoutColumn> zone_columns(const LayoutTable& table, const TableExtent& extent,
                                       bool unknown) {
  std::vector<double> edges;
  // With rules at 0, 10 and 20 and no left border, the edges become -INF, 0, 10, 20: three zones,
  // the first open to the left.
  if (!extent.left) edges.push_back(-INF);
  edges.insert(edges.end(), extent.column_rules.begin(), extent.column_rules.end());
  if (!extent.right) edges.push_back(INF);
  std::vector<LayoutColumn> columns;
  for (std::size_t z = 0; z + 1 < edges.size(); ++z) {
    std::vector<std::size_t> inside;
    // Half-open zones: a heading centred exactly on a rule belongs to the zone on its right, so no
    // heading counts twice.
    for (std::size_t m = 0; m < table.boxes.size(); ++m)
      if (table.boxes[m].x >= edges[z] && table.boxes[m].x < edges[z + 1]) inside.push_back(m);
    // A zone left out leaves a gap and does not widen its neighbours: column_of finds nothing for
    // a text standing there.
    if (inside.empty() && !unknown) continue;
    // The midpoint is infinite for a zone open on one side; column_of does not read x when the
    // table is ruled.
    double x = (edges[z] + edges[z + 1]) / 2;
    if (!inside.empty()) x = table.boxes[inside.front()].x;
    columns.push_back({zone_key(table, inside), edges[z], edges[z + 1], x, inside.empty()});
  }
  return columns;
}

// Without rules: the headings' spans, headings stacked over each other one
// column, and a column for each text of the header band (`others`) under no
// heading; left to right.
std::vector<LayoutColumn> span_columns(const LayoutTable& table,
                                       const std::vector<std::size_t>& others) {
  std::vector<std::size_t> order(table.members.size());
  for (std::size_t m = 0; m < order.size(); ++m) order[m] = m;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return table.boxes[a].x < table.boxes[b].x;
  });
  std::vector<LayoutColumn> columns;
  for (std::size_t begin = 0; begin < order.size();) {
    std::size_t end = begin + 1;
    // Measured from the slot's first centre, not the previous one, so close headings cannot chain:
    // with h 10, centres 100, 106 and 112 give one column for the first two and another for 112.
    while (end < order.size() && table.boxes[order[end]].x - table.boxes[order[begin]].x < table.h)
      ++end;
    const std::vector<std::size_t> slot(order.begin() + static_cast<std::ptrdiff_t>(begin),
                                        order.begin() + static_cast<std::ptrdiff_t>(end));
    LayoutColumn column{zone_key(table, slot), INF, -INF, 0};
    for (const std::size_t m : slot) {
      column.left = std::min(column.left, table.boxes[m].left);
      column.right = std::max(column.right, table.boxes[m].right);
    }
    column.x = (column.left + column.right) / 2;
    columns.push_back(std::move(column));
    begin = end;
  }
  for (const std::size_t i : others) {
    const TextItem& item = table.view->items[i];
    // Columns added for earlier texts count too, so unknown words stacked over each other make one
    // column: after a text spanning 40 to 60, one centred at 55 adds none.
    const bool under_a_heading =
        std::any_of(columns.begin(), columns.end(),
                    [&](const LayoutColumn& c) { return item.x >= c.left && item.x <= c.right; });
    if (!under_a_heading) columns.push_back({"", item.left, item.right, item.x, true});
  }
  // column_of scans the columns by position for justified texts, so the added ones must be sorted
  // in among the headings.
  std::stable_sort(columns.begin(), columns.end(),
                   [](const LayoutColumn& a, const LayoutColumn& b) { return a.x < b.x; });
  return columns;
}

}  // namespace

TableColumns find_columns(const LayoutTable& table, const TableExtent& extent,
                          const LayoutStrategies& strategies) {
  TableColumns result;
  for (const HeaderMember& member : table.members)
    result.header_items.insert(result.header_items.end(), member.parts.begin(), member.parts.end());
  // band_texts searches this list by bisection, so it must be sorted before the call.
  std::sort(result.header_items.begin(), result.header_items.end());
  const std::vector<std::size_t> others = band_texts(table, extent, result.header_items);
  const bool unknown = strategies.on(Strategy::unknown);
  // Three rules enclose at least two zones; with fewer, the headings' spans serve instead.
  if (extent.column_rules.size() >= 3) {
    result.ruled = true;
    result.columns = zone_columns(table, extent, unknown);
    return result;
  }
  result.columns = span_columns(table, unknown ? others : std::vector<std::size_t>{});
  result.anchors = strategies.on(Strategy::anchors);
  return result;
}

double anchor_of(const TextItem& item) {
  // Capped at half the width, so a narrow text's anchor stops at its middle: for one from 100 to
  // 104 the inset is at most 2.
  const double inset = std::min(ANCHOR_INSET * item.height, (item.right - item.left) / 2);
  if (item.h_align == 0) return item.left + inset;
  if (item.h_align == 2) return item.right - inset;
  return item.x;
}

// Only an empty column list or a ruled table can yield nothing; without rules even a far-off text
// gets a column, so callers limit the window beforehand.
std::optional<std::size_t> column_of(const TableColumns& table, const TextItem& item) {
  const std::vector<LayoutColumn>& columns = table.columns;
  if (columns.empty()) return std::nullopt;
  const double anchor = anchor_of(item);
  if (table.ruled) {
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (anchor >= columns[c].left && anchor < columns[c].right) return c;
    return std::nullopt;
  }
  if (table.anchors && item.h_align == 0) {
    // The first column ending right of the text's start: with spans 0 to 20 and 50 to 70, a start
    // at 15 gives the first, 30 the second, and 80 falls through to the last.
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c].right > item.left) return c;
    return columns.size() - 1;
  }
  if (table.anchors && item.h_align == 2) {
    // The mirror case, scanned from the right: with the same spans, a text ending at 45 goes to
    // the first column. The decrement inside the test keeps the unsigned index from wrapping.
    for (std::size_t c = columns.size(); c-- > 0;)
      if (columns[c].left < item.right) return c;
    return 0;
  }
  std::size_t best = 0;
  // Compares centres, not anchors; the strict comparison leaves a tie with the left column.
  for (std::size_t c = 1; c < columns.size(); ++c)
    if (std::abs(columns[c].x - item.x) < std::abs(columns[best].x - item.x)) best = c;
  return best;
}

}  // namespace ostrel
