/*
 * Derives the output path and the column list from text alone, and asks the file system only
 * whether output and input are one file.
 */
#include "engine/cli_options.h"

#include <filesystem>
#include <system_error>

#include "engine/unicode_text.h"
#include "engine/utf8_path.h"

namespace ostrel {

std::string derive_output_path(std::string_view input_path) {
  const std::size_t separator = input_path.find_last_of("/\\");
  const std::size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
  const std::size_t dot = input_path.rfind('.');
  // In "a/plan.dxf" the dot at 6 lies past name_start 2, giving "a/plan_bom.csv"; in "v1.2/plan"
  // it lies before the name, so nothing is cut.
  const bool has_extension = dot != std::string_view::npos && dot > name_start;
  return std::string(input_path.substr(0, has_extension ? dot : input_path.size())) + "_bom.csv";
}

std::optional<std::vector<std::string>> parse_column_list(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::vector<std::string> columns;
  while (true) {
    const std::size_t comma = text.find(',');
    columns.emplace_back(trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return columns;
}

std::optional<std::string> output_replacing_input(const std::string& input_path,
                                                  const std::string& output_path) {
  std::error_code either_missing;
  // With an error code, equivalent returns false instead of throwing, so an output that does not
  // exist yet passes.
  if (!std::filesystem::equivalent(utf8_path(input_path), utf8_path(output_path), either_missing))
    return std::nullopt;
  return "出力先 " + output_path +
         " は入力の図面と同じファイルです。図面を守るため書き込みません。"
         "別の出力先を -o で指定してください";
}

}  // namespace ostrel
