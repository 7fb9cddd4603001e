// The console report of the command line, printed from a result record.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/dxf_text_reader.h"
#include "engine/extraction.h"

namespace ostrel {

// The report of one drawing as far as its run got: the file, a code page the
// drawing declared, the number of texts (and every text when verbose), the
// header and its columns (and the layout-aware reading's decisions when
// verbose), the number of rows, then the warning that there are none or the sort order and each
// row. A read failure or a missing header ends it; the caller prints the
// reason.
void print_extraction_report(const DrawingExtraction& drawing, bool verbose, std::ostream& out);

// The command line's run over an extraction: the report, then, when there are
// rows and a path, the CSV file at output_path and its lines. Returns the failure to show
// on standard error (the drawing cannot be read or has no header), else
// nothing. Throws what write_csv throws.
std::optional<std::string> report_extraction(const DrawingExtraction& drawing,
                                             const std::filesystem::path& output_path,
                                             const std::optional<std::vector<std::string>>& columns,
                                             bool verbose, std::ostream& out);

// The lines after a CSV file is written: its path, the row count and the
// columns (absent: DEFAULT_COLUMNS).
void print_csv_written(const std::filesystem::path& path, std::size_t row_count,
                       const std::optional<std::vector<std::string>>& columns, std::ostream& out);

// Every text, highest effective Y first, one aligned line each.
void print_text_listing(std::span<const DxfText> texts, std::ostream& out);

// A number in fixed-point notation with one decimal, correctly rounded.
std::string format_fixed1(double value);

}  // namespace ostrel
