// The shared bottom layer of the DXF readers: the file decoded to UTF-8 in
// one buffer, its trimmed lines, its sections and its group pairs.
//
// Lines are never copied or indexed: a position is the byte offset at which a
// line starts, and every line is a trimmed view into the buffer.
#pragma once

#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"

namespace ostrel {

// How a drawing is read. The defaults are the specified reading's: the first
// unreadable number fails the read, and a file that is not UTF-8 is code page
// 932.
struct ReadOptions {
  // An entity holding an unreadable number is skipped; the rest is read.
  bool skip_damaged = false;
  // A file that is not UTF-8 is decoded in the code page its $DWGCODEPAGE
  // names (ANSI_1252, ANSI_936, ...), 932 when it names none or an unknown one.
  bool declared_code_page = false;
  // The escapes of characters the code page lacks (\U+XXXX, \M+nXXXX) are
  // decoded in TEXT and ATTRIB values; MTEXT decodes its own.
  bool decode_escapes = false;
};

// Thrown by the lines of a file mapped with DxfLines::map_file() when a part
// of it first scanned turns out not to be UTF-8.
class NotUtf8 : public std::exception {
 public:
  const char* what() const noexcept override { return "not UTF-8"; }
};

class DxfLines {
 public:
  // Reads the file whole. Throws what DrawingFile::open() throws, and
  // ReadError when the file is UTF-16 or changed while it was read.
  static DxfLines read_file(const std::string& path, const ReadOptions& options = {});
  // Maps the file (DrawingFile) and leaves its first pass to run as the file
  // is read: line_at() and skip_line() scan the lines they reach, so that a
  // walk reads bytes the pass has just brought into the cache. Where a part
  // scanned is not UTF-8 they throw NotUtf8; the file must then be read with
  // read_file(). Throws ReadError for a UTF-16 file, which no pass can read.
  static DxfLines map_file(const std::string& path, const ReadOptions& options = {});
  // Valid UTF-8 is kept as is; anything else is decoded as code page 932.
  // A UTF-8 byte-order mark at the start is left out.
  static DxfLines from_bytes(std::string bytes, const ReadOptions& options = {});

  DxfLines(DxfLines&&) noexcept;
  DxfLines& operator=(DxfLines&&) noexcept;
  ~DxfLines();

  std::string_view text() const { return text_; }
  // The position just past the last line.
  std::size_t end() const { return text_.size(); }
  // The trimmed line starting at `pos`; `next` receives the start of the
  // following line (end() after the last one).
  std::string_view line_at(std::size_t pos, std::size_t& next) const;
  // The start of the line after the one starting at `pos`.
  std::size_t skip_line(std::size_t pos) const;
  // The start of the line before the one starting at `pos` (pos > 0).
  std::size_t previous_line(std::size_t pos) const;
  // The start of the line holding the byte at `pos`.
  std::size_t line_start(std::size_t pos) const;
  // 1-based line number of a position, for messages.
  std::size_t line_number(std::size_t pos) const;
  // Tells that a pass is done with the bytes [from, to). A file read by mapping
  // gives those pages back to the system, so that a large drawing is never
  // held whole; reading them again simply maps them in again.
  void release(std::size_t from, std::size_t to) const;
  // Tells that a pass is about to read the bytes [from, to): a file read by
  // mapping maps them in at once rather than with a page fault every few pages.
  void prepare(std::size_t from, std::size_t to) const;
  // Throws ReadError when the file read changed since it was opened: what was
  // read of it is then no drawing. Lines in memory never change.
  void throw_if_changed() const;

  // Where "SEC" starts in the part of the text scanned, in order (every line
  // reading "SECTION" or "ENDSEC" holds one).
  const std::vector<std::size_t>& sec_starts() const { return sec_starts_; }

  bool scanned_whole() const { return scanned_ == text_.size(); }
  // Scans on until a section named `name` has started or the text ends,
  // giving back each slice of a mapped file once scanned.
  void scan_past_section_start(std::string_view name) const;
  // Scans the rest of the text the same way.
  void finish_scan() const;

  const ReadOptions& options() const { return options_; }
  // The code page a file that is not UTF-8 was decoded in ("ANSI_932"); empty for UTF-8.
  const std::string& code_page() const { return code_page_; }
  // The code page the drawing declared where its bytes read as another
  // (Japanese under a single-byte page); empty otherwise.
  const std::string& overruled_code_page() const { return overruled_code_page_; }

