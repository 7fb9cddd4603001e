#include "engine/dxf_text_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

std::map<std::string, BlockDef> _parse_blocks(const DxfLines& lines, SectionRange range) {
  return walk_block_definitions<BlockDef>(
      lines, range, [](BlockDef& block, std::string_view type, PairCursor& pairs) {
        if (type != "TEXT") return;
        if (auto text = _parse_text_entity(pairs)) block.texts.push_back(std::move(*text));
      });
}

EntitiesContent _parse_entities(const DxfLines& lines, SectionRange range) {
  EntitiesContent content;
  PairCursor pairs(lines, range.start, range.end);
  for_each_entity(pairs, [&](std::string_view type) {
    if (type == "TEXT") {
      if (auto text = _parse_text_entity(pairs)) content.texts.push_back(std::move(*text));
    } else if (type == "INSERT") {
      if (auto insert = _parse_insert_entity(pairs)) content.inserts.push_back(std::move(*insert));
    }
  });
  return content;
}

namespace {

// A block's text as one insertion places it.
DxfText place_text(const DxfText& source, const InsertRef& insert, const InsertPlacement& placement,
                   const BlockDef& block) {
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
    const Point align =
        placement.place_relative((*source.align_x - block.base_x) * insert.scale_x, 0.0);
    placed.align_x = align.x;
    placed.align_y = align.y;
  } else if (source.align_y) {
    const double a = (*source.align_y - block.base_y) * insert.scale_y;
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

}  // namespace

std::vector<DxfText> parse_dxf_lines(const DxfLines& lines) {
  const auto sections = find_sections(lines);
  std::map<std::string, BlockDef> blocks;
  if (const auto range = sections.find("BLOCKS"); range != sections.end())
    blocks = _parse_blocks(lines, range->second);
  const auto entities_range = sections.find("ENTITIES");
  if (entities_range == sections.end()) return {};
  EntitiesContent content = _parse_entities(lines, entities_range->second);

  // Size the result once: drawings insert blocks many thousands of times.
  std::size_t total = content.texts.size();
  for (const InsertRef& insert : content.inserts)
    if (const auto block = blocks.find(insert.block_name); block != blocks.end())
      total += block->second.texts.size();
  std::vector<DxfText> result = std::move(content.texts);
  result.reserve(total);
  for (const InsertRef& insert : content.inserts) {
    const auto block = blocks.find(insert.block_name);
    if (block == blocks.end()) continue;
    const InsertPlacement placement(insert, block->second.base_x, block->second.base_y);
    for (const DxfText& text : block->second.texts)
      result.push_back(place_text(text, insert, placement, block->second));
  }
  return result;
}

std::vector<DxfText> parse_dxf(const std::string& filepath, const ReadOptions& options) {
  return parse_dxf_lines(DxfLines::read_file(filepath, options));
}

}  // namespace ostrel
