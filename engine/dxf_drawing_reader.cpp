#include "engine/dxf_drawing_reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/errors.h"
#include "engine/large_arrays.h"

namespace ostrel {
namespace {

// Insertions inside blocks are followed this many levels deep.
constexpr std::size_t MAX_NESTING_DEPTH = 16;
// Following nested insertions places at most this many times what the file
// itself holds, plus a floor.
constexpr std::size_t PLACEMENT_BUDGET_FACTOR = 8;
constexpr std::size_t PLACEMENT_BUDGET_FLOOR = std::size_t{1} << 21;
// POLYLINE flags: closed; a polygon mesh or a polyface mesh (surfaces, no rules).
constexpr long long CLOSED_POLYLINE = 1;
constexpr long long MESH_POLYLINE = 16 | 64;

// The entities of one space: the drawing's, or a block's in block coordinates.
struct SpaceContent {
  std::vector<DxfText> texts;
  std::vector<Segment> segments;
  std::vector<InsertRef> inserts;
};

// One block definition. Once the blocks are read, its segments move to the
// store that placed segments are worked out from.
struct BlockContent {
  std::string name;
  double base_x = 0.0;
  double base_y = 0.0;
  SpaceContent content;
  std::size_t segments_at = 0;  // where its segments stand in the store
  std::size_t segment_count = 0;
  Extent extent;  // of its segments, in block coordinates
};

using Blocks = std::map<std::string, BlockContent, std::less<>>;

// Reads the entities of one drawing, each kind by its own reader and under
// its part's rule for damage: a malformed number in a text fails the read, in
// the geometry it leaves the drawing without segments. A new kind of entity is
// one more branch of read(). Vertices and attributes belong to the POLYLINE or
// INSERT before them, until a SEQEND or any other entity.
class EntityWalk {
 public:
  EntityWalk(DrawingParts parts, bool skip_damaged, TextBytes& bytes)
      : parts_(parts), skip_damaged_(skip_damaged), bytes_(bytes) {}

  // The entities left behind as damaged, in the blocks and the entities.
  std::size_t skipped = 0;

  // Reads the entity `type` standing at the cursor into `space`, a block's
  // when `in_block`; kinds the read does not collect are passed over by the
  // cursor.
  void read(std::string_view type, PairCursor& pairs, SpaceContent& space, bool in_block) {
    if (type == "VERTEX") {
      if (polyline_) read_geometry([&] { read_vertex(pairs, space.segments); });
      return;
    }
    if (type == "ATTRIB") {
      if (attributes_open_ && parts_.attributes && parts_.texts)
        add_text(_parse_attribute_entity(pairs, bytes_), space);
      return;
    }
    end_sequence(space.segments);
    if (type == "TEXT") {
      if (parts_.texts) add_text(_parse_text_entity(pairs, bytes_), space);
    } else if (type == "MTEXT") {
      if (parts_.mtext && parts_.texts) add_text(_parse_mtext_entity(pairs, bytes_), space);
    } else if (type == "LINE") {
      read_geometry([&] { push_large(space.segments, _parse_line_entity_geom(pairs)); });
    } else if (type == "LWPOLYLINE") {
      read_geometry([&] { _parse_lwpolyline_entity_geom(pairs, space.segments); });
    } else if (type == "POLYLINE") {
      if (parts_.old_polylines) read_geometry([&] { start_polyline(pairs); });
    } else if (type == "INSERT") {
      attributes_open_ = true;
      if (!in_block || parts_.nested_blocks || parts_.other_layouts)
        if (auto insert = _parse_insert_entity(pairs, bytes_))
          push_large(space.inserts, std::move(*insert));
    } else if (type == "ACAD_TABLE") {
      if (parts_.table_objects)
        if (auto insert = _parse_table_entity(pairs, bytes_))
          push_large(space.inserts, std::move(*insert));
    }
  }

  // Ends an open vertex or attribute sequence: at its SEQEND, at any other
  // entity, or at the end of its block or section when the SEQEND is missing.
  void end_sequence(std::vector<Segment>& segments) {
    attributes_open_ = false;
    if (!polyline_) return;
    const PolylineTrace trace = *polyline_;
    polyline_.reset();
    if (trace.closed && trace.vertices >= 3 && reads_geometry())
      push_large(segments, Segment{trace.last.x, trace.last.y, trace.first.x, trace.first.y});
  }

