/*
 * Builds a synthetic DXF drawing in memory as one string. generate_drawing writes the sections in
 * file order through a Writer, which formats the group codes and hands out the handles, while
 * Sequence supplies the pseudo-random choices. The blocks come first because INSERT entities refer
 * to them by name. Blocks and parts list are written whatever the limits; only the random entities
 * after them fill the drawing up to its target.
 */
#include "bench/drawing_generator.h"

#include <charconv>
#include <cstdint>

namespace ostrel::bench {
namespace {

// The Japanese words used, as UTF-8 and as code page 932 bytes.
struct Word {
  const char* utf8;
  const char* cp932;
};
// Words that are no header keyword, so that the one parts list is the only
// header row on the sheet.
constexpr Word WORDS[] = {
    {"部品", "\x95\x94\x95\x69"},           {"座金", "\x8D\xC0\x8B\xE0"},
    {"ボルト", "\x83\x7B\x83\x8B\x83\x67"}, {"ﾅｯﾄ", "\xC5\xAF\xC4"},
    {"ピン", "\x83\x73\x83\x93"},           {"六角穴付", "\x98\x5A\x8A\x70\x8C\x8A\x95\x74"},
};
// Index 0 is the UTF-8 form and 1 the code page 932 form, as header() expects; the row order is
// the column order of the parts list.
constexpr const char* HEADER[][2] = {{"品番", "\x95\x69\x94\xD4"},
                                     {"名称", "\x96\xBC\x8F\xCC"},
                                     {"材質", "\x8D\xDE\x8E\xBF"},
                                     {"数量", "\x90\x94\x97\xCA"},
                                     {"備考", "\x94\xF5\x8D\x6C"}};

class Writer {
 public:
  explicit Writer(const DrawingShape& shape) : shape_(shape) {
    // The spare 1 MiB takes what is written past the target: the last entity and the closing
    // pairs. With an entity count, target_bytes may be SIZE_MAX, and the sum would wrap around.
    if (shape.target_entities == 0) out_.reserve(shape.target_bytes + (1u << 20));
  }

  // Group codes right-aligned in three columns, as CAD programs write them.
  void pair(int code, std::string_view value) {
    char buffer[8];
    const auto width =
        static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, code).ptr - buffer);
    out_.append(width < 3 ? 3 - width : 0, ' ');
    out_.append(buffer, width);
    out_.push_back('\n');
    out_.append(value.data(), value.size());
    out_.push_back('\n');
  }
  void number(int code, double value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
    pair(code, std::string_view(buffer, end - buffer));
  }
  const char* word(const Word& w) const {
    return shape_.encoding == Encoding::utf8 ? w.utf8 : w.cp932;
  }
  const char* header(std::size_t i) const {
    return HEADER[i][shape_.encoding == Encoding::utf8 ? 0 : 1];
  }

  // The start of an entity as CAD programs write it: type, handle, subclass markers, layer.
  void entity(std::string_view type, std::string_view layer, std::string_view subclass) {
    pair(0, type);
    char handle[20];
    // The counter goes up before it is written, so the first handle is 101 in hexadecimal, and
    // blocks and entities share one run without repeats.
    const auto end = std::to_chars(handle, handle + sizeof handle, ++handle_, 16).ptr;
    pair(5, std::string_view(handle, static_cast<std::size_t>(end - handle)));
    pair(100, "AcDbEntity");
    pair(8, layer);
    pair(100, subclass);
  }

  void text(double x, double y, double height, std::string_view text, int h_align) {
    entity("TEXT", "TEXT_LAYER", "AcDbText");
    number(10, x);
    number(20, y);
    number(30, 0.0);
    number(40, height);
    pair(1, text);
    // Left-justified text (0) needs only its insertion point; the others get a second, alignment
    // point 10 units to the right.
    if (h_align != 0) {
      pair(72, std::to_string(h_align));
      number(11, x + 10.0);
      number(21, y);
      number(31, 0.0);
    }
  }
  void line(double x1, double y1, double x2, double y2) {
    entity("LINE", "LINES", "AcDbLine");
    number(10, x1);
    number(20, y1);
    number(30, 0.0);
    number(11, x2);
    number(21, y2);
    number(31, 0.0);
  }
  void polyline(double x, double y, int vertices, bool closed) {
    entity("LWPOLYLINE", "OUTLINE", "AcDbPolyline");
    pair(90, std::to_string(vertices));
    pair(70, closed ? "1" : "0");
    // Four vertices give the offsets (0, 0), (26, 0), (2, 15) and (28, 15), a zigzag that climbs
    // 15 units every second vertex.
    for (int v = 0; v < vertices; ++v) {
      number(10, x + (v % 2) * 25.0 + v);
      number(20, y + (v / 2) * 15.0);
    }
  }
  std::size_t size() const { return out_.size(); }
  // Moves the buffer out, so this must be the last call on the writer.
  std::string take() { return std::move(out_); }

 private:
  const DrawingShape& shape_;
  std::string out_;
  unsigned long long handle_ = 0x100;
};

