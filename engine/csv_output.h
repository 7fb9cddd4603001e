// The output columns and the CSV file of one drawing.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bom_row.h"
#include "engine/utf8_path.h"

namespace ostrel {

// The output columns used when the caller names none, in file order.
inline constexpr std::array<std::string_view, 8> DEFAULT_COLUMNS = {
    "連番", "部品No.", "部品名称", "数量", "メーカ", "表面処理", "備考", "型式・仕様・図番",
};

// Fills the output cells of one drawing's rows, taken one after the other in
// output order. It carries the running number and the previous full part number
// from row to row, so one instance serves one drawing; a new drawing (the next
// part of a merged file) takes a new instance. The CSV file, the output preview
// and the merged batch file all fill their cells here.
//
//   "連番"             the running number, from 1
//   "部品No."          drawing number, hyphen-minus and "品番" cell, shortened
//                      by abbreviate_part_no; the bare "品番" cell when either
//                      is empty
//   "部品名称"         the "名称" cell
//   "型式・仕様・図番" the first non-empty of "型式", "仕様", "図番"
//   any other name     the cell of the category of that name, else empty
class RowFiller {
 public:
  RowFiller(std::vector<std::string> columns, std::string drawing_no);

  // One field per output column, in column order, for the next row.
  std::vector<std::string> next(const BomRow& row);

 private:
  std::string part_no_cell(std::string_view part_no);

  std::vector<std::string> columns_;
  std::string drawing_no_;
  std::size_t running_number_ = 0;
  std::optional<std::string> prev_full_part_no_;
};

// One CSV record with its CR LF: fields joined by commas, a field quoted only
// when it holds a comma, a double quote, CR or LF (inner quotes doubled), a
// record of one empty field written as "" and a record of no fields as an
// empty line.
std::string csv_record(std::span<const std::string> fields);

// Writes the rows to output_path (replaced when it exists) as UTF-8 with a
// byte-order mark: the header record of the column names as given, then one
// record per row filled by RowFiller. Absent columns mean DEFAULT_COLUMNS; an
// empty list gives records without fields. An empty drawing_no turns the
// part-number prefix off. Prints nothing: the caller reports.
// The file is written whole or not at all (write_file_whole): throws
// std::system_error naming the path when it cannot be, the old file kept.
void write_csv(std::span<const BomRow> rows, const std::filesystem::path& output_path,
               const std::optional<std::vector<std::string>>& columns = std::nullopt,
               std::string_view drawing_no = "");

// The output columns meant by an optional list: absent means DEFAULT_COLUMNS.
std::vector<std::string> output_columns(const std::optional<std::vector<std::string>>& columns);

}  // namespace ostrel
