#include "engine/dxf_lines.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/drawing_file.h"
#include "engine/errors.h"
#include "engine/unicode_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrel {

// The decoded text lives either in the file's bytes (when the file is UTF-8
// already) or in a string.
struct DxfLines::Storage {
  std::string owned;
  std::optional<DrawingFile> file;

  std::string_view text() const { return file ? file->bytes() : owned; }
};

namespace {

// The value of $DWGCODEPAGE in a drawing's header ("ANSI_1252"), upper case.
std::optional<std::string> declared_code_page(std::string_view bytes) {
  const std::size_t at = bytes.find("$DWGCODEPAGE");
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t pos = at;
  std::string_view lines[3];
  for (std::string_view& line : lines) {
    const std::size_t end = bytes.find('\n', pos);
    line = bytes.substr(pos, end == std::string_view::npos ? bytes.size() - pos : end - pos);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  std::string name;
  for (const char c : lines[2]) {
    if (c == ' ' || c == '\t' || c == '\r') continue;
    name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (name.rfind("ANSI_", 0) != 0) return std::nullopt;
  return name;
}

// Passes over a mapped file give its pages back in steps of this many bytes.
constexpr std::size_t RELEASE_STEP = std::size_t{2} << 20;
// The first pass runs ahead of a walk by this many bytes at a time, few
// enough to be still in the processor's cache when the walk reads them.
constexpr std::size_t SCAN_AHEAD = std::size_t{256} << 10;

#if defined(__SSE2__)
// Bit i set: byte i of `bytes` is c.
unsigned bits_of(__m128i bytes, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}

// Bit i set: byte i of `bytes` is ASCII white space (a space, or \t to \r).
unsigned ascii_space_bits(__m128i bytes) {
  const __m128i from_tab = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
  const __m128i tab_to_cr = _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8(4)), from_tab);
  return static_cast<unsigned>(_mm_movemask_epi8(tab_to_cr)) | bits_of(bytes, ' ');
}
#endif

// The offset of the first line break (LF, or CR too when CRs break lines)
// at or after pos; size when there is none. A CR can only end the line before
// the next LF. Most lines of a drawing are a few bytes long: where the
// processor has 16-byte compares, the next 16 bytes are looked at in one go
// before memchr, which costs a call and its setup per line.
std::size_t find_line_end(const char* base, std::size_t pos, std::size_t size, bool cr_breaks) {
#if defined(__SSE2__)
  if (size - pos >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + pos));
    const unsigned breaks = bits_of(bytes, '\n') | (cr_breaks ? bits_of(bytes, '\r') : 0u);
    if (breaks) return pos + static_cast<std::size_t>(std::countr_zero(breaks));
    pos += 16;
  }
#endif
  const void* lf = std::memchr(base + pos, '\n', size - pos);
  const std::size_t stop =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : size;
  if (!cr_breaks) return stop;
  const void* cr = std::memchr(base + pos, '\r', stop - pos);
  return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base) : stop;
}

bool is_ascii_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Whether the bytes begin as UTF-16 text does: with its byte-order mark, or
// with an ASCII character beside a zero byte (a drawing begins with a group
// code).
bool looks_like_utf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  if (bytes.size() < 2 || (bytes[0] == '\0') == (bytes[1] == '\0')) return false;
  const auto ascii = static_cast<unsigned char>(bytes[0] == '\0' ? bytes[1] : bytes[0]);
  return ascii >= ' ' && ascii < 0x7F;
}

// Whether a lone CR ends a line: in a text whose first line ends in one, as
// files with CR-only line ends are written. Elsewhere a CR is white space of
// its line, so that a lone CR written as a value leaves the value empty
// instead of putting every later pair out of step.
bool lone_cr_breaks_lines(std::string_view text) {
  const std::size_t first = text.find_first_of("\r\n");
  return first != std::string_view::npos && text[first] == '\r' &&
         text.substr(first + 1, 1) != "\n";
}

