// ostrel_core: one DXF drawing in, its parts list out as CSV.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>

#include "engine/cli_options.h"
#include "engine/extraction.h"
#include "engine/large_arrays.h"
#include "engine/layout/layout_strategies.h"
#include "engine/report.h"
#include "engine/utf8_path.h"
#include "platform/console.h"

// Turns the arguments into an output path, a column list and optional layout strategies, then
// passes the extracted drawing to report_extraction. Errors in the arguments or in the strategy
// names end with exit code 2 before the drawing is read. A refused output path, a reported failure
// or an exception from the work ends with 1, and help or success with 0.
int main(int argc, char** argv) {
  ostrel::return_freed_large_blocks();
  ostrel::use_utf8_console();

  CLI::App app{"DXF部品表（BOM）抽出ツール", "ostrel_core"};
  app.set_help_flag("-h,--help", "このヘルプを表示して終了します");
  app.allow_windows_style_options(false);  // "/folder/plan.dxf" is a path, not an option
  std::string dxf_file;
  std::string output;
  std::string columns;
  bool verbose = false;
  bool layout = false;
  app.add_option("dxf_file", dxf_file, "入力DXFファイルパス")->required();
  app.add_option("-o,--output", output, "出力CSVファイルパス（省略時は自動生成）");
  app.add_option("-c,--columns", columns, "出力列の指定（カンマ区切り）");
  app.add_flag("-v,--verbose", verbose, "全TEXTエンティティを表示");
  app.add_flag("-l,--layout", layout, "レイアウト解析（部品表を図面上の配置から読む）");

  try {
    // CLI11 takes the arguments in reverse order, without the program name.
    std::vector<std::string> args = ostrel::utf8_arguments(argc, argv);
    std::reverse(args.begin(), args.end());
    // After the reversal the program name stands last, so pop_back drops it: {prog, a.dxf, -v}
    // becomes {-v, a.dxf}. An empty list has nothing to drop.
    if (!args.empty()) args.pop_back();
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so its handler must stand first; otherwise --help would
    // end with code 2.
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << app.help() << "\nostrel_core: error: " << error.what() << "\n";
    return 2;
  }

  std::optional<ostrel::LayoutStrategies> strategies;
  if (layout) {
    // OSTREL_LAYOUT_OFF names strategies to switch off, for measurement.
    const char* off = std::getenv("OSTREL_LAYOUT_OFF");
    try {
      // getenv gives null for an unset variable, which is passed on as an empty text.
      strategies = ostrel::LayoutStrategies::without(off ? off : "");
    } catch (const ostrel::UnknownStrategy& error) {
      std::cerr << "ostrel_core: error: " << error.what() << "\n";
      return 2;
    }
  }

  const auto fail = [](const std::string& message) {
    // Flushed first, so that report lines already written come before the error when both streams
    // share a terminal.
    std::cout.flush();
    std::cerr << "エラー: " << message << "\n";
    return 1;
  };
  try {
    const std::string output_path = output.empty() ? ostrel::derive_output_path(dxf_file) : output;
    if (const auto refusal = ostrel::output_replacing_input(dxf_file, output_path))
      return fail(*refusal);
    const auto column_list = ostrel::parse_column_list(columns);
    ostrel::ExtractionOptions options;
    options.layout = strategies;
    if (const auto failure = ostrel::report_extraction(ostrel::extract_drawing(dxf_file, options),
                                                       ostrel::utf8_path(output_path), column_list,
                                                       verbose, std::cout))
      return fail(*failure);
  } catch (const std::exception& error) {
    return fail(error.what());
  }
  return 0;
}
