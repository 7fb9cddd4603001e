// The two DXF readers against the floor: one pass that reads the file, splits
// it into lines and walks the group pairs, converting the numbers.
#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <fstream>

#include "bench/drawing_generator.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_lines.h"
#include "engine/dxf_text_reader.h"

namespace ostrel::bench {
namespace {

// The generated drawing, written once per process into the temporary folder.
const std::string& drawing_path(Encoding encoding) {
  static std::string paths[2];
  std::string& path = paths[encoding == Encoding::utf8 ? 0 : 1];
  if (path.empty()) {
    path = (std::filesystem::temp_directory_path() /
            (encoding == Encoding::utf8 ? "ostrel_bench_utf8.dxf" : "ostrel_bench_cp932.dxf"))
               .string();
    std::ofstream(path, std::ios::binary) << generate_drawing({.encoding = encoding});
  }
  return path;
}

// The least any reader must do: map the file, find every line end, trim the
// ASCII spaces of each line and convert the values of the coordinate codes.
double floor_pass(const std::string& path) {
  const DxfLines bytes = DxfLines::read_file(path);  // UTF-8 files are mapped as they are
  const std::string_view text = bytes.text();
  double sum = 0.0;
  bool numeric = false;
  bool is_code = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::size_t a = pos, b = end;
    while (a < b && text[a] == ' ') ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\r')) --b;
    if (is_code) {
      numeric = b - a == 2 && (text[a] == '1' || text[a] == '2') && text[a + 1] == '0';
    } else if (numeric) {
      double value = 0.0;
      std::from_chars(text.data() + a, text.data() + b, value);
      sum += value;
    }
    is_code = !is_code;
    pos = end + 1;
  }
  return sum;
}

void run(benchmark::State& state, auto&& body, Encoding encoding) {
  const std::string& path = drawing_path(encoding);
  for (auto _ : state) benchmark::DoNotOptimize(body(path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void BM_Floor(benchmark::State& state) { run(state, floor_pass, Encoding::utf8); }
void BM_ParseDxf(benchmark::State& state) { run(state, [](auto& p) { return parse_dxf(p).size(); }, Encoding::utf8); }
void BM_ParseGeometry(benchmark::State& state) {
  run(state, [](auto& p) { return parse_geometry(p).size(); }, Encoding::utf8);
}
void BM_ParseDxfCp932(benchmark::State& state) {
  run(state, [](auto& p) { return parse_dxf(p).size(); }, Encoding::cp932);
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDxfCp932)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel::bench

BENCHMARK_MAIN();
