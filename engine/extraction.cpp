#include "engine/extraction.h"

#include <system_error>

#include "engine/dxf_drawing_reader.h"
#include "engine/errors.h"
#include "engine/header_detection.h"
#include "engine/row_extraction.h"
#include "engine/row_order.h"

namespace ostrel {

DrawingExtraction extract_drawing(const std::string& filepath, const ExtractionOptions& options) {
  DrawingExtraction result;
  result.filepath = filepath;
  result.drawing_number = extract_drawing_number(filepath);
  DrawingContent content;
  try {
    content = read_drawing(filepath);
  } catch (const std::system_error& failure) {
    result.read_failure = failure.what();
    return result;
  } catch (const ValueError& failure) {
    result.read_failure = failure.what();
    return result;
  }
  result.texts = std::move(content.texts);
  result.geometry_failure = std::move(content.geometry_failure);
  if (!result.geometry_failure) result.segments = std::move(content.segments);
  result.table = extract_table(result.texts, result.segments, options);
  return result;
}

TableExtraction extract_table(std::span<const DxfText> texts,
                              std::optional<std::span<const Segment>> segments,
                              const ExtractionOptions& options) {
  TableExtraction result;
  try {
    result.frame = make_table_frame(detect_bom_headers(texts, *options.keywords));
  } catch (const ValueError& failure) {
    result.no_header = failure.what();
    return result;
  }
  const std::vector<BomRow> found = extract_bom_data(texts, *result.frame, segments);
  if (found.empty()) return result;
  result.rising_downwards = detect_sort_order(found);
  result.rows = sort_rows(found);
  return result;
}

}  // namespace ostrel
