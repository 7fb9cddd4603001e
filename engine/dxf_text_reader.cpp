#include "engine/dxf_text_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/dxf_drawing_reader.h"

namespace ostrel {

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

std::optional<DxfText> _parse_text_entity(PairCursor& pairs) {
  DxfText text;
  for_each_group(pairs, [&](const GroupPair& pair) {
    const std::string_view code = pair.code;
    if (code == "1") {
      text.text = std::string(pair.value);
    } else if (code == "8") {
      text.layer = std::string(pair.value);
    } else if (code == "10") {
      text.x = read_real(pairs, pair);
    } else if (code == "20") {
      text.y = read_real(pairs, pair);
    } else if (code == "40") {
      text.height = read_real(pairs, pair);
    } else if (code == "11") {
      text.align_x = read_real(pairs, pair);
    } else if (code == "21") {
      text.align_y = read_real(pairs, pair);
    } else if (code == "72") {
      // Only 0..5 mean something; anything else acts like any other value.
      text.h_align = static_cast<int>(std::clamp(read_integer(pairs, pair), -1000LL, 1000LL));
    }
  });
  if (text.text.empty()) return std::nullopt;
  return text;
}

std::optional<InsertRef> _parse_insert_entity(PairCursor& pairs) {
  InsertRef insert;
  for_each_group(pairs, [&](const GroupPair& pair) {
    const std::string_view code = pair.code;
    if (code == "2") {
      insert.block_name = std::string(pair.value);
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

DxfText _place_text(const DxfText& source, const InsertRef& insert,
                    const InsertPlacement& placement, double base_x, double base_y) {
  DxfText placed = source;
  const Point at = placement.place(source.x, source.y);
  placed.x = at.x;
  placed.y = at.y;
  placed.height = source.height * std::abs(insert.scale_y);
  if (source.align_x && source.align_y) {
    const Point align = placement.place(*source.align_x, *source.align_y);
    placed.align_x = align.x;
    placed.align_y = align.y;
  } else if (source.align_x) {
    const Point align = placement.place_relative((*source.align_x - base_x) * insert.scale_x, 0.0);
    placed.align_x = align.x;
    placed.align_y = align.y;
  } else if (source.align_y) {
    const double a = (*source.align_y - base_y) * insert.scale_y;
    if (placement.rotated()) {
      const Point align = placement.place_relative(0.0, a);
      placed.align_x = align.x;
      placed.align_y = align.y;
    } else {
      placed.align_y = a + insert.y;
    }
  }
  return placed;
}

std::vector<DxfText> parse_dxf_lines(const DxfLines& lines) {
  return read_drawing_lines(lines, {.geometry = false}).texts;
}

std::vector<DxfText> parse_dxf(const std::string& filepath, const ReadOptions& options) {
  return read_drawing(filepath, options, {.geometry = false}).texts;
}

}  // namespace ostrel
