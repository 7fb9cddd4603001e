// libFuzzer target: both DXF readers over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines =
      ostrel::DxfLines::from_bytes(std::string(reinterpret_cast<const char*>(data), size));
  try {
    ostrel::parse_dxf_lines(lines);
  } catch (const ostrel::ValueError&) {
  }
  try {
    ostrel::parse_geometry_lines(lines);
  } catch (const ostrel::ValueError&) {
  }
  return 0;
}
