#include "engine/extraction.h"

#include <functional>
#include <system_error>

#include "engine/dxf_drawing_reader.h"
#include "engine/errors.h"
#include "engine/header_detection.h"
#include "engine/layout/layout_reading.h"
#include "engine/row_extraction.h"
#include "engine/row_order.h"

namespace ostrel {
namespace {

// The drawing's texts and lines, read with `read_options` as far as `parts`
// say, into `content`; the table is left empty. A file that cannot be read,
// or holds a malformed number, gives a read failure.
DrawingExtraction read_extraction(const std::string& filepath, const ReadOptions& read_options,
                                  const DrawingParts& parts, DrawingContent& content) {
  DrawingExtraction result;
  result.filepath = filepath;
  result.drawing_number = extract_drawing_number(filepath);
  try {
    content = read_drawing(filepath, read_options, parts);
  } catch (const std::system_error& failure) {
    result.read_failure = failure.what();
  } catch (const ValueError& failure) {
    result.read_failure = failure.what();
  }
  return result;
}

// Moves what was read into the result; the texts and segments keep their
// place in memory, so a table found over them still points into them.
void take_content(DrawingExtraction& result, DrawingContent&& content) {
  result.texts = std::move(content.texts);
  result.geometry_failure = std::move(content.geometry_failure);
  if (!result.geometry_failure) result.segments = std::move(content.segments);
  result.code_page = std::move(content.code_page);
}

// The default reading: the fullest header row and the rows below it.
TableExtraction default_table(std::span<const DxfText> texts,
                              std::optional<std::span<const Segment>> segments,
                              const KeywordDictionary& keywords) {
  TableExtraction result;
  try {
    result.frame = make_table_frame(detect_bom_headers(texts, keywords));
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

// The lists the layout-aware reading keeps as one table: the columns of all
// of them, the rows list after list in part-number order. Only the lists on
// the first sheet (`shown`, the drawing's own entities) give headings and
// rectangles: another layout has coordinates of its own. Nothing when it
// keeps no list.
std::optional<TableExtraction> layout_table(std::span<const LayoutSheet> sheets,
                                            const KeywordDictionary& keywords,
                                            const LayoutStrategies& strategies) {
  std::optional<LayoutResult> layout = read_layout(sheets, keywords.keywords(), strategies);
  if (!layout) return std::nullopt;
  const std::span<const DxfText> shown = sheets.front().texts;
  const auto on_shown_sheet = [&, before = std::less<const DxfText*>()](const DxfText* text) {
    return !before(text, shown.data()) && before(text, shown.data() + shown.size());
  };
  TableExtraction result;
  result.from_layout = true;
  std::vector<ColumnDef> columns;
  std::vector<const DxfText*> header_texts;
  for (const LayoutList& list : layout->lists) {
    columns.insert(columns.end(), list.columns.begin(), list.columns.end());
    if (list.header_texts.empty() || !on_shown_sheet(list.header_texts.front())) continue;
    header_texts.insert(header_texts.end(), list.header_texts.begin(), list.header_texts.end());
    result.list_bounds.push_back(list.bounds);
  }
  result.frame =
      make_table_frame(std::move(columns), layout->lists.front().header_y, std::move(header_texts));
  result.decisions = std::move(layout->decisions);
  if (layout->rows.empty()) return result;  // a list drawn but not filled in
  result.rising_downwards = detect_sort_order(layout->rows);
  result.rows = sort_rows(layout->rows);
  return result;
}

}  // namespace

DrawingExtraction extract_drawing(const std::string& filepath, const ExtractionOptions& options) {
  if (options.layout) {
    const bool tolerant = options.layout->on("tolerant");
    DrawingContent content;
    DrawingExtraction read =
        read_extraction(filepath, {.skip_damaged = tolerant, .declared_code_page = tolerant},
                        layout_drawing_parts(*options.layout), content);
    if (!read.read_failure) {
      if (auto table = layout_table(layout_sheets(content), *options.keywords, *options.layout)) {
        take_content(read, std::move(content));
        read.table = std::move(*table);
        return read;
      }
    }
  }
  // The default reading, read as it reads (no other kinds of entity, no
  // damage skipped, code page 932).
  DrawingContent content;
  DrawingExtraction result = read_extraction(filepath, {}, {}, content);
  if (result.read_failure) return result;
  take_content(result, std::move(content));
  result.table = default_table(result.texts, result.segments, *options.keywords);
  return result;
}

TableExtraction extract_table(std::span<const DxfText> texts,
                              std::optional<std::span<const Segment>> segments,
                              const ExtractionOptions& options) {
  if (options.layout) {
    const LayoutSheet sheet{texts, segments.value_or(std::span<const Segment>())};
    if (auto table = layout_table(std::span<const LayoutSheet>(&sheet, 1), *options.keywords,
                                  *options.layout))
      return std::move(*table);
  }
  return default_table(texts, segments, *options.keywords);
}

}  // namespace ostrel
