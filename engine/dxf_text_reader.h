// Reads the TEXT entities of an ASCII DXF drawing, block insertions resolved.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/dxf_lines.h"

namespace ostrel {

// One single-line text entity. Coordinates are drawing units, Y upwards.
struct DxfText {
  double x = 0.0;                 // insertion point (group 10)
  double y = 0.0;                 // (group 20)
  double height = 0.0;            // group 40; 0 when absent
  std::string text;               // group 1, trimmed, never empty
  std::string layer;              // group 8
  std::optional<double> align_x;  // second alignment point (group 11)
  std::optional<double> align_y;  // (group 21)
  int h_align = 0;                // group 72: 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit

  // Approximate horizontal centre used by every later step.
  double effective_x() const;
  // Alignment Y for justified texts, else the insertion Y.
  double effective_y() const;
};

// One block definition of the BLOCKS section.
struct BlockDef {
  std::string name;
  double base_x = 0.0;
  double base_y = 0.0;
  std::vector<DxfText> texts;  // block coordinates, file order
};

// One INSERT entity.
struct InsertRef {
  std::string block_name;  // group 2
  double x = 0.0;          // group 10
  double y = 0.0;          // group 20
  double scale_x = 1.0;    // group 41 (negative mirrors)
  double scale_y = 1.0;    // group 42
  double rotation = 0.0;   // group 50, degrees counter-clockwise
};

// The direct texts and the insertions of the ENTITIES section, in file order.
struct EntitiesContent {
  std::vector<DxfText> texts;
  std::vector<InsertRef> inserts;
};

// Every text of the drawing: the direct texts in file order, then for each
// insertion in file order the texts of its block. Throws std::system_error
// when the file cannot be read and ValueError on a malformed number.
std::vector<DxfText> parse_dxf(const std::string& filepath);
// The same over a drawing already in memory.
std::vector<DxfText> parse_dxf_lines(const DxfLines& lines);

std::map<std::string, BlockDef> _parse_blocks(const DxfLines& lines, SectionRange range);
EntitiesContent _parse_entities(const DxfLines& lines, SectionRange range);

// Entity readers: `pairs` stands on the entity's first group pair (after the
// "0" pair naming it) and is left on the next "0" pair or at its limit.
std::optional<DxfText> _parse_text_entity(PairCursor& pairs);
std::optional<InsertRef> _parse_insert_entity(PairCursor& pairs);

// Reads the header of a BLOCK (name and base point) up to the next "0" pair.
struct BlockHeader {
  std::string name;
  double base_x = 0.0;
  double base_y = 0.0;
};
BlockHeader _parse_block_header(PairCursor& pairs);

// Places a point of a block at an insertion: offset by the base point,
// scaled, rotated (an angle of exactly 0 skips the rotation) and moved.
struct Point {
  double x, y;
};
Point transform_block_point(const InsertRef& insert, double base_x, double base_y, double x, double y);

}  // namespace ostrel
