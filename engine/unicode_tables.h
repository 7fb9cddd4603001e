// Character tables of the Unicode questions the engine asks, generated from
// ICU by tools/make_unicode_tables.cpp into unicode_tables.cpp. Every table
// is sorted by code point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel::unicode_tables {

struct Range {
  char32_t first, last;
};

// A code point whose upper case is one other code point.
struct UpperSingle {
  char32_t from, to;
};

// A code point whose upper case is several code points, as UTF-8.
struct UpperFull {
  char32_t from;
  const char* upper;
};

// Unicode White_Space.
extern const Range WHITE_SPACE[];
extern const std::size_t WHITE_SPACE_COUNT;

// The zero of every run of ten decimal digits (general category Nd); the
// digits of a run follow their zero in value order.
extern const char32_t DECIMAL_ZEROS[];
extern const std::size_t DECIMAL_ZEROS_COUNT;

// Numeric type decimal or digit: the decimal digits and ², ① and the like.
extern const Range DIGIT_VALUED[];
extern const std::size_t DIGIT_VALUED_COUNT;

// Full upper-casing in the root locale, one code point at a time; code
// points in neither table are their own upper case.
extern const UpperSingle UPPER_SINGLE[];
extern const std::size_t UPPER_SINGLE_COUNT;
extern const UpperFull UPPER_FULL[];
extern const std::size_t UPPER_FULL_COUNT;

// The full compatibility decomposition (NFKD) of a code point, as UTF-8;
// Hangul syllables are not listed: their decomposition is computed.
struct Decomposition {
  char32_t from;
  const char* decomposed;
};
extern const Decomposition COMPATIBILITY_DECOMPOSITIONS[];
extern const std::size_t COMPATIBILITY_DECOMPOSITIONS_COUNT;

// Runs of code points with one canonical combining class other than 0.
struct CombiningClassRun {
  char32_t first, last;
  std::uint8_t combining_class;
};
extern const CombiningClassRun COMBINING_CLASSES[];
extern const std::size_t COMBINING_CLASSES_COUNT;

// The canonical compositions of two code points, sorted by the pair; the
// compositions excluded from NFC and the Hangul syllables are not listed.
struct Composition {
  char32_t first, second, composite;
};
extern const Composition COMPOSITIONS[];
extern const std::size_t COMPOSITIONS_COUNT;

// The code points that NFKC may change or join with the one before: NFKC
// quick check other than yes, or a combining class other than 0.
extern const Range NFKC_UNSTABLE[];
extern const std::size_t NFKC_UNSTABLE_COUNT;

// A single-byte Windows code page: the characters of bytes 0x80 to 0xFF.
struct SingleByteCodePage {
  int number;
  char16_t high[128];
};
extern const SingleByteCodePage SINGLE_BYTE_CODE_PAGES[];
extern const std::size_t SINGLE_BYTE_CODE_PAGES_COUNT;

// Code page 932 double-byte characters: CP932_ROW[lead] is the row of a lead
// byte (-1 for a single byte), CP932_PAIRS[row * CP932_TRAILS + trail - 0x40]
// the character of a trail byte 0x40 to 0xFC, 0 where the pair is none.
constexpr int CP932_FIRST_TRAIL = 0x40;
constexpr int CP932_TRAILS = 0xFC - CP932_FIRST_TRAIL + 1;
extern const std::int16_t CP932_ROW[256];
extern const char16_t CP932_PAIRS[];

}  // namespace ostrel::unicode_tables