 private:
  friend class PairCursor;  // reads its lines through read_line()
  struct Storage;
  explicit DxfLines(std::unique_ptr<Storage> storage);
  // What line_at() does, inlined where lines are read one after the other.
  std::string_view read_line(std::size_t pos, std::size_t& next) const;
  static DxfLines owning(std::string text);
  // Decodes a file that is not UTF-8 as the options say.
  static DxfLines decoded(std::string_view bytes, const ReadOptions& options);
  // The start of the line after the line break at `stop` (or the end).
  std::size_t past_line_break(std::size_t stop) const;
  bool breaks_line(char c) const;
  // The first pass over the bytes from the end of the part scanned up to
  // `to`, which ends the text or a line: checks that they are UTF-8 and notes
  // where "SEC" starts. False at the first byte that is not UTF-8.
  bool scan_to(std::size_t to) const;
  // Scans the next slice of about `size` bytes, a mapped file's pages
  // prepared first and, with `give_back`, released after.
  bool scan_slice(std::size_t size, bool give_back) const;
  // Scans on over the line starting at `pos`; throws NotUtf8.
  void scan_through(std::size_t pos) const;
  std::unique_ptr<Storage> storage_;
  std::string_view text_;
  std::size_t skipped_;  // the bytes of the storage before the text: a byte-order mark
  // Lines end at LF (and CR LF); a lone CR ends one only where this is set.
  bool cr_breaks_;
  // The first pass: how far it has come, and what it noted on the way.
  mutable std::size_t scanned_ = 0;
  mutable std::vector<std::size_t> sec_starts_;
  ReadOptions options_;
  std::string code_page_;
  std::string overruled_code_page_;
};

// Lines [start, end) of one section; start is its "0"/"SECTION" pair and end
// the "0" line of its ENDSEC (or the end of the text).
struct SectionRange {
  std::size_t start;
  std::size_t end;
  bool operator==(const SectionRange&) const = default;
};

// Every section of the drawing by name; a later section of the same name wins.
std::map<std::string, SectionRange, std::less<>> find_sections(const DxfLines& lines);
std::optional<SectionRange> find_section_range(const DxfLines& lines, std::string_view name);

// One group pair: the code line, the value line and where the code line starts.
struct GroupPair {
  std::string_view code;
  std::string_view value;
  std::size_t pos;
};

// Walks group pairs from a position while both lines of a pair lie before the limit.
class PairCursor {
 public:
  PairCursor(const DxfLines& lines, std::size_t start, std::size_t limit)
      : lines_(&lines), pos_(start), limit_(limit), released_(start), prepared_(start) {}

  // Reads the pair at the cursor and steps past it; false at the limit.
  bool next(GroupPair& pair);
  // Steps past pairs up to and over the next "0" pair and gives its value;
  // false at the limit. The same walk as next(), without trimming the values
  // it passes over.
  bool next_entity(std::string_view& type);
  // Steps back over `pair`, the pair just read, so that the next call gives
  // it again (without reading its lines again).
  void put_back(const GroupPair& pair) {
    held_ = pair;
    holding_ = true;
  }
  // Where the "0" pair that next_entity() last stepped over starts.
  std::size_t entity_start() const { return entity_start_; }
  // Whether the walk has come to the end of the text itself, not to a
  // section's end: what it read last was cut off by the end of the file.
  bool at_end_of_text() const { return !holding_ && limit_ == lines_->end(); }
  // Ends the walk here: next() and next_entity() give false from now on.
  void stop() {
    limit_ = pos_;
    holding_ = false;
  }

  const DxfLines& lines() const { return *lines_; }

 private:
  // Gives the bytes behind the walk back to the system and prepares those
  // ahead of it, a step at a time.
  void move_window() {
    if (pos_ >= prepared_) slide_window();
  }
  void slide_window();

  const DxfLines* lines_;
  std::size_t pos_;
  std::size_t limit_;
  std::size_t released_;  // the walk has released the bytes before this
  std::size_t prepared_;  // and prepared those up to this
  std::size_t entity_start_ = 0;
  GroupPair held_{};  // the pair put back, while holding_
  bool holding_ = false;
};

// Calls on_entity(type) at every "0" pair of the walk, with the cursor on the
// entity's first data pair; on_entity may read the entity's pairs.
// When the drawing is read with skip_damaged, an entity whose number cannot
// be read is left behind and the walk goes on at the next entity. Returns
// the number of entities left behind.
template <typename OnEntity>
std::size_t for_each_entity(PairCursor& pairs, OnEntity on_entity) {
  std::string_view type;
  const bool skip_damaged = pairs.lines().options().skip_damaged;
  std::size_t skipped = 0;
  while (pairs.next_entity(type)) {
    if (!skip_damaged) {
      on_entity(type);
      continue;
    }
    try {
      on_entity(type);
    } catch (const ValueError&) {
      ++skipped;
    }
  }
  return skipped;
}

// Calls on_group(pair) for every pair of one entity: from the cursor up to,
// not past, the next "0" pair (or the limit). When the drawing is read with
// skip_damaged, an entity the end of the file cuts off is damaged (its last
// value may be cut short) and throws ValueError.
template <typename OnGroup>
void for_each_group(PairCursor& pairs, OnGroup on_group) {
  GroupPair pair;
  while (pairs.next(pair)) {
    if (pair.code == "0") {
      pairs.put_back(pair);
      return;
    }
    on_group(pair);
  }
  if (pairs.lines().options().skip_damaged && pairs.at_end_of_text())
    throw ValueError("entity cut off by the end of the file");
}

// What counts as a number in a DXF value: an optionally signed decimal with
// optional fraction and exponent ("12", "-3.5", "1.5E+02", "+4", ".5", "5.").
// No infinities, NaN, hex, digit separators, white space or overflow.
std::optional<double> parse_real(std::string_view text);
// An optionally signed run of ASCII digits. Values beyond the 64-bit range
// saturate but keep the parity of the written number.
std::optional<long long> parse_integer(std::string_view text);

// The value of a pair as a number; throws ValueError naming the value and
// its line when it is none.
double read_real(const PairCursor& pairs, const GroupPair& pair);
long long read_integer(const PairCursor& pairs, const GroupPair& pair);

}  // namespace ostrel
