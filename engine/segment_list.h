// The segments of a drawing: its own, and those its insertions place. A
// block's segments are kept once, and where an insertion puts them is worked
// out each time they are visited: symbols are inserted many thousand times,
// and their placed lines would otherwise be most of a large drawing's memory.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/dxf_text_reader.h"
#include "engine/large_arrays.h"

namespace ostrel {

// A straight segment in drawing units, end points in file order.
struct Segment {
  double x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

// A segment of a block as one placement puts it.
inline Segment place_segment(const Segment& s, const InsertPlacement& placement) {
  const Point start = placement.place(s.x1, s.y1);
  const Point end = placement.place(s.x2, s.y2);
  return {start.x, start.y, end.x, end.y};
}

// One insertion's placement, and the insertion that holds it when it lies
// in a block.
struct PlacementLevel {
  static constexpr std::size_t OUTERMOST = SIZE_MAX;
  InsertPlacement placement;
  std::size_t outer = OUTERMOST;  // the level of the insertion holding this one
};

// One of the drawing's two coordinates.
enum class Coordinate { x, y };

// The smallest box holding a set of placed segments; unbounded once one of
// them has a coordinate that is not finite.
struct Extent {
  static constexpr double INF = std::numeric_limits<double>::infinity();
  double min_x = INF, min_y = INF, max_x = -INF, max_y = -INF;

  void add(const Segment& s) {
    add(s.x1, s.y1);
    add(s.x2, s.y2);
  }
  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
      min_x = min_y = -INF;
      max_x = max_y = INF;
      return;
    }
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
  }
  // The box that `placement` puts this one in. Each placed coordinate rises
  // or falls with each coordinate it is worked out from, rounding included,
  // so the placed corners bound every point of the box as placed.
  Extent placed(const InsertPlacement& placement) const {
    Extent box;
    for (const double x : {min_x, max_x})
      for (const double y : {min_y, max_y}) {
        const Point corner = placement.place(x, y);
        box.add(corner.x, corner.y);
      }
    return box;
  }
  // Whether the box reaches into [low, high] in `coordinate` (or may: a NaN
  // bound rules nothing out).
  bool meets(Coordinate coordinate, double low, double high) const {
    const double from = coordinate == Coordinate::x ? min_x : min_y;
    const double to = coordinate == Coordinate::x ? max_x : max_y;
    return !(to < low || from > high);
  }
};

// The segments of one block as one insertion places them: `count` segments
// of the block store from `first`, each point taken through `level` and the
// levels outside it, all within `extent`. A run at level STORED is of
// segments placed already: `count` of the stored ones from `first`.
struct PlacedRun {
  static constexpr std::size_t STORED = SIZE_MAX;
  std::size_t first = 0;
  std::size_t count = 0;
  std::size_t level = 0;
  Extent extent;
};

// A look at segments kept elsewhere, as std::span is for a vector: its own
// segments in order, then each run's placed segments in turn.
class SegmentView {
 public:
  SegmentView() = default;
  // Implicit, as from a vector to a span: a plain list is a view too.
  SegmentView(std::span<const Segment> own) : own_(own) {}
  SegmentView(const std::vector<Segment>& own) : own_(own) {}
  SegmentView(std::span<const Segment> own, const Segment* blocks, std::span<const Segment> stored,
              std::span<const PlacedRun> runs, std::span<const PlacementLevel> levels,
              std::size_t placed)
      : own_(own),
        blocks_(blocks),
        stored_(stored),
        runs_(runs),
        levels_(levels),
        placed_(placed) {}

  std::size_t size() const { return own_.size() + placed_; }
  bool empty() const { return size() == 0; }

  // Calls `visit` with every segment, in order.
  template <typename Visit>
  void for_each(Visit&& visit) const {
    for_each_meeting(Coordinate::x, -Extent::INF, Extent::INF, std::forward<Visit>(visit));
  }

