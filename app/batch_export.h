// The end of every batch: one CSV file per written drawing, then the merged
// file of all of them with an account of the drawings not written. No widgets:
// the window shows the progress and the summary.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/batch_entry.h"

namespace ostrel {

// The CSV file of one drawing: its file name without the last extension
// (leading dots start none) and "_bom.csv".
QString individual_csv_name(const QString& filename);

// The merged file's name for the time of writing, "merged_bom_YYMMDD_HHMM.csv".
QString merged_csv_name(const QDateTime& when);

// Writes the merged file into the folder and returns its path: the written
// entries' rows after the comment records that count all_entries and list the
// ones not written. A name already present in the folder (an export earlier in
// the same minute) gets " (2)", " (3)", ... before ".csv" instead of being
// replaced. Written whole or not at all: throws std::system_error with the
// reason when it cannot be, and no partial file stays.
QString _write_merged_csv(std::span<const BatchFileEntry* const> entries,
                          std::span<const BatchFileEntry> all_entries, const QString& output_folder,
                          const std::vector<std::string>& columns, const QDateTime& when);

// Why no file can be written into the folder (missing, not a folder, not
// ours to write), or nothing when one can: a probe file is written there and
// removed again.
std::optional<std::error_code> folder_write_failure(const QString& output_folder);

// Every drawing of a batch in exactly one count; the merged file and the
// summary both report this account.
struct BatchAccount {
  int total = 0;
  int written = 0;                                 // Exported
  int errors = 0;                                  // unreadable, or its file could not be written
  int skipped = 0;                                 // every other drawing not written
  std::vector<const BatchFileEntry*> not_written;  // in batch order
};
BatchAccount account_batch(std::span<const BatchFileEntry> entries);

struct BatchExportReport {
  int success = 0;
  QString merged_path;     // empty when no merged file was written
  QString merged_error;    // why the merged file could not be written
  QStringList renamed;     // "{file} → {csv name}" for a name taken twice in this export
  bool cancelled = false;  // stopped before every file was written
  int to_write = 0;
};

// What the export does with a file of the same name already in the folder.
enum class ExistingFiles { Replace, KeepBoth };

// Where an export writes: the folder, and what it does with files there of
// the names it writes.
struct ExportTarget {
  QString folder;
  ExistingFiles existing = ExistingFiles::Replace;
};

// The CSV file names of the chosen entries (indices into all_entries), in
// their order. A name taken twice in this export, or (keeping both) by a
// file in the folder, becomes "<name>_bom (2).csv", "(3)", ...
QStringList planned_csv_names(std::span<const BatchFileEntry> all_entries,
                              const std::vector<int>& to_write, const QString& output_folder,
                              ExistingFiles existing);

// The names replacing would write over: files the folder already has.
QStringList existing_csv_names(std::span<const BatchFileEntry> all_entries,
                               const std::vector<int>& to_write, const QString& output_folder);

// Called before each file is written with its position and name; false stops
// the export there (the files written so far still go to the merged file).
using ExportProgress = std::function<bool(int index, const QString& filename)>;

// Writes the chosen entries (indices into all_entries, in batch order) into
// the folder: each becomes Exported, or Error with the reason when its file
// cannot be written.
// Each is written under its planned_csv_names name. Then the merged file of
// the Exported entries, when there is one.
BatchExportReport export_batch(std::vector<BatchFileEntry>& all_entries,
                               const std::vector<int>& to_write, const QString& output_folder,
                               const std::vector<std::string>& columns, const QDateTime& when,
                               ExistingFiles existing = ExistingFiles::Replace,
                               const ExportProgress& progress = {});

}  // namespace ostrel
