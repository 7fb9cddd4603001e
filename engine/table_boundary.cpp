#include "engine/table_boundary.h"

namespace ostrel {

std::optional<Bounds> detect_bom_boundary(std::span<const Segment>, const std::vector<ColumnDef>&,
                                          double, const std::vector<const DxfText*>&) {
  return std::nullopt;
}

std::optional<std::vector<ColumnDef>> detect_column_boundaries(
    std::span<const Segment>, const std::vector<ColumnDef>&, double,
    const std::vector<const DxfText*>&) {
  return std::nullopt;
}

std::vector<ColumnDef> _merge_duplicate_columns(const std::vector<ColumnDef>& columns) {
  return columns;
}

std::optional<std::vector<ColumnDef>> _map_columns_to_zones(
    const std::vector<ColumnDef>&, const std::vector<std::pair<double, double>>&) {
  return std::nullopt;
}

}  // namespace ostrel