  // Calls `visit`, in order, with every segment that reaches into [low,
  // high] in `coordinate`, and with others: only insertions placed wholly
  // outside are passed over, which spares working out where their segments go.
  template <typename Visit>
  void for_each_meeting(Coordinate coordinate, double low, double high, Visit&& visit) const {
    for (const Segment& s : own_) visit(s);
    for (const PlacedRun& run : runs_) {
      if (!run.extent.meets(coordinate, low, high)) continue;
      if (run.level == PlacedRun::STORED) {
        for (const Segment& s : stored_.subspan(run.first, run.count)) visit(s);
        continue;
      }
      for (Segment s : std::span(blocks_ + run.first, run.count)) {
        for (std::size_t level = run.level; level != PlacementLevel::OUTERMOST;
             level = levels_[level].outer)
          s = place_segment(s, levels_[level].placement);
        visit(s);
      }
    }
  }

  std::vector<Segment> to_vector() const {
    std::vector<Segment> all;
    all.reserve(size());
    for_each([&](const Segment& s) { all.push_back(s); });
    return all;
  }

 private:
  std::span<const Segment> own_;
  const Segment* blocks_ = nullptr;
  std::span<const Segment> stored_;
  std::span<const PlacedRun> runs_;
  std::span<const PlacementLevel> levels_;
  std::size_t placed_ = 0;
};

// Owns what a SegmentView looks at. The block store is shared by the lists
// of one read (a drawing's own space and its other layouts).
class SegmentList {
 public:
  SegmentList() = default;
  SegmentList(std::vector<Segment> own) : own_(std::move(own)) {}  // a plain list, implicitly
  SegmentList(std::vector<Segment> own, std::shared_ptr<const std::vector<Segment>> blocks)
      : own_(std::move(own)), blocks_(std::move(blocks)) {}

  operator SegmentView() const {  // implicit, as a vector to a span
    return {own_, blocks_ ? blocks_->data() : nullptr, stored_, runs_, levels_, placed_};
  }
  std::size_t size() const { return own_.size() + placed_; }
  bool empty() const { return size() == 0; }
  template <typename Visit>
  void for_each(Visit&& visit) const {
    SegmentView(*this).for_each(std::forward<Visit>(visit));
  }
  template <typename Visit>
  void for_each_meeting(Coordinate coordinate, double low, double high, Visit&& visit) const {
    SegmentView(*this).for_each_meeting(coordinate, low, high, std::forward<Visit>(visit));
  }
  std::vector<Segment> to_vector() const { return SegmentView(*this).to_vector(); }
  friend bool operator==(const SegmentList& a, const SegmentList& b) {
    return a.size() == b.size() && a.to_vector() == b.to_vector();
  }

  void reserve_runs(std::size_t runs) {
    reserve_large(runs_, runs);
    reserve_large(levels_, runs);
  }
  // Adds the placement of one insertion, held by the insertion at `outer`;
  // returns its level.
  std::size_t add_level(const InsertPlacement& placement,
                        std::size_t outer = PlacementLevel::OUTERMOST) {
    levels_.push_back({placement, outer});
    return levels_.size() - 1;
  }
  // Adds `count` segments of the block store from `first`, placed at `level`
  // within `extent`.
  void add_run(std::size_t first, std::size_t count, std::size_t level, const Extent& extent) {
    if (count == 0) return;
    runs_.push_back({first, count, level, extent});
    placed_ += count;
  }
  // Adds a segment placed already, for blocks of so few segments that a run
  // and its level would take more room than the segments.
  void add_placed(const Segment& segment) {
    if (runs_.empty() || runs_.back().level != PlacedRun::STORED)
      runs_.push_back({stored_.size(), 0, PlacedRun::STORED, {}});
    stored_.push_back(segment);
    ++runs_.back().count;
    runs_.back().extent.add(segment);
    ++placed_;
  }

 private:
  std::vector<Segment> own_;
  std::shared_ptr<const std::vector<Segment>> blocks_;
  std::vector<Segment> stored_;
  std::vector<PlacedRun> runs_;
  std::vector<PlacementLevel> levels_;
  std::size_t placed_ = 0;
};

}  // namespace ostrel
