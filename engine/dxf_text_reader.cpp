/*
 * Turns single drawing entities into texts and block insertions, and moves a block's texts to
 * where an insertion puts them. Each entity parser starts on the first data pair after the
 * entity's "0" pair and drains the pairs through for_each_group(), which leaves the cursor before
 * the next "0" pair. An entity without text or without a block name gives nullopt, while an
 * unreadable number throws ValueError out of the parser. Strings that go into a text pass through
 * the caller's TextBytes. The whole-drawing functions at the end hand over to the drawing reader
 * with geometry switched off.
 */
#include "engine/dxf_text_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/dxf_drawing_reader.h"
#include "engine/mtext_text.h"
#include "engine/text_escapes.h"
#include "engine/unicode_text.h"

namespace ostrel {

// The angle is compared with exactly 0.0, so 360 degrees still counts as rotated and goes through
// sine and cosine, with their tiny rounding errors.
InsertPlacement::InsertPlacement(const InsertRef& insert, double base_x, double base_y)
    : x_(insert.x),
      y_(insert.y),
      base_x_(base_x),
      base_y_(base_y),
      scale_x_(insert.scale_x),
      scale_y_(insert.scale_y),
      rotated_(insert.rotation != 0.0) {
  if (rotated_) {
    const double radians = insert.rotation * std::numbers::pi / 180.0;
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
  }
}

namespace {

// Widths are in units of the text height.
constexpr double WIDE_WIDTH = 1.0;
constexpr double NARROW_WIDTH = 0.6;
// MTEXT attachment points run 1..9: top, middle, bottom rows of left,
// centre, right.
constexpr long long ATTACHMENT_POINTS = 9;
// An ATTRIB flag: the attribute is not shown.
constexpr long long INVISIBLE_ATTRIBUTE = 1;

// Everything from U+1100 up counts as wide except the half-width katakana: U+30A2 is wide, while
// U+FF71 and the letter "A" are narrow.
bool is_wide(char32_t c) {
  const bool half_width_katakana = c >= 0xFF61 && c <= 0xFF9F;
  return c >= 0x1100 && !half_width_katakana;
}

// Reads one pair of a TEXT or ATTRIB into `text`; false for a code neither uses.
bool read_text_group(PairCursor& pairs, const GroupPair& pair, DxfText& text, TextBytes& bytes) {
  const std::string_view code = pair.code;
  if (code == "1") {
    const bool escaped = pairs.lines().options().decode_escapes && may_hold_escape(pair.value);
    text.text = escaped ? bytes.keep(decode_escapes(pair.value)) : bytes.keep(pair.value);
  } else if (code == "8") {
    text.set_layer(bytes.keep_shared(pair.value));
  } else if (code == "10") {
    text.x = read_real(pairs, pair);
  } else if (code == "20") {
    text.y = read_real(pairs, pair);
  } else if (code == "40") {
    text.height = read_real(pairs, pair);
  } else if (code == "11") {
    // The two alignment coordinates are set independently because an entity may give just one of
    // them; _place_text() handles each case.
    text.set_align_x(read_real(pairs, pair));
  } else if (code == "21") {
    text.set_align_y(read_real(pairs, pair));
  } else if (code == "50") {
    // Only the layout-aware reading looks at the direction: a damaged one
    // is taken as none rather than failing the text.
    if (const std::optional<double> degrees = parse_real(pair.value)) text.set_rotation(*degrees);
  } else if (code == "72") {
    // Only 0..5 mean something; anything else acts like any other value.
    text.h_align = static_cast<int>(std::clamp(read_integer(pairs, pair), -1000LL, 1000LL));
  } else {
    // The callers here ignore this result, so an unknown code is simply passed over.
    return false;
  }
  return true;
}

}  // namespace

// The loop has no step of its own: next_code_point() must advance `pos`. Two narrow characters and
// a wide one at height 2.5 give (0.6 + 0.6 + 1.0) * 2.5 = 5.5.
double estimated_text_width(const DxfText& text) {
  double units = 0.0;
  for (std::size_t pos = 0; pos < text.text.size();)
    units += is_wide(next_code_point(text.text, pos)) ? WIDE_WIDTH : NARROW_WIDTH;
  return units * text.height;
}

std::optional<DxfText> _parse_text_entity(PairCursor& pairs, TextBytes& bytes) {
  DxfText text;
  for_each_group(pairs, [&](const GroupPair& pair) { read_text_group(pairs, pair, text, bytes); });
  if (text.text.empty()) return std::nullopt;
  return text;
}

std::optional<DxfText> _parse_attribute_entity(PairCursor& pairs, TextBytes& bytes) {
  DxfText text;
  text.kind = TextKind::attribute;
  bool invisible = false;
  // A multi-line attribute carries an embedded MTEXT after a group 101; its
  // value is the attribute's own group 1 already.
  bool embedded = false;
  for_each_group(pairs, [&](const GroupPair& pair) {
    // The remaining pairs are still consumed, so that the cursor ends at the next entity, but they
    // must not overwrite the attribute's own values under the same codes.
    if (embedded) return;
    if (pair.code == "101") {
      embedded = true;
    } else if (pair.code == "70") {
      // A bit test, not a comparison: 9 hides the attribute and 8 does not.
      invisible = (read_integer(pairs, pair) & INVISIBLE_ATTRIBUTE) != 0;
    } else {
      read_text_group(pairs, pair, text, bytes);
    }
  });
  if (invisible || text.text.empty()) return std::nullopt;
  return text;
}

std::optional<DxfText> _parse_mtext_entity(PairCursor& pairs, TextBytes& bytes) {
  DxfText text;
  text.kind = TextKind::mtext;
  std::string chunks, last;
  long long attachment = 1;
  // Held apart from `text` because the final position depends on the attachment, height and
  // content, which are complete only once every pair is read.
  double x = 0.0, y = 0.0;
  bool embedded = false;  // column data of newer files follows a group 101
  for_each_group(pairs, [&](const GroupPair& pair) {
    const std::string_view code = pair.code;
    if (embedded) return;
    if (code == "3") {
      // Chunks accumulate in file order, while group 1 is kept separately and always goes last,
      // wherever it stands.
      chunks += pair.value;
    } else if (code == "1") {
      last = std::string(pair.value);
    } else if (code == "8") {
      text.set_layer(bytes.keep_shared(pair.value));
    } else if (code == "10") {
      x = read_real(pairs, pair);
    } else if (code == "20") {
      y = read_real(pairs, pair);
    } else if (code == "40") {
      text.height = read_real(pairs, pair);
    } else if (code == "71") {
      attachment = read_integer(pairs, pair);
    } else if (code == "101") {
      embedded = true;
    }
  });
  // The pieces are joined before decoding, so that a formatting code split between two of them is
  // read whole.
  text.text = bytes.keep(mtext_plain_text(chunks + last));
  if (text.text.empty()) return std::nullopt;
  if (attachment < 1 || attachment > ATTACHMENT_POINTS) attachment = 1;
  // Attachment 6 gives column 5 % 3 = 2 and row 5 / 3 = 1, right and middle: with y = 100 and
  // height 10 the baseline lies at 95.
  const long long column = (attachment - 1) % 3;  // 0 left, 1 centre, 2 right
  const long long row = (attachment - 1) / 3;     // 0 top, 1 middle, 2 bottom
  // The baseline of the line the attachment point stands at.
  text.y = row == 0 ? y - text.height : row == 1 ? y - text.height / 2 : y;
  text.x = x;
  // Left-attached text needs no alignment point. Otherwise x moves to the estimated left edge and
  // the attachment x is kept as the alignment point: at x = 50 and width 12, centred text starts
  // at 44 and right-aligned text at 38. The height must be set before the width is estimated.
  if (column != 0) {
    const double width = estimated_text_width(text);
    text.h_align = column == 1 ? 1 : 2;
    text.x = column == 1 ? x - width / 2 : x - width;
    text.set_align_x(x);
    text.set_align_y(text.y);
  }
  return text;
}

std::optional<InsertRef> _parse_insert_entity(PairCursor& pairs, TextBytes& bytes) {
  InsertRef insert;
  for_each_group(pairs, [&](const GroupPair& pair) {
    const std::string_view code = pair.code;
    if (code == "2") {
      insert.block_name = *bytes.keep_shared(pair.value);
    } else if (code == "10") {
      insert.x = read_real(pairs, pair);
    } else if (code == "20") {
      insert.y = read_real(pairs, pair);
    } else if (code == "41") {
      insert.scale_x = read_real(pairs, pair);
    } else if (code == "42") {
      insert.scale_y = read_real(pairs, pair);
    } else if (code == "50") {
      insert.rotation = read_real(pairs, pair);
    }
  });
  if (insert.block_name.empty()) return std::nullopt;
  return insert;
}

std::optional<InsertRef> _parse_table_entity(PairCursor& pairs, TextBytes& bytes) {
  InsertRef insert;
  // The block reference's own groups come first; the table's cell data after
  // its subclass marker reuses their codes.
  bool in_table = false;
  // Both must be present to give an angle: (0, 1) turns the table by 90 degrees and (-1, 0) by
  // 180, while (1, 0) leaves the rotation as it was.
  std::optional<double> direction_x, direction_y;
  for_each_group(pairs, [&](const GroupPair& pair) {
    const std::string_view code = pair.code;
    if (code == "100" && pair.value == "AcDbTable") {
      in_table = true;
    } else if (in_table) {
      // The first value after the marker wins; later ones under the same code are not even parsed,
      // so they cannot fail the entity.
      if (code == "11" && !direction_x) direction_x = read_real(pairs, pair);
      if (code == "21" && !direction_y) direction_y = read_real(pairs, pair);
    } else if (code == "2") {
      insert.block_name = *bytes.keep_shared(pair.value);
    } else if (code == "10") {
      insert.x = read_real(pairs, pair);
    } else if (code == "20") {
      insert.y = read_real(pairs, pair);
    }
  });
  if (insert.block_name.empty()) return std::nullopt;
  // The table's horizontal direction turns it like an insertion's angle.
  if (direction_x && direction_y && (*direction_y != 0.0 || *direction_x < 0.0))
    insert.rotation = std::atan2(*direction_y, *direction_x) * 180.0 / std::numbers::pi;
  return insert;
}

// `insert`, `base_x` and `base_y` must be the ones `placement` was built from, since the cases
// with a single alignment coordinate use them directly.
DxfText _place_text(const DxfText& source, const InsertRef& insert,
                    const InsertPlacement& placement, double base_x, double base_y) {
  DxfText placed = source;
  const Point at = placement.place(source.x, source.y);
  placed.x = at.x;
  placed.y = at.y;
  // The absolute value keeps the height positive under mirroring: height 2.5 at scale -2 becomes
  // 5.
  placed.height = source.height * std::abs(insert.scale_y);
  if (placement.rotated()) placed.set_rotation(source.rotation() + insert.rotation);
  const std::optional<double> align_x = source.align_x();
  const std::optional<double> align_y = source.align_y();
  if (align_x && align_y) {
    const Point align = placement.place(*align_x, *align_y);
    placed.set_align_x(align.x);
    placed.set_align_y(align.y);
  } else if (align_x) {
    // The missing y counts as no offset from the base point. With align_x 15, base_x 5 and scale 2
    // the offset passed on is 20, and both coordinates of the result are set.
    const Point align = placement.place_relative((*align_x - base_x) * insert.scale_x, 0.0);
    placed.set_align_x(align.x);
    placed.set_align_y(align.y);
  } else if (align_y) {
    const double a = (*align_y - base_y) * insert.scale_y;
    // Under rotation an offset along y also shifts x, so both coordinates are set. Without it x
    // stays unset: align_y 7, base_y 2, scale 3 and insert.y 100 give 5 * 3 + 100 = 115.
    if (placement.rotated()) {
      const Point align = placement.place_relative(0.0, a);
      placed.set_align_x(align.x);
      placed.set_align_y(align.y);
    } else {
      placed.set_align_y(a + insert.y);
    }
  }
  return placed;
}

TextList parse_dxf_lines(const DxfLines& lines) {
  return read_drawing_lines(lines, {.geometry = false}).texts;
}

// The options are needed here because the file is still to be decoded; parse_dxf_lines() gets
// lines that already carry theirs.
TextList parse_dxf(const std::string& filepath, const ReadOptions& options) {
  return read_drawing(filepath, options, {.geometry = false}).texts;
}

}  // namespace ostrel
