// The two DXF readers against the floor: one pass that reads the file, splits
// it into lines and walks the group pairs, converting the numbers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/drawing_generator.h"
#include "bench/minimal_pass.h"
#include "engine/dxf_drawing_reader.h"
#include "engine/dxf_lines.h"
#include "engine/dxf_text_reader.h"

namespace ostrel::bench {
namespace {

// The generated drawing, written once per process into the temporary folder.
const std::string& drawing_path(Encoding encoding) {
  static std::string paths[2];
  std::string& path = paths[encoding == Encoding::utf8 ? 0 : 1];
  // Written on the first call for each encoding; later calls reuse the path, also when the library
  // repeats a benchmark to settle its iteration count. A file left by an earlier process is
  // overwritten.
  if (path.empty()) {
    path = (std::filesystem::temp_directory_path() /
            (encoding == Encoding::utf8 ? "ostrel_bench_utf8.dxf" : "ostrel_bench_cp932.dxf"))
               .string();
    // The other fields keep their defaults, so the target is 50 MiB. The temporary stream closes
    // at the end of the statement, before a reader opens the file.
    std::ofstream(path, std::ios::binary) << generate_drawing({.encoding = encoding});
  }
  return path;
}

void run(benchmark::State& state, auto&& body, Encoding encoding) {
  // Fetched ahead of the timed loop, so generating the drawing is not measured.
  const std::string& path = drawing_path(encoding);
  for (auto _ : state) benchmark::DoNotOptimize(body(path));
  // Lets the library report bytes per second, which stays comparable when the two drawings differ
  // in size.
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void BM_Floor(benchmark::State& state) { run(state, minimal_pass, Encoding::utf8); }
// Only the count leaves the lambda, so freeing the result falls within the timed pass too.
void BM_ReadDrawing(benchmark::State& state) {
  run(
      state, [](auto& p) { return read_drawing(p).texts.size(); }, Encoding::utf8);
}
void BM_ParseDxf(benchmark::State& state) {
  run(
      state, [](auto& p) { return parse_dxf(p).size(); }, Encoding::utf8);
}
void BM_ParseGeometry(benchmark::State& state) {
  run(
      state, [](auto& p) { return parse_geometry(p).size(); }, Encoding::utf8);
}
void BM_ParseDxfCp932(benchmark::State& state) {
  run(
      state, [](auto& p) { return parse_dxf(p).size(); }, Encoding::cp932);
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDxfCp932)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel::bench

BENCHMARK_MAIN();
