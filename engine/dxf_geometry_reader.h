// Reads the LINE and LWPOLYLINE geometry of an ASCII DXF drawing, block
// insertions resolved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/dxf_lines.h"

namespace ostrel {

// A straight segment in drawing units, end points in file order.
struct Segment {
  double x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

// Direct segments in file order, then the segments of each insertion in
// insertion order. Throws like parse_dxf.
std::vector<Segment> parse_geometry(const std::string& filepath, const ReadOptions& options = {});
std::vector<Segment> parse_geometry_lines(const DxfLines& lines);
// Entity readers; `pairs` is left on the next "0" pair or at its limit.
Segment _parse_line_entity_geom(PairCursor& pairs);
void _parse_lwpolyline_entity_geom(PairCursor& pairs, std::vector<Segment>& out);

}  // namespace ostrel
