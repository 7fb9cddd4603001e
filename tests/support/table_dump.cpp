/*
 * Each overload writes its values through a string stream and returns the text, and the two row
 * dumps share one helper that differs only in the leading Y. Numbers keep the stream's default six
 * significant digits, so 1234567.0 reads 1.23457e+06.
 */
#include "tests/support/table_dump.h"

#include <sstream>

namespace ostrel::testing {
namespace {

std::string rows_text(const std::vector<BomRow>& rows, bool with_y) {
  std::ostringstream out;
  for (const BomRow& row : rows) {
    // The address tells the first row from later ones; this needs the loop to bind references, not
    // copies.
    if (&row != &rows.front()) out << " / ";
    const char* separator = "";
    if (with_y) {
      out << "y=" << row.y;
      separator = "|";
    }
    for (const auto& [name, cell] : row.cells) {
      out << separator << name << "=" << cell;
      separator = "|";
    }
  }
  return out.str();
}

}  // namespace

std::string dump(const std::vector<BomRow>& rows) { return rows_text(rows, true); }

std::string dump_cells(const std::vector<BomRow>& rows) { return rows_text(rows, false); }

std::string dump(const std::vector<ColumnDef>& columns) {
  std::ostringstream out;
  for (const ColumnDef& c : columns) {
    if (&c != &columns.front()) out << " | ";
    out << c.name << ' ' << c.x << " [" << c.x_min << ',' << c.x_max << ']';
    if (!c.original_text.empty() && c.original_text != c.name) {
      out << " \"" << c.original_text << '"';
    }
  }
  return out.str();
}

// An empty list gives an empty string, so it stays distinct from "none".
std::string dump(const std::optional<std::vector<ColumnDef>>& columns) {
  return columns ? dump(*columns) : "none";
}

}  // namespace ostrel::testing
