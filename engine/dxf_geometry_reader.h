// Reads the LINE and LWPOLYLINE geometry of an ASCII DXF drawing, block
// insertions resolved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/dxf_lines.h"
#include "engine/segment_list.h"

namespace ostrel {

// Direct segments in file order, then the segments of each insertion in
// insertion order. Throws like parse_dxf.
SegmentList parse_geometry(const std::string& filepath, const ReadOptions& options = {});
SegmentList parse_geometry_lines(const DxfLines& lines);
// Entity readers; `pairs` is left on the next "0" pair or at its limit.
Segment _parse_line_entity_geom(PairCursor& pairs);
void _parse_lwpolyline_entity_geom(PairCursor& pairs, std::vector<Segment>& out);

}  // namespace ostrel