  bool reads_geometry() const { return parts_.geometry && !geometry_failure_; }
  bool reads_texts() const { return parts_.texts; }
  std::optional<std::string> take_geometry_failure() { return std::move(geometry_failure_); }

 private:
  // The POLYLINE whose vertices are being read.
  struct PolylineTrace {
    bool closed = false;
    bool mesh = false;
    std::size_t vertices = 0;
    Point first{0.0, 0.0};
    Point last{0.0, 0.0};
  };

  void add_text(std::optional<DxfText> text, SpaceContent& space) {
    if (text) push_large(space.texts, std::move(*text));
  }

  // Runs one geometry reader under the geometry's rule for damage.
  template <typename Reader>
  void read_geometry(Reader reader) {
    if (!reads_geometry()) return;
    try {
      reader();
    } catch (const ValueError& error) {
      if (skip_damaged_) throw;  // the walk leaves the entity behind
      geometry_failure_ = error.what();
      polyline_.reset();
    }
  }

  void start_polyline(PairCursor& pairs) {
    long long flags = 0;
    for_each_group(pairs, [&](const GroupPair& pair) {
      if (pair.code == "70") flags = read_integer(pairs, pair);
    });
    polyline_ = PolylineTrace{(flags & CLOSED_POLYLINE) != 0, (flags & MESH_POLYLINE) != 0};
  }

  void read_vertex(PairCursor& pairs, std::vector<Segment>& segments) {
    Point vertex{0.0, 0.0};
    for_each_group(pairs, [&](const GroupPair& pair) {
      if (pair.code == "10") vertex.x = read_real(pairs, pair);
      if (pair.code == "20") vertex.y = read_real(pairs, pair);
    });
    PolylineTrace& trace = *polyline_;
    if (trace.mesh) return;
    if (trace.vertices == 0) {
      trace.first = vertex;
    } else {
      push_large(segments, Segment{trace.last.x, trace.last.y, vertex.x, vertex.y});
    }
    trace.last = vertex;
    ++trace.vertices;
  }

  DrawingParts parts_;
  bool skip_damaged_;
  TextBytes& bytes_;
  std::optional<std::string> geometry_failure_;
  std::optional<PolylineTrace> polyline_;
  bool attributes_open_ = false;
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
Blocks read_blocks(const DxfLines& lines, SectionRange range, EntityWalk& walk) {
  Blocks blocks;
  std::optional<BlockContent> open;
  const auto close_sequence = [&] {
    if (open) walk.end_sequence(open->content.segments);
  };
  PairCursor pairs(lines, range.start, range.end);
  walk.skipped += for_each_entity(pairs, [&](std::string_view type) {
    if (type == "BLOCK") {
      close_sequence();
      open.emplace();
      read_block_header(pairs, *open);
    } else if (type == "ENDBLK") {
      close_sequence();
      if (open && !open->name.empty()) blocks.insert_or_assign(open->name, std::move(*open));
      open.reset();
    } else if (open) {
      walk.read(type, pairs, open->content, true);
    }
  });
  close_sequence();
  return blocks;
}

// Moves the segments of every block into one store.
std::shared_ptr<const std::vector<Segment>> store_block_segments(Blocks& blocks) {
  std::size_t total = 0;
  for (const auto& [name, block] : blocks) total += block.content.segments.size();
  auto store = std::make_shared<std::vector<Segment>>();
  store->reserve(total);
  for (auto& [name, block] : blocks) {
    block.segments_at = store->size();
    block.segment_count = block.content.segments.size();
    for (const Segment& segment : block.content.segments) block.extent.add(segment);
    store->insert(store->end(), block.content.segments.begin(), block.content.segments.end());
    block.content.segments = {};
  }
  return store;
}

// Finds the blocks the insertions name. A drawing inserts a few blocks
// many thousands of times, and an insertion's name is kept once per drawing:
// each place a name is kept at is looked up in the map once.
class BlockFinder {
 public:
  explicit BlockFinder(const Blocks& blocks) : blocks_(blocks) {}

  const BlockContent* find(std::string_view name) {
    const auto [known, added] = found_.try_emplace(name.data(), name.size(), nullptr);
    if (!added && known->second.first == name.size()) return known->second.second;
    const auto block = blocks_.find(name);
    const BlockContent* content = block == blocks_.end() ? nullptr : &block->second;
    if (added) known->second.second = content;
    return content;
  }

