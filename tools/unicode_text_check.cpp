// Checks the engine's Unicode answers, which come from generated tables,
// against ICU itself for every code point: white space, digits, upper case,
// NFKC (also of a code point followed by combining marks) and the single-byte
// code pages. Exit status 1 on the first differences.
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <iostream>
#include <string>

#include "engine/unicode_text.h"

namespace {

// Shared by all the checks through report(); main turns it into the exit status.
int failures = 0;

void report(const char* what, char32_t cp, const std::string& ours, const std::string& icu) {
  // Counting goes on after the twentieth message, which only limits the output.
  if (++failures <= 20)
    std::cerr << what << " differs at U+" << std::hex << static_cast<unsigned>(cp) << std::dec
              << ": ours \"" << ours << "\", ICU \"" << icu << "\"\n";
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

void check_code_point(char32_t cp, const icu::Normalizer2& nfkc) {
  const auto c = static_cast<UChar32>(cp);
  if (ostrel::is_white_space(cp) != static_cast<bool>(u_isUWhiteSpace(c)))
    report("White_Space", cp, "", "");
  // -1 stands for "not a decimal digit". Superscript two (U+00B2) expects -1 here, yet counts as a
  // digit character in the numeric type check below.
  const int decimal = u_charType(c) == U_DECIMAL_DIGIT_NUMBER ? u_charDigitValue(c) : -1;
  if (ostrel::decimal_digit_value(cp) != decimal) report("decimal digit", cp, "", "");
  const int numeric = u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE);
  if (ostrel::is_digit_char(cp) != (numeric == U_NT_DECIMAL || numeric == U_NT_DIGIT))
    report("digit value", cp, "", "");

  std::string text;
  ostrel::append_utf8(text, cp);
  // Compared as whole strings because upper-casing can lengthen the text (ß gives SS). The root
  // locale keeps the result independent of the machine's language.
  icu::UnicodeString upper = icu::UnicodeString::fromUTF8(text);
  upper.toUpper(icu::Locale::getRoot());
  if (ostrel::to_upper(text) != utf8(upper))
    report("upper case", cp, ostrel::to_upper(text), utf8(upper));

  // Alone, before marks that compose with many letters, and before a Hangul trail.
  for (const char* marks : {"", "\xCC\x81", "\xCC\xA3\xCC\x81", "\xE3\x82\x99", "\xE1\x86\xA8"}) {
    // With "e" and the first mark, U+0301, both sides must give the single character U+00E9.
    const std::string sequence = text + marks;
    UErrorCode status = U_ZERO_ERROR;
    const std::string icu = utf8(nfkc.normalize(icu::UnicodeString::fromUTF8(sequence), status));
    if (ostrel::fold_compatibility(sequence) != icu)
      report("NFKC", cp, ostrel::fold_compatibility(sequence), icu);
  }
}

void check_code_page(int number) {
  std::string bytes;
  // All bytes but 0 are decoded in one string, so a difference is reported for the page as a
  // whole. The page number takes the code point's place in the message: 1252 prints as U+4e4.
  for (int b = 1; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(("windows-" + std::to_string(number)).c_str(), &status);
  // A failed open leaves its error in status, which ICU calls pass through untouched, so one test
  // after the decoding covers both steps.
  const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter,
                                status);
  ucnv_close(converter);
  const auto ours = ostrel::decode_code_page(bytes, "ANSI_" + std::to_string(number));
  if (U_FAILURE(status) || !ours || *ours != utf8(text))
    report("code page", static_cast<char32_t>(number), ours.value_or("none"), utf8(text));
}

}  // namespace

int main() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  // Status 2 means that ICU's data could not be loaded, as opposed to 1 for a difference.
  if (U_FAILURE(status)) return 2;
  // Surrogates are skipped because they have no valid UTF-8 form.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp)
    if (cp < 0xD800 || cp > 0xDFFF) check_code_point(cp, *nfkc);
  for (const int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
    check_code_page(number);
  // Both names must be refused: 936 is a multi-byte page, and "12x" is not wholly a number.
  if (ostrel::decode_code_page("x", "ANSI_936") || ostrel::decode_code_page("x", "ANSI_12x"))
    report("code page", 0, "decoded", "none expected");
  std::cout << (failures == 0 ? "the engine answers as ICU does\n" : "") << std::flush;
  return failures == 0 ? 0 : 1;
}
