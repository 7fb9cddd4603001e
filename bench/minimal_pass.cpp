#include "bench/minimal_pass.h"

#include <charconv>

#include "engine/dxf_lines.h"

namespace ostrel::bench {

double minimal_pass(const std::string& path) {
  const DxfLines bytes = DxfLines::read_file(path);  // UTF-8 files are mapped as they are
  const std::string_view text = bytes.text();
  double sum = 0.0;
  bool numeric = false;
  bool is_code = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::size_t a = pos, b = end;
    while (a < b && text[a] == ' ') ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\r')) --b;
    if (is_code) {
      numeric = b - a == 2 && (text[a] == '1' || text[a] == '2') && text[a + 1] == '0';
    } else if (numeric) {
      double value = 0.0;
      std::from_chars(text.data() + a, text.data() + b, value);
      sum += value;
    }
    is_code = !is_code;
    pos = end + 1;
  }
  return sum;
}

}  // namespace ostrel::bench