 private:
  const Blocks& blocks_;
  // Where a name is kept: its length and its block.
  std::unordered_map<const char*, std::pair<std::size_t, const BlockContent*>> found_;
};

// Places the content of blocks at insertions: their texts are added to the
// texts, their segments to the segments as runs over the block store. Nested
// insertions are followed from each insertion inwards, while a budget of
// placed texts, segments and visited insertions lasts.
class BlockPlacer {
 public:
  BlockPlacer(const Blocks& blocks, const std::vector<Segment>& block_segments,
              const EntityWalk& walk, std::size_t max_depth, std::size_t budget)
      : blocks_(blocks),
        block_segments_(block_segments),
        with_texts_(walk.reads_texts()),
        with_segments_(walk.reads_geometry()),
        max_depth_(max_depth),
        budget_(budget) {}

  // Appends the content of each inserted block, placed. With `give_back`,
  // the memory of the insertions placed is given back as placing goes on:
  // for the drawing's own, which nothing reads again and which are many.
  void place_all(std::vector<InsertRef>& inserts, std::vector<DxfText>& texts,
                 SegmentList& segments, bool give_back) {
    make_room(inserts, texts, segments);
    constexpr std::size_t GIVE_BACK_STEP = std::size_t{256} << 10;  // bytes of insertions
    std::size_t given_back = 0;
    for (std::size_t i = 0; i < inserts.size(); ++i) {
      if (max_depth_ > 1) {
        place_nested(inserts[i], texts, segments);
      } else if (const BlockContent* block = blocks_.find(inserts[i].block_name)) {
        place_once(inserts[i], *block, texts, segments);
      }
      if (give_back && (i + 1 - given_back) * sizeof(InsertRef) >= GIVE_BACK_STEP) {
        given_back = i + 1;
        give_back_front(inserts, given_back);
      }
    }
  }

 private:
  // One insertion on the way from the drawing to the block being placed.
  struct Level {
    const InsertRef* insert;
    const BlockContent* block;
    InsertPlacement placement;
    std::optional<std::size_t> segment_level{};  // its level in the segments, once one needs it
  };

  // Sizes the texts and the runs once for the first level: drawings insert
  // blocks many thousands of times. Nesting can only add to that, within its
  // budget. One level deep, each insertion copies its block's texts: a drawing
  // whose copies would outgrow the budget is refused before any is made.
  void make_room(const std::vector<InsertRef>& inserts, std::vector<DxfText>& texts,
                 SegmentList& segments) {
    std::size_t placed = 0;
    std::size_t placed_texts = 0;
    for (const InsertRef& insert : inserts)
      if (const BlockContent* block = blocks_.find(insert.block_name)) {
        ++placed;
        placed_texts += block->content.texts.size();
      }
    if (max_depth_ > 1) {
      placed_texts = std::min(placed_texts, budget_);
    } else if (with_texts_ && placed_texts > budget_) {
      throw ReadError("ブロック挿入を展開すると文字が" + std::to_string(placed_texts) +
                      "個になり、読み込める上限（" + std::to_string(budget_) +
                      "個）を超えます。図面を分割するか、ブロック挿入を減らしてください");
    }
    if (with_texts_) reserve_large(texts, texts.size() + placed_texts);
    if (with_segments_) segments.reserve_runs(placed);
  }

  // Places one insertion's block, one level deep.
  void place_once(const InsertRef& insert, const BlockContent& block, std::vector<DxfText>& texts,
                  SegmentList& segments) {
    const InsertPlacement placement(insert, block.base_x, block.base_y);
    if (with_texts_)
      for (const DxfText& text : block.content.texts)
        texts.push_back(_place_text(text, insert, placement, block.base_x, block.base_y));
    if (with_segments_) {
      chain_.push_back({&insert, &block, placement});
      place_segments(block.segment_count, segments);
      chain_.pop_back();
    }
  }

