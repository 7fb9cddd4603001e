/*
 * Prints what an extraction found and, on the command line's path, writes the CSV and confirms it.
 * It reads a finished result record and does no extraction of its own, so the record's optional
 * parts decide how far the report gets: a read failure, a missing header frame or an empty row
 * list each end it early. The CSV step checks the same conditions again after printing, to choose
 * between returning a failure, finishing quietly and writing the file.
 */
#include "engine/report.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <ostream>

#include "engine/csv_output.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

// Pads to a width counted in characters; longer texts stay whole.
std::string pad_left(std::string text, std::size_t width) {
  // Counts characters, not bytes, so Japanese text in UTF-8 is not taken for longer than it is.
  // The early return for long texts also keeps the unsigned subtraction from wrapping. "2.5" at
  // width 4 gets one leading space.
  const std::size_t length = count_code_points(text);
  return length >= width ? text : std::string(width - length, ' ') + text;
}

std::string pad_right(std::string text, std::size_t width) {
  const std::size_t length = count_code_points(text);
  return length >= width ? text : text + std::string(width - length, ' ');
}

// The separator depends on whether anything has been collected yet, so an empty list gives an
// empty string and a single text stands without a comma.
std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : ", ") + text;
  return out;
}

// The mirrored flag picks the wording for the row direction; a rotation is added only when it is
// not zero, so 90 appends "、90度回転".
std::string direction_of(const ViewTransform& view) {
  std::string text =
      view.mirrored ? "上向き（ヘッダーが下、行は上へ）" : "下向き（ヘッダーが上、行は下へ）";
  if (view.rotation != 0) text += "、" + std::to_string(view.rotation) + "度回転";
  return text;
}

// An absent border prints as "なし", which keeps an unknown edge distinct from one at 0.0.
std::string border(const std::optional<double>& at) { return at ? format_fixed1(*at) : "なし"; }

// What the layout-aware reading decided: per list its header, direction,
// edges, the common headings it used and its rows.
void print_layout_decisions(const TableExtraction& table, std::ostream& out) {
  // Lists are numbered from 1 for the reader, and every line of a list repeats the prefix so that
  // it can be matched to its table.
  for (std::size_t i = 0; i < table.layout_lists.size(); ++i) {
    const LayoutList& list = table.layout_lists[i];
    const std::string prefix = "  レイアウト: 表" + std::to_string(i + 1) + " ";
    out << prefix << "ヘッダー「" << joined(list.headings)
        << "」 Y=" << format_fixed1(list.header_y) << "、" << direction_of(list.view) << "\n";
    // Without a far end there is no Y to print, so the line says instead that the row spacing
    // ended the table.
    out << prefix
        << (list.far_end ? "遠端 " + format_fixed1(*list.far_end) : "遠端なし（行の間隔で終了）")
        << "、左境界 " << border(list.left_border) << "、右境界 " << border(list.right_border)
        << (list.ruled_columns ? "、列は罫線から" : "、列は文字位置から")
        << (list.ruled_rows ? "、行は罫線から" : "、行は文字行から") << "\n";
    if (!list.extra_headings.empty())
      out << prefix << "追加の見出し語: " << joined(list.extra_headings) << "\n";
    if (!list.numbered_heading.empty())
      out << prefix << "連番の列の見出し（品番とした）: " << list.numbered_heading << "\n";
    out << prefix << "行数 " << list.row_count << "\n";
  }
  // Outside the loop because it concerns the whole table: it is printed even when no list was
  // recorded.
  if (table.blank_form) out << "  レイアウト: 番号だけの空欄の表（部品なし）\n";
}

}  // namespace

std::string format_fixed1(double value) {
  char buffer[400];
  // to_chars writes no terminating zero, so the string is built from the returned end pointer. 400
  // characters hold any finite double with one decimal.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
}

void print_text_listing(std::span<const DxfText> texts, std::ostream& out) {
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  // The stable sort keeps texts of equal Y in the order they were read, so the listing is the same
  // on every run.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return texts[a].effective_y() > texts[b].effective_y();
  });
  out << "\n  --- 全TEXTエンティティ ---\n";
  for (const std::size_t i : order) {
    const DxfText& t = texts[i];
    out << "    Y=" << pad_left(format_fixed1(t.effective_y()), 8)
        << "  X=" << pad_left(format_fixed1(t.effective_x()), 8)
        << "  H=" << pad_left(format_fixed1(t.height), 4) << "  ["
        << pad_right(std::string(t.layer()), 5) << "]  \"" << t.text << "\"\n";
  }
  out << "\n";
}

