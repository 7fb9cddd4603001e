// The console report: what the layout-aware reading adds to it.
#include "engine/report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ostrel {
namespace {

std::string report(const DrawingExtraction& drawing, bool verbose) {
  std::ostringstream out;
  print_extraction_report(drawing, verbose, out);
  return out.str();
}

// A declared code page other than 932 and the entities skipped as damaged
// are always said; the decisions only
// with -v, after the columns.
TEST(Report, SaysTheDeclaredCodePageAndTheDecisionsWhenVerbose) {
  DrawingExtraction drawing;
  drawing.filepath = "A-1.dxf";
  drawing.code_page = "ANSI_1252";
  drawing.skipped_entities = 2;
  drawing.overruled_code_page = "ANSI_1250";
  ColumnDef part_number;
  part_number.name = "品番";
  drawing.table.frame = make_table_frame({part_number}, 100, {});
  LayoutList list;
  list.headings = {"品番", "品名"};
  list.header_y = 100;
  list.view = {90, true};
  list.left_border = 12;
  list.ruled_columns = true;
  list.extra_headings = {"部番"};
  list.numbered_heading = "符号";
  list.row_count = 3;
  drawing.table.layout_lists = {list};
  EXPECT_EQ(report(drawing, false),
            "DXFファイル読み込み: A-1.dxf\n"
            "  警告: 宣言された文字コード ANSI_1252 で読み込みました\n"
            "  警告: 宣言された文字コード ANSI_1250 ではなく、内容から ANSI_932 で読み込みました\n"
            "  警告: 壊れた要素 2 個を読み飛ばしました\n"
            "  TEXTエンティティ数: 0\n"
            "  ヘッダーY座標: 100.0\n"
            "  検出列: 品番\n"
            "  抽出行数: 0\n"
            "  警告: 部品データが見つかりませんでした\n");
  EXPECT_NE(report(drawing, true)
                .find("  検出列: 品番\n"
                      "  レイアウト: 表1 ヘッダー「品番, 品名」 "
                      "Y=100.0、上向き（ヘッダーが下、行は上へ）、90度回転\n"
                      "  レイアウト: 表1 遠端なし（行の間隔で終了）、左境界 12.0、右境界 なし、"
                      "列は罫線から、行は文字行から\n"
                      "  レイアウト: 表1 追加の見出し語: 部番\n"
                      "  レイアウト: 表1 連番の列の見出し（品番とした）: 符号\n"
                      "  レイアウト: 表1 行数 3\n"
                      "  抽出行数: 0\n"),
            std::string::npos);

  drawing.code_page = "ANSI_932";  // the default reading's own
  drawing.overruled_code_page.clear();
  EXPECT_EQ(report(drawing, false).find("警告: 宣言"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