// Trims one line: ASCII fast path, Unicode white space otherwise.
std::string_view trim_line(const char* begin, const char* end) {
  while (begin < end && *begin == ' ') ++begin;  // group codes are padded with spaces
  while (begin < end && is_ascii_space(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && is_ascii_space(static_cast<unsigned char>(end[-1]))) --end;
  const std::string_view line(begin, static_cast<std::size_t>(end - begin));
  if (line.empty() ||
      (static_cast<unsigned char>(*begin) < 0x80 && static_cast<unsigned char>(end[-1]) < 0x80))
    return line;
  return trim(line);
}

// The end of the run of bytes outside ASCII starting at `at` (at `to` at the
// latest); npos when the run is not UTF-8. Such a run, between ASCII bytes,
// is UTF-8 exactly when the whole text there is.
std::size_t end_of_utf8_run(std::string_view text, std::size_t at, std::size_t to) {
  std::size_t end = at;
  while (end < to && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
  return is_valid_utf8(text.substr(at, end - at)) ? end : std::string_view::npos;
}

// The starts of the lines that read exactly "SECTION" and of those that read
// exactly "ENDSEC", in file order, from the starts of "SEC" the first pass
// over the text noted.
struct SectionMarks {
  std::vector<std::size_t> sections, endsecs;
};
// Looks at the starts of "SEC" from the `first`-th on.
SectionMarks find_section_marks(const DxfLines& lines, std::size_t first = 0) {
  SectionMarks marks;
  std::size_t from = 0;  // the start of the line after the last mark
  // By index: reading a line may scan on and note more.
  for (std::size_t i = first; i < lines.sec_starts().size(); ++i) {
    const std::size_t at = lines.sec_starts()[i];
    if (at < from) continue;
    const std::size_t start = lines.line_start(at);
    const std::string_view line = lines.line_at(start, from);
    if (line == "SECTION") marks.sections.push_back(start);
    if (line == "ENDSEC") marks.endsecs.push_back(start);
  }
  return marks;
}

// A section starts where lines i..i+2 read "0", "SECTION", "2"; its name is
// line i+3. Given the start of a line reading "SECTION", the start of line i
// and the name; nothing when the lines around it do not read so.
struct SectionStart {
  std::size_t start;
  std::string_view name;
};
std::optional<SectionStart> section_start_at(const DxfLines& lines, std::size_t at) {
  if (at == 0) return std::nullopt;
  const std::size_t start = lines.previous_line(at);
  std::size_t next;
  if (lines.line_at(start, next) != "0") return std::nullopt;
  lines.line_at(at, next);
  if (next >= lines.end() || lines.line_at(next, next) != "2") return std::nullopt;
  return SectionStart{start, next < lines.end() ? lines.line_at(next, next) : std::string_view()};
}

}  // namespace

// A byte-order mark that an editor put before the first group code is no
// part of the drawing.
DxfLines::DxfLines(std::unique_ptr<Storage> storage)
    : storage_(std::move(storage)),
      text_(storage_->text()),
      skipped_(text_.starts_with(UTF8_BOM) ? UTF8_BOM.size() : 0),
      cr_breaks_(lone_cr_breaks_lines(text_.substr(skipped_))) {
  text_.remove_prefix(skipped_);
}
DxfLines::DxfLines(DxfLines&&) noexcept = default;
DxfLines& DxfLines::operator=(DxfLines&&) noexcept = default;
DxfLines::~DxfLines() = default;

DxfLines DxfLines::owning(std::string text) {
  auto storage = std::make_unique<Storage>();
  storage->owned = std::move(text);
  return DxfLines(std::move(storage));
}

DxfLines DxfLines::from_bytes(std::string bytes, const ReadOptions& options) {
  DxfLines lines = owning(std::move(bytes));
  lines.options_ = options;
  if (lines.scan_to(lines.end())) return lines;
  return decoded(lines.text(), options);
}

DxfLines DxfLines::decoded(std::string_view bytes, const ReadOptions& options) {
  std::string code_page = "ANSI_932";
  if (options.declared_code_page) code_page = declared_code_page(bytes).value_or(code_page);
  // A drawing written in Japanese under a wrongly declared single-byte page
  // reads as the Japanese it is, not as accented letters.
  std::string overruled;
  if (code_page != "ANSI_932" && reads_as_cp932_japanese(bytes))
    overruled = std::exchange(code_page, "ANSI_932");
  std::optional<std::string> text;
  if (code_page != "ANSI_932") text = decode_code_page(bytes, code_page);
  if (!text) code_page = "ANSI_932";
  DxfLines lines = owning(text ? std::move(*text) : decode_cp932(bytes));
  lines.scan_to(lines.end());  // decoded text is UTF-8
  lines.options_ = options;
  lines.code_page_ = std::move(code_page);
  lines.overruled_code_page_ = std::move(overruled);
  return lines;
}

bool DxfLines::scan_to(std::size_t to) const {
  const std::string_view text = text_;
  std::size_t pos = scanned_;
  const auto note_sec = [&](std::size_t at) {
    if (text[at + 1] == 'E') sec_starts_.push_back(at);
  };
#if defined(__SSE2__)
  // 16 starts at a time: their bytes, and the bytes two further on for the
  // "C" of "SEC".
  while (pos + 18 <= to) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos + 2));
    for (unsigned s = bits_of(bytes, 'S') & bits_of(third, 'C'); s; s &= s - 1)
      note_sec(pos + static_cast<std::size_t>(std::countr_zero(s)));
    // Runs outside ASCII are checked whole; one may reach past these 16
    // bytes, whose rest then holds no ASCII to look at.
    std::size_t next = pos + 16;
    for (auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes)); high;) {
      const std::size_t end =
          end_of_utf8_run(text, pos + static_cast<std::size_t>(std::countr_zero(high)), to);
      if (end == std::string_view::npos) return false;
      next = std::max(next, end);
      high = end - pos >= 16 ? 0u : high & (~0u << (end - pos));
    }
    pos = next;
  }
