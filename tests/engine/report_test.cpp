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

// A declared code page other than 932 is always said; the decisions only
// with -v, after the columns.
TEST(Report, SaysTheDeclaredCodePageAndTheDecisionsWhenVerbose) {
  DrawingExtraction drawing;
  drawing.filepath = "A-1.dxf";
  drawing.code_page = "ANSI_1252";
  ColumnDef part_number;
  part_number.name = "品番";
  drawing.table.frame = make_table_frame({part_number}, 100, {});
  drawing.table.decisions = {"  レイアウト: 表1"};
  EXPECT_EQ(report(drawing, false),
            "DXFファイル読み込み: A-1.dxf\n"
            "  警告: 宣言された文字コード ANSI_1252 で読み込みました\n"
            "  TEXTエンティティ数: 0\n"
            "  ヘッダーY座標: 100.0\n"
            "  検出列: 品番\n"
            "  抽出行数: 0\n"
            "  警告: 部品データが見つかりませんでした\n");
  EXPECT_NE(report(drawing, true).find("  検出列: 品番\n  レイアウト: 表1\n  抽出行数: 0\n"),
            std::string::npos);

  drawing.code_page = "ANSI_932";  // the default reading's own
  EXPECT_EQ(report(drawing, false).find("警告: 宣言"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
