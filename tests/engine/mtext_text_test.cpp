#include "engine/mtext_text.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(MtextPlainText, TurnsFormattingCodesIntoWhatAPersonReads) {
  const struct {
    const char* value;
    const char* plain;
  } cases[] = {
      {"ボデー", "ボデー"},
      {"{\\fMS Gothic|b0|i0|c128|p49;ボデー}", "ボデー"},
      {"位置決めピン\\P(段付)", "位置決めピン (段付)"},
      {"  焼入れ \\P\\P  研磨仕上げ \\P", "焼入れ 研磨仕上げ"},
      {"M8\\~×\\~20", "M8 × 20"},
      {"a\\\\b \\{c\\}", "a\\b {c}"},
      {"\\S1/2; in, \\S3#4;, \\S+0.1^-0.2;", "1/2 in, 3/4, +0.1/-0.2"},
      {"\\U+2205 20", "∅ 20"},
      {"\\C1;\\H2.5x;\\W0.8;\\T1.1;\\Q15;\\A1;\\pxqc;赤", "赤"},
      {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", "under over strike"},
      {"{\\H1.2x;SUS}{304}", "SUS304"},
      {"line\\Ncolumn", "line column"},
      // Damaged values end quietly: an open brace, a code without its ';',
      // a lone backslash, something that is no code.
      {"{\\fArial;open", "open"},
      {"text\\fArial", "text"},
      {"end\\", "end\\"},
      {"C:\\temp\\U+zz", "C:\\temp\\U+zz"},
      {"\\S1/2", "1/2"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mtext_plain_text(c.value), c.plain) << c.value;
}

}  // namespace
}  // namespace ostrel