#endif
  while (pos < to) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
      pos = end_of_utf8_run(text, pos, to);
      if (pos == std::string_view::npos) return false;
      continue;
    }
    if (c == 'S' && pos + 2 < to && text[pos + 2] == 'C') note_sec(pos);
    ++pos;
  }
  scanned_ = to;
  return true;
}

bool DxfLines::scan_slice(std::size_t size, bool give_back) const {
  // Slices end just after a line feed, which is never part of a multi-byte
  // sequence or of "SEC", so scanning them one by one equals scanning the whole.
  const std::size_t from = scanned_;
  const std::size_t lf = text_.find('\n', std::min(text_.size(), from + size));
  const std::size_t to = lf == std::string_view::npos ? text_.size() : lf + 1;
  prepare(from, to);
  if (!scan_to(to)) return false;
  if (give_back) release(from, to);
  return true;
}

void DxfLines::scan_through(std::size_t pos) const {
  while (scanned_ <= pos && !scanned_whole())
    if (!scan_slice(SCAN_AHEAD, false)) throw NotUtf8();
}

void DxfLines::scan_past_section_start(std::string_view name) const {
  while (!scanned_whole()) {
    const std::size_t checked = sec_starts_.size();
    if (!scan_slice(SCAN_AHEAD, true)) throw NotUtf8();
    for (const std::size_t at : find_section_marks(*this, checked).sections) {
      const auto start = section_start_at(*this, at);
      if (start && start->name == name) return;
    }
  }
}

void DxfLines::finish_scan() const {
  while (!scanned_whole())
    if (!scan_slice(RELEASE_STEP, true)) throw NotUtf8();
}

DxfLines DxfLines::map_file(const std::string& path, const ReadOptions& options) {
  auto storage = std::make_unique<Storage>();
  storage->file = DrawingFile::open(path);
  if (looks_like_utf16(storage->file->bytes()))
    throw ReadError(path +
                    " はUTF-16で保存されています。"
                    "UTF-8またはShift JISで保存し直してください");
  DxfLines lines(std::move(storage));
  lines.options_ = options;
  return lines;
}

DxfLines DxfLines::read_file(const std::string& path, const ReadOptions& options) {
  DxfLines lines = map_file(path, options);
  while (!lines.scanned_whole()) {
    if (lines.scan_slice(RELEASE_STEP, true)) continue;
    DxfLines text = decoded(lines.text(), options);
    lines.throw_if_changed();
    return text;
  }
  return lines;
}

void DxfLines::throw_if_changed() const {
  if (storage_->file) storage_->file->throw_if_changed();
}

