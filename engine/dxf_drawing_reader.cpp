#include "engine/dxf_drawing_reader.h"

#include <map>

#include "engine/errors.h"

namespace ostrel {
namespace {

// One block definition: its texts and segments in block coordinates.
struct BlockContent {
  std::string name;
  double base_x = 0.0;
  double base_y = 0.0;
  std::vector<DxfText> texts;
  std::vector<Segment> segments;
};

// Reads the entities of one drawing, each kind by its own reader and under
// its part's rule for damage: a malformed number in a text fails the read, in
// the geometry it leaves the drawing without segments. A new kind of entity is
// one more branch of read().
class EntityWalk {
 public:
  EntityWalk(DrawingParts parts, bool skip_damaged) : parts_(parts), skip_damaged_(skip_damaged) {}

  // Reads the entity `type` standing at the cursor into `texts` or `segments`;
  // kinds the read does not collect are passed over by the cursor.
  void read(std::string_view type, PairCursor& pairs, std::vector<DxfText>& texts,
            std::vector<Segment>& segments) {
    if (type == "TEXT") {
      if (!parts_.texts) return;
      if (auto text = _parse_text_entity(pairs)) texts.push_back(std::move(*text));
    } else if (type == "LINE" || type == "LWPOLYLINE") {
      if (!reads_geometry()) return;
      try {
        if (type == "LINE") {
          segments.push_back(_parse_line_entity_geom(pairs));
        } else {
          _parse_lwpolyline_entity_geom(pairs, segments);
        }
      } catch (const ValueError& error) {
        if (skip_damaged_) throw;  // the walk leaves the entity behind
        geometry_failure_ = error.what();
      }
    }
  }

  bool reads_geometry() const { return parts_.geometry && !geometry_failure_; }
  bool reads_texts() const { return parts_.texts; }
  std::optional<std::string> take_geometry_failure() { return std::move(geometry_failure_); }

 private:
  DrawingParts parts_;
  bool skip_damaged_;
  std::optional<std::string> geometry_failure_;
};

// Reads the header of a BLOCK (the pairs up to the next "0" pair): the first
// group 2 names it, groups 10 and 20 give the base point.
void read_block_header(PairCursor& pairs, BlockContent& block) {
  bool named = false;
  for_each_group(pairs, [&](const GroupPair& pair) {
    if (pair.code == "2" && !named) {
      block.name = std::string(pair.value);
      named = true;
    } else if (pair.code == "10") {
      block.base_x = read_real(pairs, pair);
    } else if (pair.code == "20") {
      block.base_y = read_real(pairs, pair);
    }
  });
}

// Walks a BLOCKS section with one open block at a time and returns the named
// blocks (a later definition replaces an earlier one).
std::map<std::string, BlockContent, std::less<>> read_blocks(const DxfLines& lines,
                                                             SectionRange range, EntityWalk& walk) {
  std::map<std::string, BlockContent, std::less<>> blocks;
  std::optional<BlockContent> open;
  PairCursor pairs(lines, range.start, range.end);
  for_each_entity(pairs, [&](std::string_view type) {
    if (type == "BLOCK") {
      open.emplace();
      read_block_header(pairs, *open);
    } else if (type == "ENDBLK") {
      if (open && !open->name.empty()) blocks.insert_or_assign(open->name, std::move(*open));
      open.reset();
    } else if (open) {
      walk.read(type, pairs, open->texts, open->segments);
    }
  });
  return blocks;
}

// Appends the content of each inserted block, placed, after the direct content.
void add_insertions(const std::vector<InsertRef>& inserts,
                    const std::map<std::string, BlockContent, std::less<>>& blocks,
                    const EntityWalk& walk, DrawingContent& content) {
  std::vector<std::pair<const InsertRef*, const BlockContent*>> placed;
  placed.reserve(inserts.size());
  // Size the results once: drawings insert blocks many thousands of times.
  std::size_t texts = content.texts.size();
  std::size_t segments = content.segments.size();
  for (const InsertRef& insert : inserts) {
    const auto block = blocks.find(insert.block_name);
    if (block == blocks.end()) continue;
    placed.emplace_back(&insert, &block->second);
    texts += block->second.texts.size();
    segments += block->second.segments.size();
  }
  const bool with_texts = walk.reads_texts();
  const bool with_segments = walk.reads_geometry();
  if (with_texts) content.texts.reserve(texts);
  if (with_segments) content.segments.reserve(segments);
  for (const auto& [insert, block] : placed) {
    const InsertPlacement placement(*insert, block->base_x, block->base_y);
    if (with_texts)
      for (const DxfText& text : block->texts)
        content.texts.push_back(
            _place_text(text, *insert, placement, block->base_x, block->base_y));
    if (with_segments)
      for (const Segment& s : block->segments) {
        const Point start = placement.place(s.x1, s.y1);
        const Point end = placement.place(s.x2, s.y2);
        content.segments.push_back({start.x, start.y, end.x, end.y});
      }
  }
}

}  // namespace

DrawingContent read_drawing_lines(const DxfLines& lines, DrawingParts parts) {
  EntityWalk walk(parts, lines.options().skip_damaged);
  const auto sections = find_sections(lines);
  std::map<std::string, BlockContent, std::less<>> blocks;
  if (const auto range = sections.find("BLOCKS"); range != sections.end())
    blocks = read_blocks(lines, range->second, walk);

  DrawingContent content;
  if (const auto range = sections.find("ENTITIES"); range != sections.end()) {
    std::vector<InsertRef> inserts;
    PairCursor pairs(lines, range->second.start, range->second.end);
    for_each_entity(pairs, [&](std::string_view type) {
      if (type == "INSERT") {
        if (auto insert = _parse_insert_entity(pairs)) inserts.push_back(std::move(*insert));
      } else {
        walk.read(type, pairs, content.texts, content.segments);
      }
    });
    add_insertions(inserts, blocks, walk, content);
  }
  content.geometry_failure = walk.take_geometry_failure();
  content.code_page = lines.code_page();
  if (content.geometry_failure) content.segments = {};
  return content;
}

DrawingContent read_drawing(const std::string& path, const ReadOptions& options,
                            DrawingParts parts) {
  return read_drawing_lines(DxfLines::read_file(path, options), parts);
}

}  // namespace ostrel
