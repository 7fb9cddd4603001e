// What a person reads in an MTEXT: its formatting codes turned into plain text.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The plain text of an MTEXT value: line breaks (\P, \N) end lines, \~ is a
// space, \\ \{ \} are the characters, a stacked fraction \Sa/b; (also a^b,
// a#b) is "a/b", \U+XXXX is that character, braces and the codes for font,
// colour, height, width, tracking, oblique, alignment, paragraph and
// under/over/strike lines are removed. Lines are trimmed, empty ones dropped
// and the rest joined by one space. An unterminated code or brace ends
// quietly.
std::string mtext_plain_text(std::string_view value);

}  // namespace ostrel
