// Rule lines for table fixtures: single rules, rows of rules with one extent, and joined sets.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/dxf_geometry_reader.h"

namespace ostrel::testing {

inline Segment hline(double y, double x1, double x2) { return {x1, y, x2, y}; }
inline Segment vline(double x, double y1, double y2) { return {x, y1, x, y2}; }

// One horizontal rule at each y, all from x1 to x2.
inline std::vector<Segment> hlines(std::span<const double> ys, double x1, double x2) {
  std::vector<Segment> out;
  for (const double y : ys) out.push_back(hline(y, x1, x2));
  return out;
}

// One vertical rule at each x, all from y1 to y2.
inline std::vector<Segment> vlines(std::span<const double> xs, double y1, double y2) {
  std::vector<Segment> out;
  for (const double x : xs) out.push_back(vline(x, y1, y2));
  return out;
}

// The same segments as a drawing that places each of them by an insertion
// of its own, so that a search in a band passes over those wholly outside.
inline SegmentList placed_one_by_one(const std::vector<Segment>& segments) {
  SegmentList list({}, std::make_shared<const std::vector<Segment>>(segments));
  const std::size_t level = list.add_level(InsertPlacement(InsertRef{}, 0, 0));  // in place
  for (std::size_t i = 0; i < segments.size(); ++i) {
    Extent extent;
    extent.add(segments[i]);
    list.add_run(i, 1, level, extent);
  }
  return list;
}

// Both sets, a's first.
inline std::vector<Segment> cat(std::vector<Segment> a, const std::vector<Segment>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace ostrel::testing
