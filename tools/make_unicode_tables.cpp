// Writes engine/unicode_tables.cpp from the ICU of the build machine: the
// character properties and the code page 932 table that the engine needs, so
// that the engine itself runs without ICU and answers alike on every system.
//
//   make_unicode_tables OUTPUT        writes the tables
//   make_unicode_tables --check FILE  exit status 1 when FILE differs
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr UChar32 LAST_CODE_POINT = 0x10FFFF;

std::string hex(UChar32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

// Writes items `per_line` to a line, each followed by a comma.
void write_items(std::ostream& out, const std::vector<std::string>& items, int per_line) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    out << (i % per_line == 0 ? "    " : " ") << items[i] << ',';
    if ((i + 1) % per_line == 0 || i + 1 == items.size()) out << '\n';
  }
}

void write_array(std::ostream& out, std::string_view declaration,
                 const std::vector<std::string>& items, int per_line) {
  out << declaration << " = {\n";
  write_items(out, items, per_line);
  out << "};\n\n";
}

// The runs of code points that have a property, as {first, last} items.
std::vector<std::string> ranges_of(const std::function<bool(UChar32)>& has) {
  std::vector<std::string> items;
  for (UChar32 cp = 0; cp <= LAST_CODE_POINT; ++cp) {
    if (!has(cp)) continue;
    const UChar32 first = cp;
    while (cp + 1 <= LAST_CODE_POINT && has(cp + 1)) ++cp;
    items.push_back("{" + hex(first) + ", " + hex(cp) + "}");
  }
  return items;
}

bool is_decimal(UChar32 cp) { return u_charType(cp) == U_DECIMAL_DIGIT_NUMBER; }

// Every decimal digit belongs to a run of ten from a zero up to a nine, so
// the zeros alone describe them all.
std::vector<std::string> decimal_zeros() {
  std::vector<std::string> items;
  for (UChar32 cp = 0; cp <= LAST_CODE_POINT; ++cp) {
    if (!is_decimal(cp)) continue;
    const UChar32 zero = cp - u_charDigitValue(cp);
    for (UChar32 d = zero; d < zero + 10; ++d) {
      if (!is_decimal(d) || u_charDigitValue(d) != d - zero) {
        std::cerr << "decimal digits around " << hex(cp) << " are not a run from 0 to 9\n";
        std::exit(2);
      }
    }
    items.push_back(hex(zero));
    cp = zero + 9;
  }
  return items;
}

bool has_digit_value(UChar32 cp) {
  const int type = u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE);
  return type == U_NT_DECIMAL || type == U_NT_DIGIT;
}

// The UTF-8 of code points as a C string literal of escapes.
std::string utf8_literal(const std::vector<UChar32>& code_points) {
  std::string escaped = "\"";
  for (const UChar32 c : code_points) {
    uint8_t utf8[4];
    int32_t size = 0;
    U8_APPEND_UNSAFE(utf8, size, c);
    for (int32_t k = 0; k < size; ++k) {
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02X", utf8[k]);
      escaped += text;
    }
  }
  return escaped + "\"";
}

std::vector<UChar32> code_points_of(const icu::UnicodeString& text) {
  std::vector<UChar32> code_points;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
    code_points.push_back(text.char32At(i));
  return code_points;
}

