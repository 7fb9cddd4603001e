#include "engine/table_grid.h"

namespace ostrel {

std::optional<GridLines> _find_cell_lines(std::span<const Segment>, const std::vector<ColumnDef>&,
                                          double, const std::vector<const DxfText*>&,
                                          const std::vector<std::vector<const DxfText*>>&) {
  return std::nullopt;
}

std::vector<BomRow> _build_rows_from_grid(std::span<const DxfText>, const std::vector<ColumnDef>&,
                                          const std::vector<RowBand>&,
                                          std::span<const DxfText* const>) {
  return {};
}

}  // namespace ostrel
