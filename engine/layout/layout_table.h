// A header candidate placed in a view: the frame every strategy measures by.
// h is the mean height of its headings, L and R its outer heading centres,
// S = R - L; the header band is the Y extent of all its headings.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/layout/header_candidates.h"
#include "engine/layout/layout_view.h"

namespace ostrel {

struct LayoutTable {
  const View* view;
  std::vector<HeaderMember> members;
  std::vector<MemberBox> boxes;   // one per member
  double h, left, right, span;    // h, L, R, S
  double band_lo, band_hi;        // the header band along Y; data lies below it
  double first_left, last_right;  // left end of the leftmost heading, right end of the rightmost

  double band_middle() const { return (band_lo + band_hi) / 2; }
};

LayoutTable make_layout_table(const View& view, const HeaderCandidate& candidate);

}  // namespace ostrel
