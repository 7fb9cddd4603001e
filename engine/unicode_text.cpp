/*
 * Answers character questions about UTF-8 text: walking and encoding code points, decoding legacy
 * code pages, trimming, upper-casing, digit values and NFKC folding. Most walks use
 * next_code_point, which turns malformed input into U+FFFD and still advances, so those loops end.
 * Beyond the shortcuts for ASCII and common CJK, character properties come from binary searches in
 * unicode_tables, which therefore must stay sorted. fold_compatibility cuts the text at stable
 * characters and sends only pieces with unstable ones through decomposing, reordering and
 * composing.
 */
#include "engine/unicode_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/unicode_tables.h"

namespace ostrel {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Number of continuation bytes and the smallest code point for a lead byte;
// 0 continuation bytes with min 0 marks an invalid lead.
struct Utf8Lead {
  int continuation;
  char32_t min;
};

Utf8Lead utf8_lead(unsigned char b) {
  if (b < 0x80) return {0, 1};
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 only values
  // beyond U+10FFFF, so both fall through to the invalid result.
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80};
  if (b >= 0xE0 && b <= 0xEF) return {2, 0x800};
  if (b >= 0xF0 && b <= 0xF4) return {3, 0x10000};
  return {0, 0};
}

// Decodes one well-formed sequence at pos or returns false.
bool decode_utf8_at(std::string_view text, std::size_t& pos, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  const Utf8Lead lead = utf8_lead(b0);
  if (lead.min == 0) return false;
  if (lead.continuation == 0) {
    out = b0;
    ++pos;
    return true;
  }
  // The last continuation byte must lie inside the text; a truncated sequence fails with pos
  // unmoved.
  if (pos + lead.continuation >= text.size()) return false;
  // The shifted mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
  // continuation bytes.
  char32_t cp = b0 & (0x3F >> lead.continuation);
  for (int k = 1; k <= lead.continuation; ++k) {
    const auto b = static_cast<unsigned char>(text[pos + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. A multi-byte
  // sequence changes out and pos only after this check, and next_code_point relies on that when it
  // steps by one byte.
  if (cp < lead.min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  out = cp;
  pos += lead.continuation + 1;
  return true;
}

namespace tables = unicode_tables;

// The remaining bytes, 0x81 to 0x9F and 0xE0 to 0xFC, are treated as leads of a pair.
bool is_cp932_single(unsigned char b) { return b < 0x81 || (b >= 0xA0 && b <= 0xDF) || b >= 0xFD; }

// The single bytes of code page 932 as Windows decodes them.
char32_t cp932_single(unsigned char b) {
  if (b < 0x80) return b;
  if (b == 0x80) return 0x80;
  // 0xA0 and 0xFD to 0xFF go to the private-use code points U+F8F0 to U+F8F3; 0xFE gives U+F8F2.
  if (b == 0xA0) return 0xF8F0;
  if (b >= 0xFD) return 0xF8F1 + (b - 0xFD);
  // Callers test is_cp932_single first, so only 0xA1 to 0xDF arrive here; a lead byte would get an
  // unrelated character. 0xB1 gives 0xFF61 + 0x10 = U+FF71.
  return 0xFF61 + (b - 0xA1);  // half-width katakana
}

// The character of a double-byte pair; 0 when the pair is none.
char16_t cp932_pair(unsigned char lead, unsigned char trail) {
  const int row = tables::CP932_ROW[lead];
  const int column = trail - tables::CP932_FIRST_TRAIL;
  // The table is flat, so a column outside 0 to CP932_TRAILS - 1 would read from a neighbouring
  // row. A trail below 0x40 makes the column negative.
  if (row < 0 || column < 0 || column >= tables::CP932_TRAILS) return 0;
  return tables::CP932_PAIRS[row * tables::CP932_TRAILS + column];
}

bool in_ranges(std::span<const tables::Range> ranges, char32_t cp) {
  // The search finds the first range that starts after cp, so the range before it is the only one
  // that can hold cp. This needs ranges that are sorted and do not overlap.
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), cp,
                       [](char32_t c, const tables::Range& r) { return c < r.first; });
  return after != ranges.begin() && cp <= std::prev(after)->last;
}

}  // namespace

// Requires pos < text.size(), since the byte at pos is read unchecked. After a failed decode the
// next byte is tried as a new start, so one bad byte does not swallow a good character behind it.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
  char32_t cp;
  if (decode_utf8_at(text, pos, cp)) return cp;
  ++pos;
  return REPLACEMENT;
}

