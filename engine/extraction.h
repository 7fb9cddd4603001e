// One drawing through the pipeline: read its texts and lines, detect the
// parts list's header, extract the rows and put them in part-number order.
// Prints nothing: the command line reports from the result (report.h), the
// window and the batch show it their own way.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/bom_row.h"
#include "engine/dxf_drawing_reader.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/keyword_dictionary.h"
#include "engine/layout/layout_reading.h"
#include "engine/layout/layout_strategies.h"
#include "engine/table_boundary.h"
#include "engine/table_frame.h"

namespace ostrel {

// How a drawing is read.
struct ExtractionOptions {
  // The dictionary the header is looked up in; the command line always uses
  // the built-in one, the window the user's current snapshot.
  KeywordSnapshot keywords = builtin_keyword_dictionary();
  // The layout-aware reading (engine/layout/) with these strategies; nothing:
  // the default reading. It reads a file tolerantly (its strategy
  // "tolerant") and with the kinds of entity its strategies take (MTEXT,
  // attributes, nested blocks, other layouts, ...); where it keeps no list
  // the result is the default reading's, read as that one reads.
  std::optional<LayoutStrategies> layout;
  // For a preview: where the layout-aware reading keeps no list, the result
  // also holds what that reading read (DrawingExtraction::shown_sheet), at
  // the memory of a second read. The command line does without.
  bool for_preview = false;

  bool operator==(const ExtractionOptions&) const = default;
};

// The header and the rows found among one list of texts.
struct TableExtraction {
  // The header's frame (its texts point into the texts read); nothing when
  // there is no header, and then no_header says why.
  std::optional<TableFrame> frame;
  std::string no_header;  // the message of the detection's ValueError
  // In ascending part-number order; empty without a header or rows.
  std::vector<BomRow> rows;
  // Whether the part numbers rise from the top of the table down; only
  // reported, the rows are sorted ascending either way. Meaningful with rows.
  bool rising_downwards = true;
  // Whether the layout-aware reading kept lists. The frame then holds the
  // columns of them all, the header Y of the first, and the headings of
  // those on one sheet (each layout has coordinates of its own): the
  // drawing's own when a list is on it, else the first list's;
  // list_bounds the rectangle of each of those.
  bool from_layout = false;
  std::vector<Bounds> list_bounds;
  // What the layout-aware reading decided about each kept list (-v prints
  // it), and whether its one list is a blank form.
  std::vector<LayoutList> layout_lists;
  bool blank_form = false;
};

// Everything one run over a drawing found. Move-only: the frame points into
// its own texts or its shown sheet's.
struct DrawingExtraction {
  std::string filepath;
  std::string drawing_number;  // extract_drawing_number(filepath)
  // Why the texts could not be read (the file or a number in it); nothing
  // when they were, and only then are the fields below filled.
  std::optional<std::string> read_failure;
  TextList texts;
  // Nothing when the line geometry could not be read; geometry_failure then
  // says why. The run goes on without lines either way.
  std::optional<SegmentList> segments;
  std::optional<std::string> geometry_failure;
  // The code page a drawing that is not UTF-8 was decoded in ("ANSI_932");
  // empty for UTF-8. Only the layout-aware reading follows a declared one.
  std::string code_page;
  // The code page the drawing declared where its bytes read as another.
  std::string overruled_code_page;
  // The entities left out as damaged (only the layout-aware reading skips them).
  std::size_t skipped_entities = 0;
  TableExtraction table;
  // What a preview shows instead of the texts and segments above, where the
  // layout-aware reading read more: the other layout its lists are on (the
  // table's headings point into it, its list_bounds are on it), or, with
  // ExtractionOptions::for_preview, that reading's own sheet (no name) where
  // it kept no list and the fields above are the default reading's.
  std::optional<DrawingSheet> shown_sheet;

  DrawingExtraction() = default;
  DrawingExtraction(DrawingExtraction&&) = default;
  DrawingExtraction& operator=(DrawingExtraction&&) = default;
  DrawingExtraction(const DrawingExtraction&) = delete;
  DrawingExtraction& operator=(const DrawingExtraction&) = delete;
};

// Reads the drawing (texts and lines in one walk) and extracts its table
// over all its texts. Read and detection failures end up in the result;
// anything else (out of memory, ...) propagates.
DrawingExtraction extract_drawing(const std::string& filepath,
                                  const ExtractionOptions& options = {});

// Detects the header among `texts` and extracts the rows with the given
// lines (nothing: none). The frame points into `texts`, which must outlive
// the result. Throws nothing but what allocation throws.
TableExtraction extract_table(std::span<const DxfText> texts, std::optional<SegmentView> segments,
                              const ExtractionOptions& options = {});
TableExtraction extract_table(std::vector<DxfText>&& texts, std::optional<SegmentView> segments,
                              const ExtractionOptions& options = {}) = delete;
TableExtraction extract_table(TextList&& texts, std::optional<SegmentView> segments,
                              const ExtractionOptions& options = {}) = delete;

}  // namespace ostrel
