// Reads the TEXT entities of an ASCII DXF drawing, block insertions resolved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/dxf_lines.h"

namespace ostrel {

// The entity a text was drawn as.
enum class TextKind : std::uint8_t { text, mtext, attribute };

// One single-line text entity (or another kind of text read as one).
// Coordinates are drawing units, Y upwards.
struct DxfText {
  double x = 0.0;                 // insertion point (group 10)
  double y = 0.0;                 // (group 20)
  double height = 0.0;            // group 40; 0 when absent
  std::string text;               // group 1, trimmed, never empty
  std::string layer;              // group 8
  std::optional<double> align_x;  // second alignment point (group 11)
  std::optional<double> align_y;  // (group 21)
  int h_align = 0;                // group 72: 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit
  TextKind kind = TextKind::text;

  // Approximate horizontal centre used by every later step.
  double effective_x() const {
    if (h_align == 0 || !align_x) return x;
    switch (h_align) {
      case 2:
      case 3:
      case 5:
        return (x + *align_x) / 2;
      default:  // 1 center, 4 middle and unknown justifications
        return *align_x;
    }
  }
  // Alignment Y for justified texts, else the insertion Y.
  double effective_y() const { return h_align != 0 && align_y ? *align_y : y; }
};

// The estimated width of a text: wide characters one height each, others 0.6.
double estimated_text_width(const DxfText& text);

// One INSERT entity.
struct InsertRef {
  std::string block_name;  // group 2
  double x = 0.0;          // group 10
  double y = 0.0;          // group 20
  double scale_x = 1.0;    // group 41 (negative mirrors)
  double scale_y = 1.0;    // group 42
  double rotation = 0.0;   // group 50, degrees counter-clockwise
};

// Every text of the drawing: the direct texts in file order, then for each
// insertion in file order the texts of its block. Throws std::system_error
// when the file cannot be read and ValueError on a malformed number.
std::vector<DxfText> parse_dxf(const std::string& filepath, const ReadOptions& options = {});
// The same over a drawing already in memory.
std::vector<DxfText> parse_dxf_lines(const DxfLines& lines);

// Entity readers: `pairs` stands on the entity's first group pair (after the
// "0" pair naming it) and is left on the next "0" pair or at its limit.
std::optional<DxfText> _parse_text_entity(PairCursor& pairs);
std::optional<InsertRef> _parse_insert_entity(PairCursor& pairs);
// An MTEXT as the single-line text of the same look: its plain text (lines
// joined by one space), standing where its attachment point puts its first
// line (top), its middle (middle) or its last line (bottom).
std::optional<DxfText> _parse_mtext_entity(PairCursor& pairs);
// A visible ATTRIB's value, placed like a TEXT; none when it is invisible.
std::optional<DxfText> _parse_attribute_entity(PairCursor& pairs);
// A table object (ACAD_TABLE) as an insertion of the block holding its
// drawn cells.
std::optional<InsertRef> _parse_table_entity(PairCursor& pairs);

// Places points of a block at one insertion: offset by the block's base
// point, scaled, rotated counter-clockwise (an angle of exactly 0 skips the
// rotation) and moved to the insertion point.
struct Point {
  double x, y;
};
class InsertPlacement {
 public:
  InsertPlacement(const InsertRef& insert, double base_x, double base_y);
  bool rotated() const { return rotated_; }
  // A point in block coordinates.
  Point place(double x, double y) const {
    return place_relative((x - base_x_) * scale_x_, (y - base_y_) * scale_y_);
  }
  // A point already taken relative to the base point and scaled.
  Point place_relative(double rx, double ry) const {
    if (!rotated_) return {rx + x_, ry + y_};
    return {rx * cos_ - ry * sin_ + x_, rx * sin_ + ry * cos_ + y_};
  }

 private:
  double x_, y_, base_x_, base_y_, scale_x_, scale_y_;
  bool rotated_;
  double cos_ = 1.0, sin_ = 0.0;
};

// A block's text as one insertion places it; base_x and base_y are the
// block's base point.
DxfText _place_text(const DxfText& source, const InsertRef& insert,
                    const InsertPlacement& placement, double base_x, double base_y);

}  // namespace ostrel
