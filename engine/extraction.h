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
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/keyword_dictionary.h"
#include "engine/table_frame.h"

namespace ostrel {

// How a drawing is read.
struct ExtractionOptions {
  // The dictionary the header is looked up in; the command line always uses
  // the built-in one, the window the user's current snapshot.
  KeywordSnapshot keywords = builtin_keyword_dictionary();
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
};

// Everything one run over a drawing found. Move-only: the frame points into
// its own texts.
struct DrawingExtraction {
  std::string filepath;
  std::string drawing_number;  // extract_drawing_number(filepath)
  // Why the texts could not be read (the file or a number in it); nothing
  // when they were, and only then are the fields below filled.
  std::optional<std::string> read_failure;
  std::vector<DxfText> texts;
  // Nothing when the line geometry could not be read; geometry_failure then
  // says why. The run goes on without lines either way.
  std::optional<std::vector<Segment>> segments;
  std::optional<std::string> geometry_failure;
  TableExtraction table;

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
TableExtraction extract_table(std::span<const DxfText> texts,
                              std::optional<std::span<const Segment>> segments,
                              const ExtractionOptions& options = {});
TableExtraction extract_table(std::vector<DxfText>&& texts,
                              std::optional<std::span<const Segment>> segments,
                              const ExtractionOptions& options = {}) = delete;

}  // namespace ostrel