void print_extraction_report(const DrawingExtraction& drawing, bool verbose, std::ostream& out) {
  out << "DXFファイル読み込み: " << drawing.filepath << "\n";
  // Nothing after the file name is meaningful when reading failed; report_extraction hands the
  // reason to its caller.
  if (drawing.read_failure) return;
  // Only the layout-aware reading follows the code page a drawing declares.
  if (!drawing.code_page.empty() && drawing.code_page != "ANSI_932")
    out << "  警告: 宣言された文字コード " << drawing.code_page << " で読み込みました\n";
  if (!drawing.overruled_code_page.empty())
    out << "  警告: 宣言された文字コード " << drawing.overruled_code_page
        << " ではなく、内容から ANSI_932 で読み込みました\n";
  if (drawing.skipped_entities > 0)
    out << "  警告: 壊れた要素 " << drawing.skipped_entities << " 個を読み飛ばしました\n";
  out << "  TEXTエンティティ数: " << drawing.texts.size() << "\n";
  if (verbose) print_text_listing(drawing.texts, out);

  const TableExtraction& table = drawing.table;
  // Must stay ahead of the lines below, which dereference the frame. The text count and the
  // verbose listing are already out by then, which helps to see why no header was found.
  if (!table.frame) return;
  out << "  ヘッダーY座標: " << format_fixed1(table.frame->header_y) << "\n";
  out << "  検出列: ";
  for (std::size_t i = 0; i < table.frame->columns.size(); ++i)
    out << (i ? ", " : "") << table.frame->columns[i].name;
  out << "\n";
  if (verbose) print_layout_decisions(table, out);

  out << "  抽出行数: " << table.rows.size() << "\n";
  // The header, its columns and a row count of 0 are already printed, so only the warning is added
  // and no sort order is claimed.
  if (table.rows.empty()) {
    out << "  警告: 部品データが見つかりませんでした\n";
    return;
  }
  // The direction comes from the record, since the rows are printed in the order stored there and
  // not sorted here.
  out << "  並び順: " << (table.rising_downwards ? "昇順（上→下）" : "降順（下→上）") << "\n";
  for (const BomRow& row : table.rows) {
    out << "    Y=" << format_fixed1(row.y) << ": ";
    bool first = true;
    for (const auto& [name, text] : row.cells) {
      out << (first ? "" : ", ") << name << "=" << text;
      first = false;
    }
    out << "\n";
  }
}

std::optional<std::string> report_extraction(const DrawingExtraction& drawing,
                                             const std::filesystem::path& output_path,
                                             const std::optional<std::vector<std::string>>& columns,
                                             bool verbose, std::ostream& out) {
  print_extraction_report(drawing, verbose, out);
  // The order follows the stages of the run: a read failure is reported ahead of a missing header,
  // which would only be its consequence.
  if (drawing.read_failure) return drawing.read_failure;
  if (!drawing.table.frame) return drawing.table.no_header;
  // No rows or no path is not a failure: the caller gets nothing to show, and no file is written.
  if (drawing.table.rows.empty() || output_path.empty()) return std::nullopt;
  // The report is flushed first, so it is already out if write_csv throws. In that case the
  // confirmation below is never printed.
  out.flush();
  write_csv(drawing.table.rows, output_path, columns, drawing.drawing_number);
  print_csv_written(output_path, drawing.table.rows.size(), columns, out);
  return std::nullopt;
}

void print_csv_written(const std::filesystem::path& path, std::size_t row_count,
                       const std::optional<std::vector<std::string>>& columns, std::ostream& out) {
  out << "CSV出力完了: " << path_text(path) << "\n  行数: " << row_count << "\n  列: ";
  // Resolves the requested columns to the names to list, which also covers the case where none
  // were given.
  const std::vector<std::string> names = output_columns(columns);
  for (std::size_t i = 0; i < names.size(); ++i) out << (i ? ", " : "") << names[i];
  out << "\n";
}

}  // namespace ostrel
