// Rows and columns as one line of text each, so that expected tables fit in a test's case table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/bom_row.h"
#include "engine/header_detection.h"

namespace ostrel::testing {

// "y=<y>|<name>=<cell>|..." per row, rows joined by " / ".
std::string dump(const std::vector<BomRow>& rows);

// The same without the Y: "<name>=<cell>|..." per row, rows joined by " / ".
std::string dump_cells(const std::vector<BomRow>& rows);

// "<name> <x> [<x_min>,<x_max>]" per column, joined by " | "; the original text follows in
// double quotes when there is one and it differs from the name.
std::string dump(const std::vector<ColumnDef>& columns);

// As above, or "none".
std::string dump(const std::optional<std::vector<ColumnDef>>& columns);

}  // namespace ostrel::testing
