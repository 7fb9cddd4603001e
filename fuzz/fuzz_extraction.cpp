// libFuzzer target: the whole extraction, from bytes to the CSV text, in the
// default reading and in the layout-aware one (read with its tolerant options).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/csv_output.h"
#include "engine/dxf_drawing_reader.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/errors.h"
#include "engine/extraction.h"
#include "engine/header_keywords.h"
#include "engine/layout/layout_reading.h"
#include "engine/row_order.h"

namespace {

// Runs outside the try block of the entry point, so an exception that escapes the tolerant reading
// ends the run as a finding.
void read_layout(const std::string& bytes) {
  const auto lines = ostrel::DxfLines::from_bytes(
      bytes, {.skip_damaged = true, .declared_code_page = true, .decode_escapes = true});
  const ostrel::LayoutStrategies strategies;
  const ostrel::DrawingContent drawing =
      ostrel::read_drawing_lines(lines, ostrel::layout_drawing_parts(strategies));
  const auto result = ostrel::read_layout(ostrel::layout_sheets(drawing),
                                          ostrel::get_default_header_keywords(), strategies);
  // A drawing in which no table is found has no rows to sort, and that is a normal result.
  if (result) ostrel::sort_rows(result->rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  read_layout(bytes);
  const auto lines = ostrel::DxfLines::from_bytes(bytes);
  // ValueError is the accepted answer to malformed input and ends the run quietly; other
  // exceptions escape and are reported.
  try {
    const ostrel::TextList texts = ostrel::parse_dxf_lines(lines);
    // Geometry that cannot be read leaves this unset and the extraction goes on with the texts
    // alone, so a bad number there does not hide the later steps from the fuzzer.
    std::optional<ostrel::SegmentList> segments;
    try {
      segments = ostrel::parse_geometry_lines(lines);
    } catch (const ostrel::ValueError&) {
    }
    const auto rows = ostrel::extract_table(texts, segments).rows;
    // The results from here on are dropped: the calls are made for the crashes they may reveal,
    // not for particular output.
    ostrel::detect_sort_order(rows);
    const std::vector<std::string> columns(ostrel::DEFAULT_COLUMNS.begin(),
                                           ostrel::DEFAULT_COLUMNS.end());
    ostrel::RowFiller filler(columns, "TS-1");
    std::string csv = ostrel::csv_record(columns);
    for (const auto& row : rows) csv += ostrel::csv_record(filler.next(row));
  } catch (const ostrel::ValueError&) {
  }
  return 0;
}