[[gnu::always_inline]] inline std::string_view DxfLines::read_line(std::size_t pos,
                                                                   std::size_t& next) const {
  if (pos >= scanned_) [[unlikely]]
    scan_through(pos);
  std::size_t search_from = pos;  // where the line break is still to be looked for
#if defined(__SSE2__)
  // Most lines are shorter than 16 bytes: one load finds both their end and
  // the white space around them.
  if (text_.size() - pos >= 16) {
    const char* begin = text_.data() + pos;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
    const unsigned breaks = bits_of(bytes, '\n') | (cr_breaks_ ? bits_of(bytes, '\r') : 0u);
    if (breaks) {
      const auto length = static_cast<std::size_t>(std::countr_zero(breaks));
      next = cr_breaks_ ? past_line_break(pos + length) : pos + length + 1;
      const unsigned kept = ~ascii_space_bits(bytes) & ((1u << length) - 1);
      if (kept == 0) return {begin + length, 0};
      const auto first = static_cast<std::size_t>(std::countr_zero(kept));
      const auto last = static_cast<std::size_t>(31 - std::countl_zero(kept));
      const std::string_view line(begin + first, last + 1 - first);
      const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
      if (((high >> first) | (high >> last)) & 1u) return trim(line);
      return line;
    }
    search_from = pos + 16;
  }
#endif
  const std::size_t stop = find_line_end(text_.data(), search_from, text_.size(), cr_breaks_);
  next = past_line_break(stop);
  return trim_line(text_.data() + pos, text_.data() + stop);
}

std::string_view DxfLines::line_at(std::size_t pos, std::size_t& next) const {
  return read_line(pos, next);
}

std::size_t DxfLines::skip_line(std::size_t pos) const {
  if (pos >= scanned_) [[unlikely]]
    scan_through(pos);
  return past_line_break(find_line_end(text_.data(), pos, text_.size(), cr_breaks_));
}

std::size_t DxfLines::past_line_break(std::size_t stop) const {
  if (stop >= text_.size()) return stop;
  return stop +
         ((text_[stop] == '\r' && stop + 1 < text_.size() && text_[stop + 1] == '\n') ? 2 : 1);
}

bool DxfLines::breaks_line(char c) const { return c == '\n' || (c == '\r' && cr_breaks_); }

std::size_t DxfLines::line_start(std::size_t pos) const {
  while (pos > 0 && !breaks_line(text_[pos - 1])) --pos;
  return pos;
}

std::size_t DxfLines::previous_line(std::size_t pos) const {
  std::size_t line_end = pos - 1;  // a LF, or a CR that breaks lines
  if (cr_breaks_ && line_end > 0 && text_[line_end] == '\n' && text_[line_end - 1] == '\r')
    --line_end;
  return line_start(line_end);
}

void DxfLines::release(std::size_t from, std::size_t to) const {
  if (storage_->file) storage_->file->release(skipped_ + from, skipped_ + to);
}

void DxfLines::prepare(std::size_t from, std::size_t to) const {
  if (storage_->file) storage_->file->prepare(skipped_ + from, skipped_ + to);
}

std::size_t DxfLines::line_number(std::size_t pos) const {
  std::size_t number = 1;
  for (std::size_t i = 0; i < pos && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++number;
    } else if (cr_breaks_ && text_[i] == '\r' && !(i + 1 < text_.size() && text_[i + 1] == '\n')) {
      ++number;
    }
  }
  return number;
}

std::map<std::string, SectionRange, std::less<>> find_sections(const DxfLines& lines) {
  // A section ends at every "0" line followed by "ENDSEC".
  const SectionMarks marks = find_section_marks(lines);
  std::vector<std::size_t> ends;
  for (const std::size_t at : marks.endsecs) {
    if (at > 0) {
      const std::size_t code = lines.previous_line(at);
      std::size_t next;
      if (lines.line_at(code, next) == "0") ends.push_back(code);
    }
  }
  std::map<std::string, SectionRange, std::less<>> sections;
  for (const std::size_t at : marks.sections) {
    const auto start = section_start_at(lines, at);
    if (!start) continue;
    const auto end = std::upper_bound(ends.begin(), ends.end(), start->start);
    sections.insert_or_assign(std::string(start->name),
                              SectionRange{start->start, end == ends.end() ? lines.end() : *end});
  }
  return sections;
}

std::optional<SectionRange> find_section_range(const DxfLines& lines, std::string_view name) {
  const auto sections = find_sections(lines);
  const auto it = sections.find(name);
  if (it == sections.end()) return std::nullopt;
  return it->second;
}

void PairCursor::slide_window() {
  if (pos_ >= released_ + RELEASE_STEP) {
    lines_->release(released_, pos_);
    released_ = pos_;
  }
  prepared_ = std::min(limit_, pos_ + RELEASE_STEP);
  lines_->prepare(pos_, prepared_);
}

