// libFuzzer target: both DXF readers over arbitrary bytes, which must read
// alike in one walk and apart, and the same from memory and from a file
// (mapped, checked and walked a slice at a time).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include "engine/dxf_drawing_reader.h"
#include "engine/errors.h"

namespace {

// The result of a read, or nothing when it fails on a malformed number.
template <typename Read>
auto outcome(Read read) -> std::optional<decltype(read())> {
  try {
    return read();
  } catch (const ostrel::ValueError&) {
    return std::nullopt;
  }
}

bool same_texts(std::span<const ostrel::DxfText> a, std::span<const ostrel::DxfText> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].text != b[i].text || a[i].layer() != b[i].layer()) return false;
  return true;
}

const std::string& file_path() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("fuzz_readers_" + std::to_string(::getpid()) + ".dxf"))
                                      .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = ostrel::DxfLines::from_bytes(bytes);
  const auto texts = outcome([&] { return ostrel::parse_dxf_lines(lines); });
  const auto segments = outcome([&] { return ostrel::parse_geometry_lines(lines); });
  // One walk over both parts reads each as its own read does: it fails when
  // the texts do, and has segments exactly when the geometry read has them.
  const auto drawing = outcome([&] { return ostrel::read_drawing_lines(lines); });
  if (drawing.has_value() != texts.has_value()) std::abort();
  if (drawing && (!same_texts(drawing->texts, *texts) ||
                  drawing->segments_if_read().has_value() != segments.has_value() ||
                  (segments && drawing->segments != *segments)))
    std::abort();

  std::ofstream(file_path(), std::ios::binary) << bytes;
  try {
    if (ostrel::DxfLines::read_file(file_path()).text() != lines.text()) std::abort();
  } catch (const ostrel::ReadError&) {
    return 0;  // a file that begins as UTF-16 text is refused, not read
  }
  const auto file_texts = outcome([&] { return ostrel::parse_dxf(file_path()); });
  const auto file_segments = outcome([&] { return ostrel::parse_geometry(file_path()); });
  if (texts.has_value() != file_texts.has_value() || (texts && !same_texts(*texts, *file_texts)))
    std::abort();
  if (segments != file_segments) std::abort();
  return 0;
}
