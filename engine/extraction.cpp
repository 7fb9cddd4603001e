#include "engine/extraction.h"

#include <algorithm>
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
  } catch (const ReadError& failure) {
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
  result.overruled_code_page = std::move(content.overruled_code_page);
  result.skipped_entities = content.skipped_entities;
}

// The drawing's entities of `content` as a sheet without a name; no
// segments when the geometry could not be read.
DrawingSheet own_sheet(DrawingContent&& content) {
  DrawingSheet sheet{{}, std::move(content.texts), {}};
  if (!content.geometry_failure) sheet.segments = std::move(content.segments);
  return sheet;
}

// The default reading: the fullest header row and the rows below it.
TableExtraction default_table(std::span<const DxfText> texts, std::optional<SegmentView> segments,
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

// The index of the sheet whose texts hold `text`; sheets.size() for none.
std::size_t sheet_of(std::span<const LayoutSheet> sheets, const DxfText* text) {
  const std::less<const DxfText*> before;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::span<const DxfText> texts = sheets[i].texts;
    if (!before(text, texts.data()) && before(text, texts.data() + texts.size())) return i;
  }
  return sheets.size();
}

// The lists the layout-aware reading keeps as one table, and the sheet it is
// shown on (its index in the sheets).
struct LayoutTable {
  TableExtraction table;
  std::size_t sheet = 0;
};

// The table holds the columns of every kept list and the rows list after
// list in part-number order. Only the lists on one sheet give headings and
// rectangles, as each sheet has coordinates of its own: the first sheet
// holding a list (the drawing's own entities come first, then its other
// layouts in file order).
// Nothing when it keeps no list.
std::optional<LayoutTable> layout_table(std::span<const LayoutSheet> sheets,
                                        const KeywordDictionary& keywords,
                                        const LayoutStrategies& strategies) {
  std::optional<LayoutResult> layout = read_layout(sheets, keywords.keywords(), strategies);
  if (!layout) return std::nullopt;
  std::vector<std::size_t> list_sheets;  // sheets.size() for a list without headings
  for (const LayoutList& list : layout->lists)
    list_sheets.push_back(list.header_texts.empty() ? sheets.size()
                                                    : sheet_of(sheets, list.header_texts.front()));
  LayoutTable shown;
  shown.sheet = std::ranges::min(list_sheets);
  if (shown.sheet == sheets.size()) shown.sheet = 0;
  TableExtraction& result = shown.table;
  result.from_layout = true;
  std::vector<ColumnDef> columns;
  std::vector<const DxfText*> header_texts;
  for (std::size_t i = 0; i < layout->lists.size(); ++i) {
    const LayoutList& list = layout->lists[i];
    columns.insert(columns.end(), list.columns.begin(), list.columns.end());
    if (list_sheets[i] != shown.sheet) continue;
    header_texts.insert(header_texts.end(), list.header_texts.begin(), list.header_texts.end());
    result.list_bounds.push_back(list.bounds);
  }
  result.frame =
      make_table_frame(std::move(columns), layout->lists.front().header_y, std::move(header_texts));
  result.layout_lists = layout->lists;
  result.blank_form = layout->blank_form;
  if (layout->rows.empty()) return shown;  // a list drawn but not filled in
  result.rising_downwards = detect_sort_order(layout->rows);
  result.rows = sort_rows(layout->rows);
  return shown;
}

}  // namespace

DrawingExtraction extract_drawing(const std::string& filepath, const ExtractionOptions& options) {
  std::optional<DrawingSheet> layout_read;  // for a preview of the fallback
  if (options.layout) {
    const bool tolerant = options.layout->on(Strategy::tolerant);
    DrawingContent content;
    DrawingExtraction read =
        read_extraction(filepath,
                        {.skip_damaged = tolerant,
                         .declared_code_page = tolerant,
                         .decode_escapes = options.layout->on(Strategy::decode)},
                        layout_drawing_parts(*options.layout), content);
    if (!read.read_failure) {
      if (auto layout = layout_table(layout_sheets(content), *options.keywords, *options.layout)) {
        // Sheet 0 is the drawing's entities, then come its other layouts.
        if (layout->sheet > 0)
          read.shown_sheet = std::move(content.other_layouts[layout->sheet - 1]);
        take_content(read, std::move(content));
        read.table = std::move(layout->table);
        return read;
      }
      if (options.for_preview) layout_read = own_sheet(std::move(content));
    }
  }
  // The default reading, read as it reads (no other kinds of entity, code
  // page 932); under the layout-aware reading a damaged entity costs only
  // itself here too.
  const bool skip_damaged = options.layout && options.layout->on(Strategy::tolerant);
  DrawingContent content;
  DrawingExtraction result = read_extraction(filepath, {.skip_damaged = skip_damaged}, {}, content);
  if (result.read_failure) return result;
  take_content(result, std::move(content));
  result.table = default_table(result.texts, result.segments, *options.keywords);
  result.shown_sheet = std::move(layout_read);
  return result;
}

TableExtraction extract_table(std::span<const DxfText> texts, std::optional<SegmentView> segments,
                              const ExtractionOptions& options) {
  if (options.layout) {
    const LayoutSheet sheet{texts, segments.value_or(SegmentView())};
    if (auto layout = layout_table(std::span<const LayoutSheet>(&sheet, 1), *options.keywords,
                                   *options.layout))
      return std::move(layout->table);
  }
  return default_table(texts, segments, *options.keywords);
}

}  // namespace ostrel
