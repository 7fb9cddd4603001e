// batch_check <folder>: reads and extracts every .dxf of a folder one after
// the other through the engine, as a batch does, and reports the time.
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "engine/extraction.h"
#include "engine/large_arrays.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: batch_check <folder>\n";
    return 2;
  }
  ostrel::return_freed_large_blocks();
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    if (entry.path().extension() == ".dxf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  const auto start = std::chrono::steady_clock::now();
  std::size_t rows = 0;
  for (const auto& file : files) {
    rows += ostrel::extract_drawing(file.string()).table.rows.size();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << files.size() << " drawings, " << rows << " rows in " << seconds << " s ("
            << 1000.0 * seconds / std::max<std::size_t>(files.size(), 1) << " ms each), peak RSS "
            << usage.ru_maxrss / 1024 << " MiB\n";
  return 0;
}
