// Reads the TEXT entities of an ASCII DXF drawing, block insertions resolved.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dxf_lines.h"
#include "engine/text_bytes.h"

namespace ostrel {

// The entity a text was drawn as.
enum class TextKind : std::uint8_t { text, mtext, attribute };

// One single-line text entity (or another kind of text read as one).
// Coordinates are drawing units, Y upwards. The text and the layer view the
// bytes of the list the record was read into (TextList); a record is a plain
// value, cheap to copy.
struct DxfText {
  double x = 0.0;         // insertion point (group 10)
  double y = 0.0;         // (group 20)
  double height = 0.0;    // group 40; 0 when absent
  std::string_view text;  // group 1, trimmed, never empty
  int h_align = 0;        // group 72: 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit
  TextKind kind = TextKind::text;

  // The layer (group 8); empty when the entity names none.
  std::string_view layer() const { return layer_ ? *layer_ : std::string_view(); }
  // `layer` views a name kept once for every record on that layer
  // (TextBytes::keep_shared).
  void set_layer(const std::string_view* layer) { layer_ = layer; }

  // The second alignment point (groups 11 and 21); either coordinate may be absent.
  std::optional<double> align_x() const {
    return has_align_x_ ? std::optional(align_x_) : std::nullopt;
  }
  std::optional<double> align_y() const {
    return has_align_y_ ? std::optional(align_y_) : std::nullopt;
  }
  void set_align_x(std::optional<double> value) {
    has_align_x_ = value.has_value();
    align_x_ = value.value_or(0.0);
  }
  void set_align_y(std::optional<double> value) {
    has_align_y_ = value.has_value();
    align_y_ = value.value_or(0.0);
  }

  // The direction the text reads in, in degrees anticlockwise from +X (group
  // 50, turned further by the insertions that place it), kept to 1/256 turn.
  double rotation() const { return turn_ * (360.0 / 256.0); }
  void set_rotation(double degrees) {
    const double turns = std::fmod(degrees / 360.0, 1.0);
    turn_ = static_cast<std::uint8_t>(std::lround((turns < 0 ? turns + 1 : turns) * 256.0) % 256);
  }

  // Approximate horizontal centre used by every later step.
  double effective_x() const {
    if (h_align == 0 || !has_align_x_) return x;
    switch (h_align) {
      case 2:
      case 3:
      case 5:
        return (x + align_x_) / 2;
      default:  // 1 center, 4 middle and unknown justifications
        return align_x_;
    }
  }
  // Alignment Y for justified texts, else the insertion Y.
  double effective_y() const { return h_align != 0 && has_align_y_ ? align_y_ : y; }

 private:
  // A large drawing holds close to a million records: the flags sit in the
  // padding after `kind`, and the layer, which only the listing of every
  // text shows, is one pointer.
  bool has_align_x_ = false;
  bool has_align_y_ = false;
  std::uint8_t turn_ = 0;
  const std::string_view* layer_ = nullptr;
  double align_x_ = 0.0;
  double align_y_ = 0.0;
};
static_assert(sizeof(DxfText) == 72);

// The estimated width of a text: wide characters one height each, others 0.6.
double estimated_text_width(const DxfText& text);

// Texts together with the store of the bytes they view. Copies of a list,
// and lists of some of its texts (made by sharing_bytes()), share the store,
// so that no text outlives its bytes.
class TextList {
 public:
  TextList() = default;
  // `bytes` holds what the texts view; none for texts viewing bytes that live
  // as long as the program (literals).
  explicit TextList(std::vector<DxfText> items, std::shared_ptr<const TextBytes> bytes = nullptr)
      : items_(std::move(items)), bytes_(std::move(bytes)) {}

  // An empty list for texts of this one.
  TextList sharing_bytes() const { return TextList({}, bytes_); }
  // Appends a text of this list, or of one sharing its bytes.
  void push_back(const DxfText& text) { items_.push_back(text); }
  void clear() { items_.clear(); }

  const std::vector<DxfText>& items() const { return items_; }
  operator std::span<const DxfText>() const { return items_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const DxfText* data() const { return items_.data(); }
  const DxfText& operator[](std::size_t i) const { return items_[i]; }
  const DxfText& front() const { return items_.front(); }
  const DxfText& back() const { return items_.back(); }
  std::vector<DxfText>::const_iterator begin() const { return items_.begin(); }
  std::vector<DxfText>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<DxfText> items_;
  std::shared_ptr<const TextBytes> bytes_;
};

// One INSERT entity.
struct InsertRef {
  std::string_view block_name;  // group 2, kept in the read's TextBytes
  double x = 0.0;               // group 10
  double y = 0.0;               // group 20
  double scale_x = 1.0;         // group 41 (negative mirrors)
  double scale_y = 1.0;         // group 42
  double rotation = 0.0;        // group 50, degrees counter-clockwise
};

// Every text of the drawing: the direct texts in file order, then for each
// insertion in file order the texts of its block. Throws std::system_error
// when the file cannot be read and ValueError on a malformed number.
TextList parse_dxf(const std::string& filepath, const ReadOptions& options = {});
// The same over a drawing already in memory.
TextList parse_dxf_lines(const DxfLines& lines);

// Entity readers: `pairs` stands on the entity's first group pair (after the
// "0" pair naming it) and is left on the next "0" pair or at its limit. They
// keep the bytes of the texts and names they read in `bytes`.
std::optional<DxfText> _parse_text_entity(PairCursor& pairs, TextBytes& bytes);
std::optional<InsertRef> _parse_insert_entity(PairCursor& pairs, TextBytes& bytes);
// An MTEXT as the single-line text of the same look: its plain text (lines
// joined by one space), standing where its attachment point puts its first
// line (top), its middle (middle) or its last line (bottom).
std::optional<DxfText> _parse_mtext_entity(PairCursor& pairs, TextBytes& bytes);
// A visible ATTRIB's value, placed like a TEXT; none when it is invisible.
std::optional<DxfText> _parse_attribute_entity(PairCursor& pairs, TextBytes& bytes);
// A table object (ACAD_TABLE) as an insertion of the block holding its
// drawn cells.
std::optional<InsertRef> _parse_table_entity(PairCursor& pairs, TextBytes& bytes);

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
