// process_dxf in the layout-aware reading: the same report and CSV, from the
// lists read_layout keeps; the specified reading's run, byte for byte, when
// it keeps none.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/bom_row.h"
#include "engine/layout/layout_strategies.h"

namespace ostrel {

std::vector<BomRow> process_dxf_layout(const std::string& filepath,
                                       const std::optional<std::string>& output_path,
                                       const std::optional<std::vector<std::string>>& columns,
                                       bool verbose, const LayoutStrategies& strategies,
                                       std::ostream& out);

}  // namespace ostrel
