/*
 * Measures a header candidate in a view, folding the boxes of its headings into a band, outer
 * centres, outer ends and a mean height. The result points at the view, which must outlive it.
 */
#include "engine/layout/layout_table.h"

#include <algorithm>
#include <limits>

namespace ostrel {

LayoutTable make_layout_table(const View& view, const HeaderCandidate& candidate) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  LayoutTable table{&view, candidate.members, {}, 0, INF, -INF, 0, INF, -INF, INF, -INF};
  std::size_t line_members = 0;
  double height_sum = 0;
  for (const HeaderMember& member : table.members) {
    const MemberBox box = member_box(view, member);
    table.boxes.push_back(box);
    table.band_lo = std::min(table.band_lo, box.lo);
    table.band_hi = std::max(table.band_hi, box.hi);
    table.first_left = std::min(table.first_left, box.left);
    table.last_right = std::max(table.last_right, box.right);
    ++line_members;
    height_sum += box.height;
    table.left = std::min(table.left, box.x);
    table.right = std::max(table.right, box.x);
  }
  table.h = line_members ? height_sum / static_cast<double>(line_members) : 0;
  // At least h, so a single heading, whose two outer centres coincide, still has a width to take
  // shares of.
  table.span = std::max(table.right - table.left, table.h);
  return table;
}

}  // namespace ostrel