bool PairCursor::next_entity(std::string_view& type) {
  if (holding_) {
    holding_ = false;
    if (held_.code == "0") {
      entity_start_ = held_.pos;
      type = held_.value;
      return true;
    }
  }
  move_window();
  while (pos_ < limit_) {
    std::size_t value_pos;
    const std::string_view code = lines_->read_line(pos_, value_pos);
    if (value_pos >= limit_) return false;
    if (code == "0") {
      entity_start_ = pos_;
      type = lines_->read_line(value_pos, pos_);
      return true;
    }
    pos_ = lines_->skip_line(value_pos);
  }
  return false;
}

bool PairCursor::next(GroupPair& pair) {
  if (holding_) {
    holding_ = false;
    pair = held_;
    return true;
  }
  if (pos_ >= limit_) return false;
  move_window();
  std::size_t value_pos;
  const std::string_view code = lines_->read_line(pos_, value_pos);
  if (value_pos >= limit_) return false;
  pair.pos = pos_;
  pair.code = code;
  pair.value = lines_->read_line(value_pos, pos_);
  return true;
}

std::optional<double> parse_real(std::string_view text) {
  // Check the grammar first: from_chars alone would take "inf", "nan" and
  // leaves the leading '+' to us. Collect the digits on the way for the
  // fast path below (the value wraps past 19 digits, where it is not used).
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '+' || *p == '-')) ++p;
  const char* const mantissa = p;
  std::uint64_t digit_value = 0;
  const auto digits = [&] {
    const char* const from = p;
    for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p - '0')) < 10; ++p)
      digit_value = digit_value * 10 + digit;
    return static_cast<std::size_t>(p - from);
  };
  std::size_t count = digits();
  std::size_t fraction_digits = 0;
  if (p < end && *p == '.') {
    ++p;
    fraction_digits = digits();
    count += fraction_digits;
  }
  if (count == 0) return std::nullopt;
  bool has_exponent = false;
  bool negative_exponent = false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    has_exponent = true;
    ++p;
    negative_exponent = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (digits() == 0) return std::nullopt;
  }
  if (p != end) return std::nullopt;

  // Most drawing values are short decimals: a mantissa below 2^53 divided by
  // an exact power of ten is one correctly rounded division.
  static constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!has_exponent && count <= 15) {
    const double value = static_cast<double>(digit_value) / POWERS_OF_TEN[fraction_digits];
    return negative ? -value : value;
  }

  double value = 0.0;
  const auto [stop, error] = std::from_chars(mantissa, end, value);
  if (error == std::errc::result_out_of_range) {
    if (!negative_exponent) return std::nullopt;  // overflow
    value = 0.0;                                  // underflow reads as zero
  } else if (error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<long long> parse_integer(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
  if (i == text.size()) return std::nullopt;
  unsigned long long magnitude = 0;
  bool saturated = false;
  for (std::size_t k = i; k < text.size(); ++k) {
    const char c = text[k];
    if (c < '0' || c > '9') return std::nullopt;
    if (!saturated && magnitude > (static_cast<unsigned long long>(LLONG_MAX) - (c - '0')) / 10)
      saturated = true;
    if (!saturated) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
  }
  if (saturated) {
    const bool odd = (text.back() - '0') % 2 != 0;
    magnitude = static_cast<unsigned long long>(LLONG_MAX) - (odd ? 0 : 1);
  }
  const auto value = static_cast<long long>(magnitude);
  return negative ? -value : value;
}

namespace {

[[noreturn]] void throw_not_a_number(const PairCursor& pairs, const GroupPair& pair) {
  std::size_t value_pos;
  pairs.lines().line_at(pair.pos, value_pos);
  throw ValueError("数値として読めない値です: '" + std::string(pair.value) + "'（" +
                   std::to_string(pairs.lines().line_number(value_pos)) + "行目、グループコード " +
                   std::string(pair.code) + "）");
}

}  // namespace

double read_real(const PairCursor& pairs, const GroupPair& pair) {
  if (const auto value = parse_real(pair.value)) return *value;
  throw_not_a_number(pairs, pair);
}

long long read_integer(const PairCursor& pairs, const GroupPair& pair) {
  if (const auto value = parse_integer(pair.value)) return *value;
  throw_not_a_number(pairs, pair);
}

}  // namespace ostrel
