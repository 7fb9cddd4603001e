/*
 * Evens out line ends in child output: "\r" goes only before "\n", so "a\rb\r\n" gives "a\rb\n".
 */
#include "tests/support/child_process.h"

#include <algorithm>

namespace ostrel::testing {

std::string without_cr(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
  return out;
}

}  // namespace ostrel::testing