  // Adds the first `count` segments of the block at the end of the chain,
  // placed through the chain's insertions: as a run over the block store
  // within the box the chain puts the block's box in, or placed and kept when
  // they are so few that the run would take more room.
  void place_segments(std::size_t count, SegmentList& segments) {
    const BlockContent& block = *chain_.back().block;
    if (count * sizeof(Segment) > sizeof(PlacedRun) + sizeof(PlacementLevel)) {
      Extent extent = block.extent;
      for (auto level = chain_.rbegin(); level != chain_.rend(); ++level)
        extent = extent.placed(level->placement);
      segments.add_run(block.segments_at, count, segment_level(segments), extent);
      return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      Segment s = block_segments_[block.segments_at + i];
      for (auto level = chain_.rbegin(); level != chain_.rend(); ++level)
        s = place_segment(s, level->placement);
      segments.add_placed(s);
    }
  }

  // The level of the insertion at the end of the chain, adding the levels
  // of the chain that have none yet.
  std::size_t segment_level(SegmentList& segments) {
    std::size_t outer = PlacementLevel::OUTERMOST;
    for (Level& level : chain_) {
      if (!level.segment_level) level.segment_level = segments.add_level(level.placement, outer);
      outer = *level.segment_level;
    }
    return outer;
  }

  // Places one insertion's block and, depth first, the blocks it inserts: a
  // block already on the way in (one that inserts itself) is not placed again.
  void place_nested(const InsertRef& insert, std::vector<DxfText>& texts, SegmentList& segments) {
    const BlockContent* found = blocks_.find(insert.block_name);
    if (!found || chain_.size() >= max_depth_ || !spend(1)) return;
    const BlockContent& block = *found;
    for (const Level& level : chain_)
      if (level.block == &block) return;
    chain_.push_back({&insert, &block, InsertPlacement(insert, block.base_x, block.base_y)});
    if (with_texts_)
      for (const DxfText& text : block.content.texts) {
        if (!spend(1)) break;
        const auto place_at = [](const DxfText& source, const Level& level) {
          return _place_text(source, *level.insert, level.placement, level.block->base_x,
                             level.block->base_y);
        };
        DxfText placed = place_at(text, chain_.back());
        for (auto level = std::next(chain_.rbegin()); level != chain_.rend(); ++level)
          placed = place_at(placed, *level);
        texts.push_back(std::move(placed));
      }
    if (with_segments_) place_segments(spend(block.segment_count), segments);
    for (const InsertRef& inner : block.content.inserts) place_nested(inner, texts, segments);
    chain_.pop_back();
  }

  // Takes up to `wanted` from the budget and returns how much it took.
  std::size_t spend(std::size_t wanted) {
    const std::size_t taken = std::min(wanted, budget_);
    budget_ -= taken;
    return taken;
  }

  BlockFinder blocks_;
  const std::vector<Segment>& block_segments_;
  bool with_texts_;
  bool with_segments_;
  std::size_t max_depth_;
  std::size_t budget_;
  std::vector<Level> chain_;
};

// The entities the blocks hold, which the budget of placing counts.
std::size_t read_in_blocks(const Blocks& blocks) {
  std::size_t read = 0;
  for (const auto& [name, block] : blocks)
    read += block.content.texts.size() + block.segment_count + block.content.inserts.size();
  return read;
}

// The budget of placed texts, segments and visited insertions: insertions
// multiply what the blocks hold, nested ones again, so a small file could
// otherwise ask for more than any machine holds.
std::size_t placement_budget(const SpaceContent& direct, std::size_t in_blocks) {
  const std::size_t read = direct.texts.size() + direct.segments.size() + direct.inserts.size();
  return PLACEMENT_BUDGET_FLOOR + PLACEMENT_BUDGET_FACTOR * (read + in_blocks);
}

// Keeps room in the drawing's own arrays as the walk fills them.
// - The texts keep room for the texts the insertions place one level deep,
//   which placing appends to the same array after the walk: the array then
//   grows during the walk, and no larger copy of it is needed at its end,
//   when it would hold every text of the drawing's own twice. Placing keeps
//   within its budget, and so does the room.
// - Each time the bytes walked double, from a megabyte on, each array is
//   sized for the whole section as the part walked fills it: by doubling
//   alone, the arrays of a large drawing would copy what they hold a dozen
//   times, each time into memory touched for the first time.
class WalkRoom {
 public:
  WalkRoom(const Blocks& blocks, SectionRange range)
      : blocks_(blocks),
        in_blocks_(read_in_blocks(blocks)),
        range_(range),
        next_look_(range.start + FIRST_LOOK) {}

