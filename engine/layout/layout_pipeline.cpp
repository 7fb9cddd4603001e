/*
 * Runs one drawing through the layout-aware reading and writes the text report, plus a CSV when an
 * output path is given. The drawing is read, cut into sheets and handed to read_layout; with no
 * layout in hand, the whole run passes to extract_drawing and report_extraction. Otherwise the
 * report is printed from the kept lists, and the rows are sorted, listed, written and returned.
 */
#include "engine/layout/layout_pipeline.h"

#include <filesystem>
#include <ostream>

#include "engine/csv_output.h"
#include "engine/dxf_drawing_reader.h"
#include "engine/errors.h"
#include "engine/extraction.h"
#include "engine/header_keywords.h"
#include "engine/layout/layout_reading.h"
#include "engine/report.h"
#include "engine/row_order.h"
#include "engine/utf8_path.h"

namespace ostrel {

std::vector<BomRow> process_dxf_layout(const std::string& filepath,
                                       const std::optional<std::string>& output_path,
                                       const std::optional<std::vector<std::string>>& columns,
                                       bool verbose, const LayoutStrategies& strategies,
                                       std::ostream& out) {
  std::optional<LayoutResult> layout;
  DrawingContent drawing;
  try {
    // One strategy sets both leniencies: skipping damaged parts and honouring the declared code
    // page.
    const bool tolerant = strategies.on("tolerant");
    drawing = read_drawing(filepath, {.skip_damaged = tolerant, .declared_code_page = tolerant},
                           layout_drawing_parts(strategies));
    layout = read_layout(layout_sheets(drawing), HEADER_KEYWORDS, strategies);
  } catch (const std::exception&) {
    layout.reset();
  }
  // An exception and a reading that keeps no list end alike here. Nothing has gone to `out` yet,
  // so the fallback's report stands alone.
  if (!layout) {
    const DrawingExtraction fallback = extract_drawing(filepath);
    if (const auto failure =
            report_extraction(fallback, utf8_path(output_path.value_or("")), columns, verbose, out))
      throw ValueError(*failure);
    return fallback.table.rows;
  }
  const std::vector<DxfText>& texts = drawing.texts;

  out << "DXFファイル読み込み: " << filepath << "\n";
  // A code page other than 932 that the drawing declared.
  if (!drawing.code_page.empty() && drawing.code_page != "ANSI_932")
    out << "  警告: 宣言された文字コード " << drawing.code_page << " で読み込みました\n";
  out << "  TEXTエンティティ数: " << texts.size() << "\n";
  if (verbose) print_text_listing(texts, out);
  // lists.front() exists in any returned layout: read_layout gives either the blank form's list or
  // at least the best reading.
  out << "  ヘッダーY座標: " << format_fixed1(layout->lists.front().header_y) << "\n";
  out << "  検出列: ";
  // Declared outside both loops so the comma also separates the last column of one list from the
  // first of the next.
  bool first_column = true;
  for (const LayoutList& list : layout->lists)
    for (const ColumnDef& column : list.columns) {
      out << (first_column ? "" : ", ") << column.name;
      first_column = false;
    }
  out << "\n";
  if (verbose)
    for (const std::string& line : layout->decisions) out << line << "\n";
  const std::vector<BomRow>& found = layout->rows;
  out << "  抽出行数: " << found.size() << "\n";
  // A blank form arrives here with a list but no rows; returning now means no CSV is written for
  // it.
  if (found.empty()) {
    out << "  警告: 部品データが見つかりませんでした\n";
    return {};
  }
  out << "  並び順: " << (detect_sort_order(found) ? "昇順（上→下）" : "降順（下→上）") << "\n";
  std::vector<BomRow> rows = sort_rows(found);
  for (const BomRow& row : rows) {
    out << "    Y=" << format_fixed1(row.y) << ": ";
    bool first = true;
    for (const auto& [name, text] : row.cells) {
      out << (first ? "" : ", ") << name << "=" << text;
      first = false;
    }
    out << "\n";
  }
  out.flush();
  if (output_path && !output_path->empty()) {
    write_csv(rows, utf8_path(*output_path), columns, extract_drawing_number(filepath));
    print_csv_written(utf8_path(*output_path), rows.size(), columns, out);
  }
  return rows;
}

}  // namespace ostrel
