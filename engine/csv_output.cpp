/*
 * Builds the whole CSV in memory and hands it to write_file_whole in one piece. RowFiller turns
 * each row into fields, and csv_record joins and quotes them. Rows must come in output order,
 * because the filler numbers them and shortens part numbers against the row before.
 */
#include "engine/csv_output.h"

#include <utility>

#include "engine/row_order.h"
#include "engine/whole_file.h"

namespace ostrel {
namespace {

bool needs_quotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

std::vector<std::string> output_columns(const std::optional<std::vector<std::string>>& columns) {
  return columns ? *columns
                 : std::vector<std::string>(DEFAULT_COLUMNS.begin(), DEFAULT_COLUMNS.end());
}

RowFiller::RowFiller(std::vector<std::string> columns, std::string drawing_no)
    : columns_(std::move(columns)), drawing_no_(std::move(drawing_no)) {}

std::vector<std::string> RowFiller::next(const BomRow& row) {
  // Counted per row, not per cell: a column list naming "連番" twice shows the same number in both.
  ++running_number_;
  std::vector<std::string> fields;
  fields.reserve(columns_.size());
  for (const std::string& column : columns_) {
    if (column == "連番") {
      fields.push_back(std::to_string(running_number_));
    } else if (column == "部品No.") {
      fields.push_back(part_no_cell(cell_text(row, "品番")));
    } else if (column == "部品名称") {
      fields.emplace_back(cell_text(row, "名称"));
    } else if (column == "型式・仕様・図番") {
      std::string_view text;
      for (const std::string_view category : {"型式", "仕様", "図番"}) {
        text = cell_text(row, category);
        if (!text.empty()) break;
      }
      // When all three cells are empty an empty field is still added, so the record keeps its
      // column count.
      fields.emplace_back(text);
    } else {
      fields.emplace_back(cell_text(row, column));
    }
  }
  return fields;
}

// The previous full part number moves on once per "部品No." cell produced.
std::string RowFiller::part_no_cell(std::string_view part_no) {
  if (drawing_no_.empty() || part_no.empty()) {
    // An empty part number also replaces the previous one, so the next row is not compared with
    // the number above the gap.
    prev_full_part_no_ = std::string(part_no);
    return std::string(part_no);
  }
  std::string full = drawing_no_ + "-" + std::string(part_no);
  std::string shown = abbreviate_part_no(full, prev_full_part_no_);
  // The full number is kept, not the shortened one, so the next comparison has every part of it.
  // It is moved only after abbreviate_part_no has read it.
  prev_full_part_no_ = std::move(full);
  return shown;
}

std::string csv_record(std::span<const std::string> fields) {
  // Without this case the record would be a bare CR LF, the same as one of no fields.
  if (fields.size() == 1 && fields[0].empty()) return "\"\"\r\n";
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    const std::string& field = fields[i];
    if (!needs_quotes(field)) {
      record += field;
      continue;
    }
    record += '"';
    for (const char c : field) {
      // A quote inside the field is written twice: a"b becomes "a""b".
      if (c == '"') record += '"';
      record += c;
    }
    record += '"';
  }
  record += "\r\n";
  return record;
}

void write_csv(std::span<const BomRow> rows, const std::filesystem::path& output_path,
               const std::optional<std::vector<std::string>>& columns,
               std::string_view drawing_no) {
  const std::vector<std::string> names = output_columns(columns);
  std::string bytes = "\xEF\xBB\xBF" + csv_record(names);
  RowFiller filler(names, std::string(drawing_no));
  for (const BomRow& row : rows) bytes += csv_record(filler.next(row));
  write_file_whole(output_path, bytes);
}

}  // namespace ostrel
