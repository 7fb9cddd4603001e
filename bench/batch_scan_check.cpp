// batch_scan_check <folder> [--layout]: the window's batch scan over every
// .dxf of a folder, once on one worker and once on as many as the machine
// has, with the wall and CPU time of each run; --layout scans in the
// layout-aware reading, as the window does with レイアウト解析 on.
#include <QDir>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <ctime>
#include <iostream>
#include <string>

#include "app/batch_scan.h"
#include "engine/large_arrays.h"

namespace {

struct ScanTime {
  double wall = 0;  // seconds
  double cpu = 0;   // seconds of every thread of the process
};

ScanTime scan_time(const QStringList& files, const ostrel::ExtractionOptions& options, int threads,
                   int& detected) {
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  ostrel::BatchScan scan(files, options, threads);
  const std::vector<ostrel::BatchFileEntry> entries = scan.take_entries();
  const ScanTime time{
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
      static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC};
  detected = 0;
  for (const ostrel::BatchFileEntry& entry : entries)
    detected += entry.status == ostrel::BatchFileStatus::Detected;
  return time;
}

}  // namespace

int main(int argc, char** argv) {
  const bool layout = argc == 3 && std::string(argv[2]) == "--layout";
  if (argc != 2 && !layout) {
    std::cerr << "usage: batch_scan_check <folder> [--layout]\n";
    return 2;
  }
  ostrel::return_freed_large_blocks();
  ostrel::ExtractionOptions options;
  if (layout) options.layout = ostrel::LayoutStrategies();
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  QStringList files;
  for (const QString& name : folder.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
    files.append(folder.filePath(name));
  int detected = 0;
  const int threads = QThread::idealThreadCount();
  const ScanTime one = scan_time(files, options, 1, detected);
  const ScanTime all = scan_time(files, options, threads, detected);
  std::cout << files.size() << " drawings (" << detected << " with a header"
            << (layout ? ", layout-aware reading" : "") << "): " << one.wall << " s (CPU "
            << one.cpu << " s) on 1 worker, " << all.wall << " s (CPU " << all.cpu << " s) on "
            << threads << " workers (" << one.wall / std::max(all.wall, 1e-9) << "x)\n";
  return 0;
}
