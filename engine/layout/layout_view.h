// The drawing as one reading sees it: turned so that the list's header reads
// left to right, and mirrored so that its rows run downwards. Every strategy
// works in such a view; positions are mapped back only for the report.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"

namespace ostrel {

// How the drawing is turned into a view: first turned back by `rotation`
// degrees (0, 90 or 270), then, when `mirrored`, Y negated (a list read
// upwards becomes a list read downwards).
struct ViewTransform {
  int rotation = 0;
  bool mirrored = false;

  struct Point {
    double x, y;
  };
  Point to_view(double x, double y) const;
  Point to_drawing(double x, double y) const;
};

// One text in view coordinates.
struct TextItem {
  const DxfText* text;
  std::size_t index;   // of the text among the drawing's texts
  double x;            // middle of its estimated span
  double y;            // middle of its height
  double lo, hi;       // its extent along Y
  double left, right;  // its estimated extent along X
  double height;
  double drawing_y;  // effective Y in the drawing: the larger, the higher a line was drawn
  int h_align;       // 0 left, 2 right, anything else centred
};

// An axis-parallel segment of the view (as long along its axis as across).
struct AxisSegment {
  double at;      // X of a vertical segment, Y of a horizontal one (its middle)
  double lo, hi;  // its extent along the axis
  double slant;   // how far it strays across the axis
};

// A rule: segments on one line joined end to end.
struct RuleRun {
  double at, lo, hi;
};

// The axis-parallel segments of a drawing turned into a view (not mirrored).
struct ViewRules {
  std::vector<AxisSegment> verticals;    // by `at`
  std::vector<AxisSegment> horizontals;  // by `at`
};

struct View {
  ViewTransform transform;
  std::vector<TextItem> items;    // one per text, in the texts' order
  std::vector<std::size_t> by_y;  // item indices, highest Y first
  // Shared by a view and its mirror, read through vertical_runs and horizontal_runs.
  std::shared_ptr<const ViewRules> rules;
};

enum class Axis { vertical, horizontal };

// Stretches of the view's X axis, ascending and apart: where tables may stand.
using XWindows = std::vector<std::pair<double, double>>;
XWindows merge_windows(XWindows windows);

// The texts of the drawing in a view, without its rules: those `keep` (called
// with a text's index) keeps, and those whose middle lies in `windows`.
View make_view(std::span<const DxfText> texts, ViewTransform transform,
               const std::function<bool(std::size_t)>& keep, const XWindows& windows);
// Adds the drawing's rules that reach into `windows` to a view made by
// make_view (not mirrored).
void add_rules(View& view, SegmentView segments, const XWindows& windows);
// The same view mirrored (read upwards), sharing its rules; linear time.
View mirrored_view(const View& view);

// The rules of the view along one axis with `at` in [from, to], straying less
// than `max_slant` and overlapping [lo, hi] along the axis: segments within
// `tolerance` of a group's first are one line, and their extents join while
// the next one starts no later than the run's end plus `tolerance`. Ordered by
// `at`, then `lo`. Nothing for a view without rules.
std::vector<RuleRun> rule_runs(const View& view, Axis axis, double from, double to, double lo,
                               double hi, double max_slant, double tolerance);

}  // namespace ostrel