  // Called after each entity read into `space`, the walk now at `pos`.
  void keep(SpaceContent& space, std::size_t pos) {
    count_placed_texts(space);
    if (pos >= next_look_) size_for_section(space, pos);
    keep_room(space.texts, texts_room(space));
  }

 private:
  static constexpr std::size_t FIRST_LOOK = std::size_t{1} << 20;  // bytes

  void count_placed_texts(const SpaceContent& space) {
    for (; counted_ < space.inserts.size(); ++counted_)
      if (const BlockContent* block = blocks_.find(space.inserts[counted_].block_name))
        placed_texts_ += block->content.texts.size();
  }

  std::size_t texts_room(const SpaceContent& space) const {
    return std::min(placed_texts_, placement_budget(space, in_blocks_));
  }

  void size_for_section(SpaceContent& space, std::size_t pos) {
    const double scale =
        static_cast<double>(range_.end - range_.start) / static_cast<double>(pos - range_.start);
    // An array foretold to outgrow its room gets an eighth more than
    // foretold, for the spread of a drawing's entities over its section:
    // later looks then seldom find it short again.
    const auto size = [scale](auto& items, std::size_t room) {
      const double foretold = static_cast<double>(items.size() + room) * scale;
      if (static_cast<double>(items.capacity()) >= foretold) return;
      // Sizing ahead only saves copies: room the system cannot give is left
      // to growing as the walk needs it.
      try {
        reserve_large(items, static_cast<std::size_t>(
                                 std::min(foretold * 1.125, static_cast<double>(SIZE_MAX / 2))));
      } catch (const std::bad_alloc&) {
      } catch (const std::length_error&) {
      }
    };
    size(space.texts, texts_room(space));
    size(space.segments, 0);
    size(space.inserts, 0);
    next_look_ = range_.start + 2 * (pos - range_.start);
  }