void append_utf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = REPLACEMENT;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+3042 splits into 3, 1 and 2 and becomes E3 81 82.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool is_valid_utf8(std::string_view bytes) {
  const std::size_t n = bytes.size();
  std::size_t pos = 0;
  while (pos < n) {
    // Skip ASCII 32 bytes at a time.
    while (pos + 32 <= n) {
      std::uint64_t words[4];
      std::memcpy(words, bytes.data() + pos, 32);
      // The mask tests the top bit of all 32 bytes at once. A hit leads to a single step below,
      // after which the block test is tried again from the new position.
      if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) break;
      pos += 32;
    }
    if (pos >= n) break;
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    char32_t cp;
    if (!decode_utf8_at(bytes, pos, cp)) return false;
  }
  return true;
}

std::string decode_cp932(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
    } else if (is_cp932_single(b)) {
      append_utf8(out, cp932_single(b));
      ++i;
    } else {
      // A lead at the end of the input gets 0, just like a pair without a character, so both take
      // the U+FFFD branch.
      const char16_t c =
          i + 1 < bytes.size() ? cp932_pair(b, static_cast<unsigned char>(bytes[i + 1])) : 0;
      if (c != 0) {
        append_utf8(out, c);
        i += 2;
      } else {
        append_utf8(out, REPLACEMENT);  // the byte after the lead is decoded afresh
        ++i;
      }
    }
  }
  return out;
}

bool is_white_space(char32_t cp) {
  if (cp < 0x80) return cp == ' ' || (cp >= '\t' && cp <= '\r');
  return in_ranges({tables::WHITE_SPACE, tables::WHITE_SPACE_COUNT}, cp);
}

