// stage_times <drawing.dxf>: the CPU time of each engine stage on one drawing,
// one after the other on one thread, to show where the time of a run goes.
#include <sys/resource.h>
#include <cstdio>

#include "engine/dxf_drawing_reader.h"
#include "engine/header_detection.h"
#include "engine/large_arrays.h"
#include "engine/row_extraction.h"

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs one stage and prints its CPU time.
template <typename Stage>
auto timed(const char* name, Stage stage) {
  const double start = cpu_seconds();
  auto result = stage();
  std::printf("%-16s %8.3f s\n", name, cpu_seconds() - start);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stage_times <drawing.dxf>\n");
    return 2;
  }
  using namespace ostrel;
  return_freed_large_blocks();
  const std::string path = argv[1];
  const auto drawing = timed("read_drawing", [&] { return read_drawing(path); });
  const auto& texts = drawing.texts;
  const auto& segments = drawing.segments;
  const auto header = timed("detect_headers", [&] { return detect_bom_headers(texts); });
  const auto rows = timed("extract_rows", [&] {
    return extract_bom_data(texts, make_table_frame(header), SegmentView(segments));
  });
  std::printf("%zu texts, %zu segments, %zu rows\n", texts.size(), segments.size(), rows.size());
}
