// Reads what the extraction takes from a drawing (its texts and its line
// geometry, block insertions resolved) in one walk over the group pairs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_lines.h"
#include "engine/dxf_text_reader.h"
#include "engine/segment_list.h"

namespace ostrel {

// The parts of a drawing a read collects; a part left out is not looked at,
// so its damage cannot fail the read.
struct DrawingParts {
  bool texts = true;
  bool geometry = true;
  // Kinds of entity the layout-aware reading adds; the specified reading
  // reads none of them.
  bool mtext = false;          // MTEXT, as texts of the same look
  bool attributes = false;     // the visible ATTRIB values of insertions
  bool nested_blocks = false;  // insertions inside block definitions
  bool old_polylines = false;  // POLYLINE/VERTEX, as segments
  bool table_objects = false;  // ACAD_TABLE, placed like an insertion of its block
  bool other_layouts = false;  // the *Paper_Space<n> blocks, each a sheet of its own
};

// One paper-space layout other than the one the drawing's entities hold, in
// its own coordinates.
struct DrawingSheet {
  std::string name;  // its block's name
  TextList texts;
  SegmentList segments;
};

struct DrawingContent {
  // Every text: the direct texts in file order, then for each insertion in
  // file order the texts of its block. Every list of the content (the other
  // layouts' too) shares one store of bytes.
  TextList texts;
  // Direct segments in file order, then the segments of each insertion in
  // insertion order. Empty when the geometry could not be read.
  SegmentList segments;
  // Why the geometry could not be read (a LINE or LWPOLYLINE holding a value
  // that is no number); every caller then treats the drawing as one without
  // lines. None when it was read.
  std::optional<std::string> geometry_failure;
  // The code page a drawing that is not UTF-8 was read in ("ANSI_932"); empty for UTF-8.
  std::string code_page;
  // The code page the drawing declared where its bytes read as another.
  std::string overruled_code_page;
  // With ReadOptions::skip_damaged, the entities left out as damaged.
  std::size_t skipped_entities = 0;
  // With DrawingParts::other_layouts, the other layouts in file order (their
  // segments empty when the geometry could not be read).
  std::vector<DrawingSheet> other_layouts;

  // The segments, or none when the geometry could not be read.
  std::optional<SegmentView> segments_if_read() const {
    if (geometry_failure) return std::nullopt;
    return segments;
  }
};

// Throws std::system_error when the file cannot be read, ReadError when it is
// no regular file or changed while it was read, and ValueError on a
// malformed number in a text, an insertion or a block header (any entity the
// texts depend on). With ReadOptions::skip_damaged an entity holding a
// malformed number is skipped instead, in every part. Nested insertions end
// at a block that inserts itself, below a depth limit and once the drawing
// holds a budget of placed entities (a few times what the file holds), so
// that no file makes the read explode; one level deep, a drawing whose
// insertions would place more texts than that budget throws ReadError.
DrawingContent read_drawing(const std::string& path, const ReadOptions& options = {},
                            DrawingParts parts = {});
// The same over a drawing already in memory.
DrawingContent read_drawing_lines(const DxfLines& lines, DrawingParts parts = {});

}  // namespace ostrel
