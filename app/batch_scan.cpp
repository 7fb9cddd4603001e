/*
 * Reads a list of files on threads that share one counter: a worker draws the next index, scans
 * that file and stores the entry in the slot of that index, so the list order survives whatever
 * order the threads finish in. The threads start in the constructor body, once the members they
 * use exist, and are joined before the entries are taken out.
 */
#include "app/batch_scan.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace ostrel {
namespace {

// A failure the reading does not report itself (out of memory and the
// like) makes the file an Error instead of ending the batch.
BatchFileEntry scan_guarded(const QString& path, const ExtractionOptions& options) {
  try {
    return scan_batch_file(path, options);
  } catch (const std::exception& failure) {
    BatchFileEntry entry;
    entry.filepath = path;
    entry.filename = QFileInfo(path).fileName();
    entry.status = BatchFileStatus::Error;
    entry.error_message = QString::fromUtf8(failure.what());
    entry.read_failed = true;
    return entry;
  }
}

}  // namespace

BatchScan::BatchScan(QStringList files, ExtractionOptions options, int threads)
    : files_(std::move(files)), options_(std::move(options)), results_(files_.size()) {
  // The inner max keeps the upper bound at 1 for an empty list; 8 threads for 3 files give 3
  // workers.
  const int count = std::clamp(threads, 1, std::max(1, static_cast<int>(files_.size())));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

BatchScan::~BatchScan() {
  cancel();
  workers_.clear();  // joins
}

void BatchScan::cancel() { cancelled_ = true; }

QString BatchScan::current_file() const {
  const std::lock_guard lock(current_mutex_);
  return current_;
}

void BatchScan::work() {
  for (;;) {
    // Counted before cancelled_ is read: once finished() sees the flag set and busy_ at 0, no
    // worker can still start a file.
    ++busy_;
    const qsizetype index = next_++;
    if (cancelled_ || index >= files_.size()) {
      --busy_;
      return;
    }
    {
      const std::lock_guard lock(current_mutex_);
      current_ = QFileInfo(files_[index]).fileName();
    }
    results_[static_cast<std::size_t>(index)] = scan_guarded(files_[index], options_);
    ++done_;
    --busy_;
  }
}

std::vector<BatchFileEntry> BatchScan::take_entries() {
  // Joined first, since a worker may still be writing its slot.
  workers_.clear();
  std::vector<BatchFileEntry> entries;
  entries.reserve(results_.size());
  for (std::optional<BatchFileEntry>& result : results_)
    if (result) entries.push_back(std::move(*result));
  results_.clear();
  return entries;
}

}  // namespace ostrel
