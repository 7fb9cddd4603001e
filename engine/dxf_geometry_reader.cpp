#include "engine/dxf_geometry_reader.h"

#include <filesystem>
#include <system_error>

#include "engine/dxf_text_reader.h"

namespace ostrel {
namespace {

// The geometry of one block definition, in block coordinates.
struct _BlockGeom {
  std::string name;
  double base_x = 0.0;
  double base_y = 0.0;
  std::vector<Segment> segments;
};

// Reads a LINE or LWPOLYLINE entity into `out`; other entities add nothing.
void read_geometry_entity(std::string_view type, PairCursor& pairs, std::vector<Segment>& out) {
  if (type == "LINE") {
    out.push_back(_parse_line_entity_geom(pairs));
  } else if (type == "LWPOLYLINE") {
    _parse_lwpolyline_entity_geom(pairs, out);
  }
}

}  // namespace

Segment _parse_line_entity_geom(PairCursor& pairs) {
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
      closed = (read_integer(pairs, pair) & 1) != 0;
    } else if (code == "10") {
      current_x = read_real(pairs, pair);
    } else if (code == "20") {
      const Point vertex{current_x, read_real(pairs, pair)};
      if (vertex_count == 0) {
        first = vertex;
      } else {
        out.push_back({last.x, last.y, vertex.x, vertex.y});
      }
      last = vertex;
      ++vertex_count;
    }
  });
  if (closed && vertex_count >= 3) out.push_back({last.x, last.y, first.x, first.y});
}

std::vector<Segment> parse_geometry_lines(const DxfLines& lines) {
  const auto sections = find_sections(lines);
  std::map<std::string, _BlockGeom> blocks;
  if (const auto range = sections.find("BLOCKS"); range != sections.end()) {
    blocks = walk_block_definitions<_BlockGeom>(
        lines, range->second, [](_BlockGeom& block, std::string_view type, PairCursor& pairs) {
          read_geometry_entity(type, pairs, block.segments);
        });
  }
  const auto entities = sections.find("ENTITIES");
  if (entities == sections.end()) return {};

  std::vector<Segment> result;
  std::vector<InsertRef> inserts;
  PairCursor pairs(lines, entities->second.start, entities->second.end);
  for_each_entity(pairs, [&](std::string_view type) {
    if (type == "INSERT") {
      if (auto insert = _parse_insert_entity(pairs)) inserts.push_back(std::move(*insert));
    } else {
      read_geometry_entity(type, pairs, result);
    }
  });

  std::size_t total = result.size();
  for (const InsertRef& insert : inserts)
    if (const auto block = blocks.find(insert.block_name); block != blocks.end())
      total += block->second.segments.size();
  result.reserve(total);
  for (const InsertRef& insert : inserts) {
    const auto block = blocks.find(insert.block_name);
    if (block == blocks.end()) continue;
    const InsertPlacement placement(insert, block->second.base_x, block->second.base_y);
    for (const Segment& s : block->second.segments) {
      const Point start = placement.place(s.x1, s.y1);
      const Point end = placement.place(s.x2, s.y2);
      result.push_back({start.x, start.y, end.x, end.y});
    }
  }
  return result;
}

std::vector<Segment> parse_geometry(const std::string& filepath, const ReadOptions& options) {
  return parse_geometry_lines(DxfLines::read_file(filepath, options));
}

std::optional<std::vector<Segment>> parse_geometry_or_none(const std::string& filepath,
                                                           const ReadOptions& options) {
  try {
    return parse_geometry(filepath, options);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::future<std::optional<std::vector<Segment>>> read_geometry_beside(const std::string& filepath,
                                                                      const ReadOptions& options) {
  std::error_code ignored;
  const auto policy = std::filesystem::is_regular_file(filepath, ignored) ? std::launch::async
                                                                          : std::launch::deferred;
  return std::async(policy, parse_geometry_or_none, filepath, options);
}

}  // namespace ostrel