std::string_view trim(std::string_view text) {
  // Leading white space.
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    // next is a trial position; begin follows it only past white space and so stops at the start
    // of the first other character.
    if (!is_white_space(next_code_point(text, next))) break;
    begin = next;
  }
  // Trailing white space: step back over continuation bytes to each start.
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t next = start;
    const char32_t cp = next_code_point(text, next);
    // With a space followed by a stray 0x80, start backs up to the space but next stops one byte
    // short of end. Trimming then stops and the stray byte is kept.
    if (next != end || !is_white_space(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

namespace {

// Whether the three bytes at `p` encode a code point of CJK punctuation, kana
// (U+3000 to U+30FF) or the unified ideographs (U+4E00 to U+9FFF): blocks
// without any case mapping.
bool is_caseless_cjk(const unsigned char* p) {
  // E3 80 to E3 83 cover U+3000 to U+30FF, and E4 B8 to E9 BF cover U+4E00 to U+9FFF. Malformed
  // triples are refused so that to_upper sends them through next_code_point instead of copying
  // them raw.
  if ((p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return false;
  return (p[0] == 0xE3 && p[1] <= 0x83) || (p[0] == 0xE4 && p[1] >= 0xB8) ||
         (p[0] >= 0xE5 && p[0] <= 0xE9);
}

// Appends the full upper case of one code point.
void append_upper(std::string& out, char32_t cp) {
  const std::span<const tables::UpperFull> full(tables::UPPER_FULL, tables::UPPER_FULL_COUNT);
  const auto f =
      std::lower_bound(full.begin(), full.end(), cp,
                       [](const tables::UpperFull& m, char32_t c) { return m.from < c; });
  // A mapping to several characters wins over a single one, so the second table is searched only
  // after a miss here.
  if (f != full.end() && f->from == cp) {
    out += f->upper;
    return;
  }
  const std::span<const tables::UpperSingle> single(tables::UPPER_SINGLE,
                                                    tables::UPPER_SINGLE_COUNT);
  const auto s =
      std::lower_bound(single.begin(), single.end(), cp,
                       [](const tables::UpperSingle& m, char32_t c) { return m.from < c; });
  append_utf8(out, s != single.end() && s->from == cp ? s->to : cp);
}

// A double-byte character of Japanese text: kana, kanji, and the symbols
// drawings write in full width (、ＮＯ．①×φ); not a user-defined one.
bool is_japanese_double_byte(char16_t c) { return c < 0xE000 || c > 0xF8FF; }

}  // namespace

bool reads_as_cp932_japanese(std::string_view bytes) {
  std::size_t japanese = 0, others = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (is_cp932_single(b)) {
      ++others;
      ++i;
      continue;
    }
    const char16_t c =
        i + 1 < bytes.size() ? cp932_pair(b, static_cast<unsigned char>(bytes[i + 1])) : 0;
    // One undecodable pair or a lead without a trail settles the answer, whatever was counted
    // before.
    if (c == 0) return false;
    ++(is_japanese_double_byte(c) ? japanese : others);
    i += 2;
  }
  // 18 double-byte characters tolerate two others, 17 only one. The minimum of two keeps pure
  // ASCII or one chance pair from passing.
  return japanese >= 2 && japanese >= 9 * others;
}

std::optional<std::string> decode_code_page(std::string_view bytes, std::string_view dxf_name) {
  constexpr std::string_view PREFIX = "ANSI_";
  if (!dxf_name.starts_with(PREFIX)) return std::nullopt;
  const std::string_view digits = dxf_name.substr(PREFIX.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at the first character that is not part of the number, so the end check
  // refuses ANSI_1252x, while ANSI_ alone fails with an error.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // Code page 932 has double-byte characters, which a row of 128 entries cannot express, so it is
  // handled before the single-byte pages.
  if (number == 932) return decode_cp932(bytes);
  const std::span<const tables::SingleByteCodePage> pages(tables::SINGLE_BYTE_CODE_PAGES,
                                                          tables::SINGLE_BYTE_CODE_PAGES_COUNT);
  const auto page =
      std::find_if(pages.begin(), pages.end(), [&](const auto& p) { return p.number == number; });
  if (page == pages.end()) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out.push_back(c);
    else
      append_utf8(out, page->high[b - 0x80]);
  }
  return out;
}

namespace {

// Hangul syllables decompose into and compose from their jamo by arithmetic.
constexpr char32_t HANGUL_FIRST = 0xAC00, LEAD_FIRST = 0x1100, VOWEL_FIRST = 0x1161,
                   TRAIL_BASE = 0x11A7;
// 19 * 21 * 28 = 11172 syllables, U+AC00 to U+D7A3. TRAILS includes the case of no trail as 0, so
// TRAIL_BASE lies one below the first trailing jamo, U+11A8.
constexpr char32_t LEADS = 19, VOWELS = 21, TRAILS = 28, SYLLABLES = LEADS * VOWELS * TRAILS;

// Kana and the unified ideographs: no decomposition, class 0, and never
// joined to the character before them.
bool is_plain_cjk(char32_t cp) {
  // Hiragana stops at U+3096 so that the combining voiced marks U+3099 and U+309A stay out; they
  // have a class and do join the kana before them.
  return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3041 && cp <= 0x3096) ||
         (cp >= 0x30A1 && cp <= 0x30FA);
}

int combining_class(char32_t cp) {
  // No combining mark lies below U+0300, so Latin text skips the search.
  if (cp < 0x300 || is_plain_cjk(cp)) return 0;
  const std::span<const tables::CombiningClassRun> runs(tables::COMBINING_CLASSES,
                                                        tables::COMBINING_CLASSES_COUNT);
  const auto after =
      std::upper_bound(runs.begin(), runs.end(), cp,
                       [](char32_t c, const tables::CombiningClassRun& r) { return c < r.first; });
  if (after == runs.begin() || cp > std::prev(after)->last) return 0;
  return std::prev(after)->combining_class;
}

void append_compatibility_decomposition(std::u32string& out, char32_t cp) {
  // The two forms lie a fixed distance apart: U+FF21 - 0xFEE0 = U+0041.
  if (cp >= 0xFF01 && cp <= 0xFF5E) {  // full-width ASCII
    out.push_back(cp - 0xFEE0);
    return;
  }
  if (cp >= HANGUL_FIRST && cp < HANGUL_FIRST + SYLLABLES) {
    // U+D55C has index 10588: lead 10588 / 588 = 18, vowel 4 / 28 = 0 and trail 10588 % 28 = 4,
    // giving U+1112 U+1161 U+11AB.
    const char32_t index = cp - HANGUL_FIRST;
    out.push_back(LEAD_FIRST + index / (VOWELS * TRAILS));
    out.push_back(VOWEL_FIRST + index % (VOWELS * TRAILS) / TRAILS);
    if (index % TRAILS != 0) out.push_back(TRAIL_BASE + index % TRAILS);
    return;
  }
  const std::span<const tables::Decomposition> all(tables::COMPATIBILITY_DECOMPOSITIONS,
                                                   tables::COMPATIBILITY_DECOMPOSITIONS_COUNT);
  const auto found =
      std::lower_bound(all.begin(), all.end(), cp,
                       [](const tables::Decomposition& d, char32_t c) { return d.from < c; });
  if (found == all.end() || found->from != cp) {
    out.push_back(cp);
    return;
  }
  // The table holds full decompositions, so the result is not looked up again.
  const std::string_view decomposed = found->decomposed;
  for (std::size_t pos = 0; pos < decomposed.size();)
    out.push_back(next_code_point(decomposed, pos));
}

// The canonical composite of two code points; 0 when they do not compose.
char32_t compose(char32_t first, char32_t second) {
  if (second < 0x300 || is_plain_cjk(second)) return 0;
  if (first >= LEAD_FIRST && first < LEAD_FIRST + LEADS && second >= VOWEL_FIRST &&
      second < VOWEL_FIRST + VOWELS)
    return HANGUL_FIRST + ((first - LEAD_FIRST) * VOWELS + (second - VOWEL_FIRST)) * TRAILS;
  // Only a syllable without a trail, whose offset is divisible by 28, accepts a trailing jamo:
  // U+D558 with U+11AB gives U+D55C. TRAIL_BASE itself is excluded because it stands for no trail.
  if (first >= HANGUL_FIRST && first < HANGUL_FIRST + SYLLABLES &&
      (first - HANGUL_FIRST) % TRAILS == 0 && second > TRAIL_BASE && second < TRAIL_BASE + TRAILS)
    return first + (second - TRAIL_BASE);
  const std::span<const tables::Composition> all(tables::COMPOSITIONS, tables::COMPOSITIONS_COUNT);
  // Pairs compare by first and then by second, which must match the order of the table.
  const auto found = std::lower_bound(all.begin(), all.end(), std::pair{first, second},
                                      [](const tables::Composition& c, auto key) {
                                        return std::pair{c.first, c.second} < key;
                                      });
  return found != all.end() && found->first == first && found->second == second ? found->composite
                                                                                : 0;
}

// NFKC of text whose characters after the first are all unstable.
void append_folded(std::string& out, std::string_view text) {
  // Decompose fully, put each run of combining marks in canonical order,
  // then compose every mark that no mark of the same or a higher class
  // separates from the last starter.
  thread_local std::u32string decomposed, composed;
  // The buffers keep their contents and capacity between calls on the same thread, so they are
  // emptied before use.
  decomposed.clear();
  composed.clear();
  for (std::size_t pos = 0; pos < text.size();)
    append_compatibility_decomposition(decomposed, next_code_point(text, pos));
  for (std::size_t i = 0; i < decomposed.size();) {
    std::size_t end = i;
    while (end < decomposed.size() && combining_class(decomposed[end]) != 0) ++end;
    // Only marks are in the range, because the scan stops at class 0. The sort must be stable:
    // marks of equal class keep their order, which NFKC treats as meaningful.
    std::stable_sort(decomposed.begin() + i, decomposed.begin() + end, [](char32_t a, char32_t b) {
      return combining_class(a) < combining_class(b);
    });
    // An empty run means a starter stands at i; without the extra step the loop would not advance.
    i = end == i ? i + 1 : end;
  }
  std::size_t starter = std::u32string::npos;
  int last_class = 0;
  for (const char32_t cp : decomposed) {
    const int cls = combining_class(cp);
    const bool adjacent = starter != std::u32string::npos && composed.size() == starter + 1;
    // Directly after the starter, cp may always try to compose. Otherwise a kept mark of the same
    // or a higher class blocks it: after a kept 220 a mark of class 230 can still reach the
    // starter, after a kept 230 it cannot. A class 0 character after a kept mark is blocked as
    // well.
    const bool blocked = !adjacent && (last_class == 0 || last_class >= cls);
    if (starter != std::u32string::npos && !blocked) {
      if (const char32_t composite = compose(composed[starter], cp)) {
        composed[starter] = composite;
        // The joined character is not kept, so last_class stays that of the last kept one and
        // later marks are judged against it.
        continue;
      }
    }
    if (cls == 0) starter = composed.size();
    last_class = cls;
    composed.push_back(cp);
  }
  for (const char32_t cp : composed) append_utf8(out, cp);
}

// A character that NFKC keeps and that nothing before it joins.
bool is_nfkc_stable(char32_t cp) {
  // U+00A0, which becomes a plain space, is the first code point that NFKC changes.
  if (cp < 0xA0 || is_plain_cjk(cp)) return true;
  return !in_ranges({tables::NFKC_UNSTABLE, tables::NFKC_UNSTABLE_COUNT}, cp);
}

}  // namespace

std::string fold_compatibility(std::string_view text) {
  // A stable character starts a piece that folds independently of what
  // comes before it: only the pieces with unstable characters are folded,
  // everything else is copied.
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;  // text before this is in `out`
  std::size_t piece = 0;   // start of the piece: the last stable character
  // The empty start counts as stable, so flushing it does nothing; an unstable first character
  // turns it into a piece starting at 0.
  bool piece_stable = true;
  // Writes the pending text before the piece unchanged, then the folded piece. A stable piece is
  // left pending, so long plain runs go out in a single copy.
  const auto flush = [&](std::size_t end) {
    if (piece_stable) return;
    out.append(text.substr(copied, piece - copied));
    append_folded(out, text.substr(piece, end - piece));
    copied = end;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
    } else if (!is_nfkc_stable(next_code_point(text, pos))) {
      // An unstable character stays in the current piece because it may join the stable one at its
      // start: か followed by U+3099 folds to が.
      piece_stable = false;
      continue;
    }
    // The previous piece ends here, and flush must run before piece and piece_stable are
    // overwritten.
    flush(start);
    piece = start;
    piece_stable = true;
  }
  // The last piece has no stable character after it to trigger its flush.
  flush(text.size());
  // Copies what follows the last folded piece; when nothing was folded, copied is still 0 and this
  // is the whole text.
  out.append(text.substr(copied));
  return out;
}

std::string to_upper(std::string_view text) {
  // Drawings are mostly ASCII and Japanese: ASCII and the caseless CJK
  // blocks are mapped in place, every other character through the tables.
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    if (bytes[i] < 0x80) {
      out.push_back(bytes[i] >= 'a' && bytes[i] <= 'z' ? static_cast<char>(bytes[i] - 'a' + 'A')
                                                       : static_cast<char>(bytes[i]));
      ++i;
    } else if (i + 3 <= text.size() && is_caseless_cjk(bytes + i)) {
      out.append(text.data() + i, 3);
      i += 3;
    } else {
      // The call moves i past the character, or by one byte for malformed input, which comes out
      // as U+FFFD.
      append_upper(out, next_code_point(text, i));
    }
  }
  return out;
}

