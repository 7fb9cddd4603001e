/*
 * Takes one drawing through reading, header detection, row extraction, sorting and CSV output,
 * printing each stage's result to the caller's stream before the next begins. The stages are
 * chained by value: the texts yield the header, the header's columns and Y drive the extraction,
 * and the sorted rows are both printed and written. An extraction without rows ends the run early
 * with an empty result and no CSV. The other functions format numbers and aligned text for that
 * output.
 */
#include "engine/pipeline.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <numeric>
#include <ostream>

#include "engine/csv_output.h"
#include "engine/dxf_drawing_reader.h"
#include "engine/header_detection.h"
#include "engine/row_extraction.h"
#include "engine/row_order.h"
#include "engine/unicode_text.h"
#include "engine/utf8_path.h"

namespace ostrel {
namespace {

// Pads to a width counted in characters; longer texts stay whole.
std::string pad_left(std::string text, std::size_t width) {
  // The comparison comes first because the subtraction is unsigned: a text longer than the width
  // would otherwise wrap to a huge count.
  const std::size_t length = count_code_points(text);
  return length >= width ? text : std::string(width - length, ' ') + text;
}

std::string pad_right(std::string text, std::size_t width) {
  const std::size_t length = count_code_points(text);
  return length >= width ? text : text + std::string(width - length, ' ');
}

}  // namespace

std::string format_fixed1(double value) {
  // The largest double has 309 digits before the point, so with sign, point and one decimal it
  // fits and the conversion cannot run out of room.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
}

void print_text_listing(const std::vector<DxfText>& texts, std::ostream& out) {
  // Sorts indices rather than the texts, which stay untouched. Equal heights keep their input
  // order: Y values 10, 30, 30 give the order 1, 2, 0.
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return texts[a].effective_y() > texts[b].effective_y();
  });
  out << "\n  --- 全TEXTエンティティ ---\n";
  for (const std::size_t i : order) {
    const DxfText& t = texts[i];
    out << "    Y=" << pad_left(format_fixed1(t.effective_y()), 8)
        << "  X=" << pad_left(format_fixed1(t.effective_x()), 8)
        << "  H=" << pad_left(format_fixed1(t.height), 4) << "  [" << pad_right(t.layer, 5)
        << "]  \"" << t.text << "\"\n";
  }
  out << "\n";
}

std::vector<BomRow> process_dxf(const std::string& filepath,
                                const std::optional<std::string>& output_path,
                                const std::optional<std::vector<std::string>>& columns,
                                bool verbose, std::ostream& out) {
  out << "DXFファイル読み込み: " << filepath << "\n";
  const DrawingContent drawing = read_drawing(filepath);
  const std::vector<DxfText>& texts = drawing.texts;
  out << "  TEXTエンティティ数: " << texts.size() << "\n";
  if (verbose) print_text_listing(texts, out);

  const HeaderDetection header = detect_bom_headers(texts);
  out << "  ヘッダーY座標: " << format_fixed1(header.header_y) << "\n";
  out << "  検出列: ";
  for (std::size_t i = 0; i < header.columns.size(); ++i)
    out << (i ? ", " : "") << header.columns[i].name;
  out << "\n";

  const std::vector<BomRow> found = extract_bom_data(
      texts, header.columns, header.header_y, header.header_texts, drawing.segments_if_read());
  out << "  抽出行数: " << found.size() << "\n";
  if (found.empty()) {
    out << "  警告: 部品データが見つかりませんでした\n";
    return {};
  }

  // The direction is judged on the rows as extracted, before sorting rearranges them.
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
  // Pushes the listing out before the CSV is written, so it is not held back if writing throws.
  out.flush();

  // An empty path counts as no path: the rows are still returned.
  if (output_path && !output_path->empty())
    write_csv(rows, utf8_path(*output_path), columns, extract_drawing_number(filepath), out);
  return rows;
}

}  // namespace ostrel