  BlockFinder blocks_;
  std::size_t in_blocks_;  // what the blocks hold
  SectionRange range_;
  std::size_t next_look_;         // where the arrays are sized next
  std::size_t counted_ = 0;       // insertions counted
  std::size_t placed_texts_ = 0;  // texts they place
};

// A paper-space layout's block: "*Paper_Space" and a number, in any case.
bool is_other_layout(std::string_view name) {
  constexpr std::string_view PREFIX = "*paper_space";
  if (name.size() <= PREFIX.size()) return false;
  for (std::size_t i = 0; i < PREFIX.size(); ++i) {
    const char c = name[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != PREFIX[i]) return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(PREFIX.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// One reading of a drawing: its blocks, then its entities, then the blocks'
// content placed at the insertions.
class DrawingRead {
 public:
  DrawingRead(const DxfLines& lines, DrawingParts parts)
      : lines_(lines),
        parts_(parts),
        bytes_(std::make_shared<TextBytes>()),
        walk_(parts, lines.options().skip_damaged, *bytes_) {}

  void walk_blocks(SectionRange range) { blocks_ = read_blocks(lines_, range, walk_); }

  // Walks the ENTITIES section from its start up to its end, or up to its
  // ENDSEC pair while that end is not known (range.end is then the end of
  // the text). Returns where the walk ended.
  std::size_t walk_entities(SectionRange range) {
    WalkRoom room(blocks_, range);
    std::size_t end = range.end;
    PairCursor pairs(lines_, range.start, range.end);
    walk_.skipped += for_each_entity(pairs, [&](std::string_view type) {
      if (type == "ENDSEC") {  // met only when the end is not known: it is the first such pair
        end = pairs.entity_start();
        pairs.stop();
        return;
      }
      walk_.read(type, pairs, direct_, false);
      room.keep(direct_, pairs.entity_start());
    });
    walk_.end_sequence(direct_.segments);
    // The texts hold copies of their bytes: the pages the walk still holds
    // are not read again.
    lines_.release(range.start, end);
    return end;
  }

  DrawingContent place() {
    // What was read stands only if the file stood still meanwhile.
    lines_.throw_if_changed();
    // Placing is the peak of a read, and the file is not read again; looking
    // up its sections may have mapped some of it in again.
    lines_.release(0, lines_.end());
    const auto block_segments = store_block_segments(blocks_);
    BlockPlacer placer(blocks_, *block_segments, walk_, depth(),
                       placement_budget(direct_, read_in_blocks(blocks_)));
    give_back_room(direct_.segments);
    SegmentList segments(std::move(direct_.segments), block_segments);
    placer.place_all(direct_.inserts, direct_.texts, segments, true);
    give_back_room(direct_.texts);
    DrawingContent content;
    content.texts = TextList(std::move(direct_.texts), bytes_);
    content.segments = std::move(segments);
    content.geometry_failure = walk_.take_geometry_failure();
    content.skipped_entities = walk_.skipped;
    content.code_page = lines_.code_page();
    content.overruled_code_page = lines_.overruled_code_page();
    if (parts_.other_layouts)
      for (auto& [name, block] : blocks_)
        if (is_other_layout(name)) {
          std::vector<DxfText> texts = block.content.texts;
          const auto own = block_segments->begin() + static_cast<std::ptrdiff_t>(block.segments_at);
          SegmentList segments({own, own + static_cast<std::ptrdiff_t>(block.segment_count)},
                               block_segments);
          placer.place_all(block.content.inserts, texts, segments, false);
          content.other_layouts.push_back(
              {name, TextList(std::move(texts), bytes_), std::move(segments)});
        }
    if (content.geometry_failure) {
      content.segments = {};
      for (DrawingSheet& sheet : content.other_layouts) sheet.segments = {};
    }
    return content;
  }

 private:
  // Blocks hold insertions only when the read follows them (nested, or in
  // another layout's block); one level deep is the specified reading's.
  std::size_t depth() const { return parts_.nested_blocks ? MAX_NESTING_DEPTH : 1; }

  const DxfLines& lines_;
  DrawingParts parts_;
  std::shared_ptr<TextBytes> bytes_;
  EntityWalk walk_;
  Blocks blocks_;
  SpaceContent direct_;
};

std::optional<SectionRange> section_in(
    const std::map<std::string, SectionRange, std::less<>>& sections, std::string_view name) {
  const auto found = sections.find(name);
  if (found == sections.end()) return std::nullopt;
  return found->second;
}

// Reads a mapped drawing while its first pass goes on: the pass runs up to
// the start of the ENTITIES section, the blocks are read, then the entities
// as the pass reaches them. The reading stands once the pass has come to the
// end and found the sections read; otherwise (another BLOCKS or ENTITIES
// section later, one that ends where a walk by pairs does not, a number that
// fails the read) the caller reads the drawing again as a whole.
std::optional<DrawingContent> read_while_scanning(const DxfLines& lines, DrawingParts parts) {
  if (lines.scanned_whole()) return std::nullopt;
  try {
    lines.scan_past_section_start("ENTITIES");
    const auto head = find_sections(lines);
    const auto blocks = section_in(head, "BLOCKS");
    const auto entities = section_in(head, "ENTITIES");
    // The blocks are read first, so their end must have been scanned.
    if (!entities || (blocks && blocks->end == lines.end())) return std::nullopt;
    DrawingRead read(lines, parts);
    if (blocks) read.walk_blocks(*blocks);
    const SectionRange walked{entities->start, read.walk_entities({entities->start, lines.end()})};
    lines.finish_scan();
    const auto sections = find_sections(lines);
    if (section_in(sections, "BLOCKS") != blocks || section_in(sections, "ENTITIES") != walked)
      return std::nullopt;
    return read.place();
  } catch (const ValueError&) {
    return std::nullopt;  // the reading as a whole tells which error comes first
  }
}

}  // namespace

DrawingContent read_drawing_lines(const DxfLines& lines, DrawingParts parts) {
  try {
    const auto sections = find_sections(lines);
    DrawingRead read(lines, parts);
    if (const auto range = section_in(sections, "BLOCKS")) read.walk_blocks(*range);
    if (const auto range = section_in(sections, "ENTITIES")) read.walk_entities(*range);
    return read.place();
  } catch (const ValueError&) {
    lines.throw_if_changed();  // a file cut short is damaged where it was cut
    throw;
  }
}

DrawingContent read_drawing(const std::string& path, const ReadOptions& options,
                            DrawingParts parts) {
  try {
    const DxfLines lines = DxfLines::map_file(path, options);
    if (auto content = read_while_scanning(lines, parts)) return std::move(*content);
    lines.finish_scan();
    return read_drawing_lines(lines, parts);
  } catch (const NotUtf8&) {
    return read_drawing_lines(DxfLines::read_file(path, options), parts);
  }
}

}  // namespace ostrel
