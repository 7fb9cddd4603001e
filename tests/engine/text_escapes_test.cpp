// The escapes of characters a drawing's code page cannot write.
#include "engine/text_escapes.h"

#include <gtest/gtest.h>

#include "engine/dxf_drawing_reader.h"
#include "engine/unicode_text.h"
#include "tests/support/dxf_builder.h"

namespace ostrel {
namespace {

// Whatever the escapes hold, the text comes out as valid UTF-8 without
// control characters.
TEST(TextEscapes, DecodeToValidTextOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\U+2205"
       "16",
       "∅16"},
      {"\\U+D83D\\U+DE00", "😀"},        // a surrogate pair is one character
      {"\\U+D800X", "\uFFFDX"},         // a lone high surrogate
      {"A\\U+DC00", "A\uFFFD"},         // a lone low surrogate
      {"\\U+D800\\U+0041", "\uFFFDA"},  // a high surrogate before no low one
      {"a\\U+0000b\\U+001Fc", "abc"},   // control characters are dropped
      {"\\M+19569\\M+194D4", "品番"},   // code page 932, two bytes each
      {"\\M+18378", "ベ"},
      {"\\M+29569", "\\M+29569"},  // another code page: left as drawn
      {"\\U+12", "\\U+12"},        // too short: no escape
      {"\\M+1ZZZZ", "\\M+1ZZZZ"},
      {"C:\\DATA", "C:\\DATA"},
  };
  for (const auto& [drawn, read] : cases) {
    const std::string decoded = decode_escapes(drawn);
    EXPECT_EQ(decoded, read) << drawn;
    EXPECT_TRUE(is_valid_utf8(decoded)) << drawn;
  }
}

// Only a reading that asks for it decodes the escapes of TEXT and ATTRIB
// values; the default reading keeps them as drawn.
TEST(TextEscapes, AreDecodedInTextsWhenTheReadAsks) {
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES").text(0, 0, 2.5, "\\M+19569\\M+194D4").endsec();
  const auto first_text = [&](const ReadOptions& options) {
    return std::string(read_drawing_lines(DxfLines::from_bytes(dxf.str(), options)).texts[0].text);
  };
  EXPECT_EQ(first_text({}), "\\M+19569\\M+194D4");
  EXPECT_EQ(first_text({.decode_escapes = true}), "品番");
}

}  // namespace
}  // namespace ostrel