// Full upper-casing of the root locale maps each code point on its own, so
// a table of the code points that change is the whole mapping. Single code
// points go to one table, longer results (ß -> SS) to the other as UTF-8.
void upper_case(std::vector<std::string>& single, std::vector<std::string>& full) {
  for (UChar32 cp = 0; cp <= LAST_CODE_POINT; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    UChar source[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(source, length, cp);
    UChar upper[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strToUpper(upper, 8, source, length, "", &status);
    if (U_FAILURE(status)) {
      std::cerr << "u_strToUpper failed at " << hex(cp) << '\n';
      std::exit(2);
    }
    std::vector<UChar32> code_points;
    for (int32_t i = 0; i < n;) {
      UChar32 c;
      U16_NEXT(upper, i, n, c);
      code_points.push_back(c);
    }
    if (code_points.size() == 1) {
      if (code_points[0] != cp) single.push_back("{" + hex(cp) + ", " + hex(code_points[0]) + "}");
      continue;
    }
    full.push_back("{" + hex(cp) + ", " + utf8_literal(code_points) + "}");
  }
}

bool is_cp932_single(int byte) {
  return byte < 0x81 || (byte >= 0xA0 && byte <= 0xDF) || byte >= 0xFD;
}

// The double-byte characters of ICU's windows-31j converter, one row of
// trail bytes 0x40 to 0xFC per lead byte; 0 where the pair is no character.
void cp932(std::vector<std::string>& rows, std::vector<std::string>& pairs) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-31j", &status);
  if (U_FAILURE(status)) {
    std::cerr << "ICU has no windows-31j converter\n";
    std::exit(2);
  }
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  int row = 0;
  for (int lead = 0; lead <= 0xFF; ++lead) {
    if (is_cp932_single(lead)) {
      rows.push_back("-1");
      continue;
    }
    rows.push_back(std::to_string(row++));
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      UChar out[4];
      status = U_ZERO_ERROR;
      ucnv_reset(converter);
      const int32_t n = ucnv_toUChars(converter, out, 4, bytes, 2, &status);
      const bool character = U_SUCCESS(status) && n == 1 && out[0] != 0xFFFD && out[0] != 0x1A;
      pairs.push_back(hex(character ? out[0] : 0));
    }
  }
  ucnv_close(converter);
}

bool is_hangul_syllable(UChar32 cp) { return cp >= 0xAC00 && cp <= 0xD7A3; }

// What NFKC needs beside the algorithm: the full compatibility decompositions
// (Hangul syllables are computed), the canonical combining classes and the
// canonical compositions that are not excluded.
void compatibility(std::vector<std::string>& decompositions, std::vector<std::string>& classes,
                   std::vector<std::string>& compositions) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) {
    std::cerr << "ICU has no NFKD or NFC data\n";
    std::exit(2);
  }
  std::vector<std::tuple<UChar32, UChar32, UChar32>> pairs;  // sorted by the pair
  for (UChar32 cp = 0; cp <= LAST_CODE_POINT; ++cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || is_hangul_syllable(cp)) continue;
    const icu::UnicodeString decomposed = nfkd->normalize(icu::UnicodeString(cp), status);
    if (decomposed != icu::UnicodeString(cp))
      decompositions.push_back("{" + hex(cp) + ", " + utf8_literal(code_points_of(decomposed)) +
                               "}");
    icu::UnicodeString raw;
    if (nfc->getRawDecomposition(cp, raw)) {
      const std::vector<UChar32> pair = code_points_of(raw);
      if (pair.size() == 2 && nfc->composePair(pair[0], pair[1]) == cp)
        pairs.push_back({pair[0], pair[1], cp});
    }
  }
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [first, second, composite] : pairs)
    compositions.push_back("{" + hex(first) + ", " + hex(second) + ", " + hex(composite) + "}");
  for (UChar32 cp = 0; cp <= LAST_CODE_POINT; ++cp) {
    const uint8_t ccc = u_getCombiningClass(cp);
    if (ccc == 0) continue;
    const UChar32 first = cp;
    while (cp + 1 <= LAST_CODE_POINT && u_getCombiningClass(cp + 1) == ccc) ++cp;
    classes.push_back("{" + hex(first) + ", " + hex(cp) + ", " + std::to_string(ccc) + "}");
  }
}

// The single-byte Windows code pages: the characters of bytes 0x80 to 0xFF
// as ICU's converter gives them one at a time (bytes below 0x80 are ASCII).
std::vector<std::string> single_byte_code_pages() {
  std::vector<std::string> items;
  for (const int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = "windows-" + std::to_string(number);
    UConverter* converter = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status) || ucnv_getMaxCharSize(converter) != 1) {
      std::cerr << "ICU has no single-byte " << name << '\n';
      std::exit(2);
    }
    std::string item = "{" + std::to_string(number) + ", {";
    for (int byte = 0; byte <= 0xFF; ++byte) {
      const char in = static_cast<char>(byte);
      UChar out[4];
      status = U_ZERO_ERROR;
      ucnv_reset(converter);
      const int32_t n = ucnv_toUChars(converter, out, 4, &in, 1, &status);
      if (U_FAILURE(status) || n != 1 || (byte < 0x80 && out[0] != byte)) {
        std::cerr << name << " gives no single character for byte " << byte << '\n';
        std::exit(2);
      }
      if (byte >= 0x80) item += (byte % 8 == 0 ? "\n        " : " ") + hex(out[0]) + ",";
    }
    items.push_back(item + "\n    }}");
    ucnv_close(converter);
  }
  return items;
}