// A small deterministic sequence.
struct Sequence {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  std::uint32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the upper 31 bits, because the low bits of such a generator repeat after short cycles
    // and the callers take small remainders.
    return static_cast<std::uint32_t>(state >> 33);
  }
};

// Also bounds the symbol numbers that INSERT entities draw, so each one names a block that exists:
// SYMBOL_0 to SYMBOL_39.
constexpr int BLOCKS = 40;
constexpr int TEXTS_PER_BLOCK = 2;
constexpr int LINES_PER_BLOCK = 10;

void write_blocks(Writer& w) {
  w.pair(0, "SECTION");
  w.pair(2, "BLOCKS");
  for (int b = 0; b < BLOCKS; ++b) {
    w.entity("BLOCK", "0", "AcDbBlockBegin");
    w.pair(2, "SYMBOL_" + std::to_string(b));
    w.pair(70, "0");
    w.number(10, 0.0);
    w.number(20, 0.0);
    // Mostly geometry, as symbols are; a label or two.
    for (int e = 0; e < TEXTS_PER_BLOCK; ++e)
      w.text(e * 3.0, e * 2.0, 2.5, w.word(WORDS[(b + e) % std::size(WORDS)]), (b + e) % 6);
    for (int e = 0; e < LINES_PER_BLOCK; ++e) w.line(0, e, 30, e);
    w.polyline(0, 0, 4, true);
    w.entity("ENDBLK", "0", "AcDbBlockEnd");
  }
  w.pair(0, "ENDSEC");
}

void write_parts_list(Writer& w, std::size_t rows) {
  const double left = -500.0, top = -100.0, row_height = 8.0;
  // Left edges of the five columns, then the right border: six vertical lines but five headers.
  const double columns[] = {0, 15, 75, 105, 120, 170};
  for (std::size_t c = 0; c < 5; ++c) w.text(left + columns[c] + 2, top - 6, 3.5, w.header(c), 0);
  // The header takes a row of its own, so 300 rows need 302 horizontal lines.
  for (std::size_t r = 0; r <= rows + 1; ++r)
    w.line(left, top - r * row_height, left + 170, top - r * row_height);
  for (double x : columns) w.line(left + x, top, left + x, top - (rows + 1) * row_height);
  for (std::size_t r = 1; r <= rows; ++r) {
    // Puts the text 2 units above the lower line of its row: row 1 lies between -108 and -116, its
    // text at -114.
    const double y = top - (r + 1) * row_height + 2;
    w.text(left + 2, y, 3.5, std::to_string(r), 0);
    w.text(left + 17, y, 3.5, w.word(WORDS[r % std::size(WORDS)]), 0);
    w.text(left + 77, y, 3.5, "SS400", 0);
    w.text(left + 107, y, 3.5, std::to_string(r % 9 + 1), 0);
  }
}

}  // namespace

std::string generate_drawing(const DrawingShape& shape) {
  Writer w(shape);
  Sequence seq{0x9E3779B97F4A7C15ULL + shape.seed};
  w.pair(0, "SECTION");
  w.pair(2, "HEADER");
  w.pair(9, "$ACADVER");
  w.pair(1, "AC1015");
  w.pair(0, "ENDSEC");
  write_blocks(w);
  w.pair(0, "SECTION");
  w.pair(2, "ENTITIES");
  write_parts_list(w, shape.bom_rows);
  // The size is checked before each entity, so the last one may run past target_bytes; whichever
  // limit is reached first ends the loop.
  for (std::size_t entities = 0; w.size() < shape.target_bytes &&
                                 (shape.target_entities == 0 || entities < shape.target_entities);
       ++entities) {
    // Positions run from 0 to 9999.9 in steps of 0.1, away from the parts list at negative
    // coordinates.
    const double x = seq.next() % 100000 / 10.0, y = seq.next() % 100000 / 10.0;
    switch (seq.next() % 8) {
      case 0:
      case 1:
        w.text(x, y, 2.5 + seq.next() % 4, w.word(WORDS[seq.next() % std::size(WORDS)]),
               seq.next() % 6);
        break;
      case 2:
        w.text(x, y, 3.5, std::string("M").append(std::to_string(seq.next() % 30)).append(" BOLT"),
               0);
        break;
      case 3:
      case 4:
        w.line(x, y, x + seq.next() % 200, y + seq.next() % 200);
        break;
      case 5:
        w.polyline(x, y, 2 + seq.next() % 7, seq.next() % 2);
        break;
      default: {
        w.entity("INSERT", "0", "AcDbBlockReference");
        w.pair(2, "SYMBOL_" + std::to_string(seq.next() % BLOCKS));
        w.number(10, x);
        w.number(20, y);
        w.number(41, 1.0 + seq.next() % 3);
        w.number(42, 1.0 + seq.next() % 3);
        w.number(50, (seq.next() % 4) * 45.0);
      }
    }
  }
  w.pair(0, "ENDSEC");
  w.pair(0, "EOF");
  return w.take();
}

}  // namespace ostrel::bench
