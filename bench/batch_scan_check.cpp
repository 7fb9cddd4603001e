// batch_scan_check <folder>: the window's batch scan over every .dxf of a
// folder, once on one worker and once on as many as the machine has, with
// the time of each run.
#include <QDir>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <iostream>

#include "app/batch_scan.h"

namespace {

double scan_seconds(const QStringList& files, int threads, int& detected) {
  const auto start = std::chrono::steady_clock::now();
  ostrel::BatchScan scan(files, {}, threads);
  const std::vector<ostrel::BatchFileEntry> entries = scan.take_entries();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  detected = 0;
  for (const ostrel::BatchFileEntry& entry : entries)
    detected += entry.status == ostrel::BatchFileStatus::Detected;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: batch_scan_check <folder>\n";
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  QStringList files;
  for (const QString& name : folder.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
    files.append(folder.filePath(name));
  int detected = 0;
  const int threads = QThread::idealThreadCount();
  const double one = scan_seconds(files, 1, detected);
  const double all = scan_seconds(files, threads, detected);
  std::cout << files.size() << " drawings (" << detected << " with a header): " << one
            << " s on 1 worker, " << all << " s on " << threads << " workers ("
            << one / std::max(all, 1e-9) << "x)\n";
  return 0;
}