std::string tables() {
  std::ostringstream out;
  out << "// Generated by tools/make_unicode_tables.cpp from ICU " U_ICU_VERSION
         " (Unicode " U_UNICODE_VERSION
         "); do not edit.\n"
         "// Regenerate: build the target make_unicode_tables, then run\n"
         "//   make_unicode_tables engine/unicode_tables.cpp\n"
         "// clang-format off\n"
         "#include \"engine/unicode_tables.h\"\n\n#include <iterator>\n\n"
         "namespace ostrel::unicode_tables {\n\n";

  write_array(out, "const Range WHITE_SPACE[]",
              ranges_of([](UChar32 cp) { return u_isUWhiteSpace(cp) != 0; }), 4);
  write_array(out, "const char32_t DECIMAL_ZEROS[]", decimal_zeros(), 8);
  write_array(out, "const Range DIGIT_VALUED[]", ranges_of(has_digit_value), 4);

  std::vector<std::string> single, full;
  upper_case(single, full);
  write_array(out, "const UpperSingle UPPER_SINGLE[]", single, 4);
  write_array(out, "const UpperFull UPPER_FULL[]", full, 2);

  std::vector<std::string> decompositions, classes, compositions;
  compatibility(decompositions, classes, compositions);
  write_array(out, "const Decomposition COMPATIBILITY_DECOMPOSITIONS[]", decompositions, 2);
  write_array(out, "const CombiningClassRun COMBINING_CLASSES[]", classes, 3);
  write_array(out, "const Composition COMPOSITIONS[]", compositions, 3);
  write_array(out, "const Range NFKC_UNSTABLE[]", ranges_of([](UChar32 cp) {
                return u_getIntPropertyValue(cp, UCHAR_NFKC_QUICK_CHECK) != UNORM_YES ||
                       u_getCombiningClass(cp) != 0;
              }),
              4);

  std::vector<std::string> rows, pairs;
  cp932(rows, pairs);
  write_array(out, "const std::int16_t CP932_ROW[256]", rows, 16);
  write_array(out, "const char16_t CP932_PAIRS[]", pairs, 9);
  write_array(out, "const SingleByteCodePage SINGLE_BYTE_CODE_PAGES[]", single_byte_code_pages(),
              1);

  out << "const std::size_t WHITE_SPACE_COUNT = std::size(WHITE_SPACE);\n"
         "const std::size_t DECIMAL_ZEROS_COUNT = std::size(DECIMAL_ZEROS);\n"
         "const std::size_t DIGIT_VALUED_COUNT = std::size(DIGIT_VALUED);\n"
         "const std::size_t UPPER_SINGLE_COUNT = std::size(UPPER_SINGLE);\n"
         "const std::size_t UPPER_FULL_COUNT = std::size(UPPER_FULL);\n"
         "const std::size_t COMPATIBILITY_DECOMPOSITIONS_COUNT = "
         "std::size(COMPATIBILITY_DECOMPOSITIONS);\n"
         "const std::size_t COMBINING_CLASSES_COUNT = std::size(COMBINING_CLASSES);\n"
         "const std::size_t COMPOSITIONS_COUNT = std::size(COMPOSITIONS);\n"
         "const std::size_t NFKC_UNSTABLE_COUNT = std::size(NFKC_UNSTABLE);\n"
         "const std::size_t SINGLE_BYTE_CODE_PAGES_COUNT = std::size(SINGLE_BYTE_CODE_PAGES);\n\n"
         "}  // namespace ostrel::unicode_tables\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (argc == 3 && mode == "--check") {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string checked_in{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    if (checked_in == tables()) return 0;
    std::cerr << argv[2]
              << " differs from the tables of ICU " U_ICU_VERSION
                 "; regenerate it with make_unicode_tables and review the difference\n";
    return 1;
  }
  if (argc == 2 && !mode.starts_with("-")) {
    std::ofstream out(argv[1], std::ios::binary);
    out << tables();
    return out.good() ? 0 : 1;
  }
  std::cerr << "usage: make_unicode_tables OUTPUT | --check FILE\n";
  return 2;
}
