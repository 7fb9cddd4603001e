// process_dxf: one drawing from the file to the CSV, reporting each stage.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/bom_row.h"
#include "engine/dxf_text_reader.h"

namespace ostrel {

// Runs the extraction for one file, prints its progress on `out` and returns
// the rows in ascending part-number order. The CSV is written only when an
// output path is given and rows were found. Errors other than an unreadable
// line geometry propagate to the caller.
std::vector<BomRow> process_dxf(const std::string& filepath,
                                const std::optional<std::string>& output_path,
                                const std::optional<std::vector<std::string>>& columns,
                                bool verbose, std::ostream& out);

// Every text, highest effective Y first, one aligned line each.
void print_text_listing(const std::vector<DxfText>& texts, std::ostream& out);

// A number in fixed-point notation with one decimal, correctly rounded.
std::string format_fixed1(double value);

}  // namespace ostrel
