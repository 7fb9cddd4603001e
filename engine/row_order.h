// The order of the rows, the drawing number taken from a file name, and the
// shortening of prefixed part numbers. Shared by every output path.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bom_row.h"

namespace ostrel {

// Whether the part numbers of rows given in table order (top first) rise from
// top to bottom. Compares only the leading numbers of the topmost and the
// lowest row that have one (12A gives 12, A12 none); true when fewer than two
// rows have one.
bool detect_sort_order(std::span<const BomRow> rows);

// A copy of the rows in part-number order: by the leading number's value, any
// number of digits, rows without one keyed 999999. Stable in both directions:
// rows with equal keys keep their table order.
std::vector<BomRow> sort_rows(std::span<const BomRow> rows, bool ascending = true);

// The drawing number of a file: the first "TS-<digits>[letter]" in the file
// name, matched without regard to case and returned as written there, else the
// whole name without its extension. Separators are \ and /; a drive prefix
// such as C: is not part of the name.
std::string extract_drawing_number(std::string_view filepath);

// The text shown for a prefixed part number: "-<tail>" when it and the previous
// row's full number both contain a hyphen-minus and agree up to their last one,
// else part_no unchanged. prev_part_no is absent for a file's first row.
std::string abbreviate_part_no(std::string_view part_no,
                               std::optional<std::string_view> prev_part_no);

}  // namespace ostrel