bool is_decimal_digit(char32_t cp) { return decimal_digit_value(cp) >= 0; }

int decimal_digit_value(char32_t cp) {
  if (cp < 0x80) return cp >= '0' && cp <= '9' ? static_cast<int>(cp - '0') : -1;
  const std::span<const char32_t> zeros(tables::DECIMAL_ZEROS, tables::DECIMAL_ZEROS_COUNT);
  // The nearest zero at or below cp decides: U+0663 - U+0660 gives 3, while a distance above 9
  // lies outside that run.
  const auto after = std::upper_bound(zeros.begin(), zeros.end(), cp);
  if (after == zeros.begin() || cp - *std::prev(after) > 9) return -1;
  return static_cast<int>(cp - *std::prev(after));
}

bool is_digit_char(char32_t cp) {
  if (cp < 0x80) return cp >= '0' && cp <= '9';
  return in_ranges({tables::DIGIT_VALUED, tables::DIGIT_VALUED_COUNT}, cp);
}
bool is_all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t pos = 0; pos < text.size();)
    if (!is_digit_char(next_code_point(text, pos))) return false;
  return true;
}

std::size_t count_code_points(std::string_view text) {
  std::size_t count = 0;
  // Counts the bytes that are not continuation bytes, so E3 81 82 counts as 1. The sum equals the
  // number of code points for well-formed UTF-8; stray continuation bytes add nothing, though
  // next_code_point would give a U+FFFD for each.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace ostrel
