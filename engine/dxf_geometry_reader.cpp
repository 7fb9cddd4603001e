/*
 * Turns the group pairs of LINE and LWPOLYLINE entities into segments, and offers geometry-only
 * reads of a whole drawing. The entity readers each consume one entity from the caller's cursor.
 * The parse functions run the general drawing reader with texts switched off and rethrow its
 * recorded geometry failure as ValueError.
 */
#include "engine/dxf_geometry_reader.h"

#include "engine/dxf_drawing_reader.h"
#include "engine/errors.h"
#include "engine/large_arrays.h"

namespace ostrel {

Segment _parse_line_entity_geom(PairCursor& pairs) {
  // A coordinate whose group is absent stays 0.
  Segment segment{0.0, 0.0, 0.0, 0.0};
  for_each_group(pairs, [&](const GroupPair& pair) {
    const std::string_view code = pair.code;
    if (code == "10") {
      segment.x1 = read_real(pairs, pair);
    } else if (code == "20") {
      segment.y1 = read_real(pairs, pair);
    } else if (code == "11") {
      segment.x2 = read_real(pairs, pair);
    } else if (code == "21") {
      segment.y2 = read_real(pairs, pair);
    }
  });
  return segment;
}

void _parse_lwpolyline_entity_geom(PairCursor& pairs, std::vector<Segment>& out) {
  // Segments are appended as the vertices arrive; only the first and the
  // latest vertex are kept for the closing segment.
  bool closed = false;
  std::size_t vertex_count = 0;
  double current_x = 0.0;
  Point first{0.0, 0.0};
  Point last{0.0, 0.0};
  for_each_group(pairs, [&](const GroupPair& pair) {
    const std::string_view code = pair.code;
    if (code == "70") {
      // Only bit 0 counts: 129 closes, 128 does not.
      closed = (read_integer(pairs, pair) & 1) != 0;
    } else if (code == "10") {
      current_x = read_real(pairs, pair);
    } else if (code == "20") {
      // The 20 group completes a vertex, so its 10 must come first.
      const Point vertex{current_x, read_real(pairs, pair)};
      if (vertex_count == 0) {
        first = vertex;
      } else {
        push_large(out, Segment{last.x, last.y, vertex.x, vertex.y});
      }
      last = vertex;
      ++vertex_count;
    }
  });
  // Decided after the loop, as 70 may follow vertices. Closed (0,0), (4,0), (4,3) gets (4,3)-(0,0)
  // here as its third segment; with two vertices, closing would only retrace the one segment.
  if (closed && vertex_count >= 3) push_large(out, Segment{last.x, last.y, first.x, first.y});
}

namespace {

// The segments of a read, or the reason they could not be read as the failure.
SegmentList segments_or_throw(DrawingContent content) {
  if (content.geometry_failure) throw ValueError(*content.geometry_failure);
  return std::move(content.segments);
}

}  // namespace

SegmentList parse_geometry_lines(const DxfLines& lines) {
  return segments_or_throw(read_drawing_lines(lines, {.texts = false}));
}

SegmentList parse_geometry(const std::string& filepath, const ReadOptions& options) {
  return segments_or_throw(read_drawing(filepath, options, {.texts = false}));
}

}  // namespace ostrel
