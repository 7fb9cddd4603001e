// The scan of a batch on worker threads: every file read and its table
// detected, the results kept in the order of the list. The window polls it
// for progress and may stop it; what was scanned until then stays.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/batch_entry.h"
#include "engine/extraction.h"

namespace ostrel {

class BatchScan {
 public:
  // Starts reading at once, on `threads` workers (at least one).
  BatchScan(QStringList files, ExtractionOptions options, int threads);
  // Stops the workers and waits for them.
  ~BatchScan();
  BatchScan(const BatchScan&) = delete;
  BatchScan& operator=(const BatchScan&) = delete;

  // No file is started after this; those being read are finished.
  void cancel();
  bool cancelled() const { return cancelled_; }
  bool finished() const { return done_ == files_.size() || (cancelled_ && busy_ == 0); }
  int scanned() const { return static_cast<int>(done_); }
  int total() const { return static_cast<int>(files_.size()); }
  // The name of the file most recently started.
  QString current_file() const;

  // Waits for the workers, then hands over the scanned entries in list
  // order: all of them unless the scan was cancelled.
  std::vector<BatchFileEntry> take_entries();

 private:
  void work();

  const QStringList files_;
  const ExtractionOptions options_;
  std::vector<std::optional<BatchFileEntry>> results_;  // each slot written by one worker
  std::atomic<qsizetype> next_ = 0;
  std::atomic<qsizetype> done_ = 0;
  std::atomic<int> busy_ = 0;
  std::atomic<bool> cancelled_ = false;
  mutable std::mutex current_mutex_;
  QString current_;
  std::vector<std::jthread> workers_;
};

}  // namespace ostrel
