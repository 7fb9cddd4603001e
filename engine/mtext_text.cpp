#include "engine/mtext_text.h"

#include <vector>

#include "engine/text_escapes.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

// Codes that take an argument up to the next ';'.
bool takes_argument(char code) {
  switch (code) {
    case 'f':
    case 'F':
    case 'C':
    case 'c':
    case 'H':
    case 'W':
    case 'T':
    case 'Q':
    case 'A':
    case 'p':
      return true;
    default:
      return false;
  }
}

// Codes that switch a line style on or off.
bool is_line_style(char code) {
  switch (code) {
    case 'L':
    case 'l':
    case 'O':
    case 'o':
    case 'K':
    case 'k':
      return true;
    default:
      return false;
  }
}

// The end of a code's argument: the position of its ';', or the end.
std::size_t argument_end(std::string_view value, std::size_t from) {
  const std::size_t end = value.find(';', from);
  return end == std::string_view::npos ? value.size() : end;
}

// A stacked fraction's parts, separated by '/', '#' or '^', as "a/b".
std::string stacked(std::string_view parts) {
  std::string out(parts);
  const std::size_t separator = out.find_first_of("/#^");
  if (separator != std::string::npos) out[separator] = '/';
  return out;
}

}  // namespace

std::string mtext_plain_text(std::string_view value) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < value.size();) {
    const char c = value[i];
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    if (c != '\\' || i + 1 == value.size()) {
      lines.back() += c;
      ++i;
      continue;
    }
    const char code = value[i + 1];
    if (code == 'P' || code == 'N') {
      lines.emplace_back();
      i += 2;
    } else if (code == '~') {
      lines.back() += ' ';
      i += 2;
    } else if (code == '\\' || code == '{' || code == '}') {
      lines.back() += code;
      i += 2;
    } else if (code == 'S') {
      const std::size_t end = argument_end(value, i + 2);
      lines.back() += stacked(value.substr(i + 2, end - (i + 2)));
      i = end + 1;
    } else if (takes_argument(code)) {
      i = argument_end(value, i + 2) + 1;
    } else if (is_line_style(code)) {
      i += 2;
    } else if (const std::size_t length = append_escape(value, i, lines.back())) {
      i += length;
    } else {
      lines.back() += c;  // not a code: the backslash as drawn
      ++i;
    }
  }
  std::string joined;
  for (const std::string& line : lines) {
    const std::string_view trimmed = trim(line);
    if (trimmed.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += trimmed;
  }
  return joined;
}

}  // namespace ostrel
