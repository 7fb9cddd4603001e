/*
 * Writes a batch to disk as one CSV file per chosen drawing and then a merged file. The names of
 * the whole export are planned before the first write. Each write then sets its entry's status to
 * Exported or Error, and the merged file takes both its rows and its account from those statuses,
 * so it has to come last. A failed drawing does not stop the ones after it, and a failed merged
 * file leaves the single ones in place. The folder probe and the list of existing names let a
 * caller ask ahead of an export.
 */
#include "app/batch_export.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <system_error>

#include "app/ui_text.h"
#include "engine/csv_output.h"
#include "engine/row_order.h"
#include "engine/whole_file.h"

namespace ostrel {
namespace {

// "name.csv" -> "name (n).csv".
QString numbered(const QString& name, int n) {
  const QString stem = name.chopped(4);  // ".csv"
  return QStringLiteral("%1 (%2).csv").arg(stem).arg(n);
}

std::filesystem::path fs_path(const QString& path) {
  // Goes through UTF-16 because a narrow string would be read in the system's code page on
  // Windows, which can spoil Japanese names.
  return std::filesystem::path(path.toStdU16String());
}

std::string drawing_number_of(const BatchFileEntry& entry) {
  return extract_drawing_number(entry.filepath.toStdString());
}

// The merged file's comment records, the empty record and the header.
std::string merged_head(std::span<const BatchFileEntry> all_entries,
                        const std::vector<std::string>& columns) {
  const BatchAccount account = account_batch(all_entries);
  const auto record = [](const QString& field) {
    const std::string text = field.toStdString();
    return csv_record(std::span<const std::string>(&text, 1));
  };
  std::string head = record(ui_text::merged_title_record());
  head += record(
      ui_text::merged_totals(account.total, account.written, account.skipped, account.errors));
  if (!account.not_written.empty()) {
    head += record(ui_text::merged_not_written_record());
    for (const BatchFileEntry* entry : account.not_written)
      head += record(QStringLiteral("#   ") + not_written_line(*entry));
  }
  head += csv_record({});
  // This heading stands over the mark that starts each row, so with 5 columns the header has 6
  // fields.
  std::vector<std::string> header = {ui_text::merged_output_heading().toStdString()};
  header.insert(header.end(), columns.begin(), columns.end());
  head += csv_record(header);
  return head;
}

}  // namespace

BatchAccount account_batch(std::span<const BatchFileEntry> entries) {
  BatchAccount account;
  account.total = static_cast<int>(entries.size());
  for (const BatchFileEntry& entry : entries) {
    if (entry.status == BatchFileStatus::Exported) {
      ++account.written;
      continue;
    }
    if (entry.status == BatchFileStatus::Error) ++account.errors;
    // Points into the caller's entries, so the account holds only while they stay where they are.
    account.not_written.push_back(&entry);
  }
  // What is neither written nor an error: of 10 entries with 6 written and 1 error, 4 are not
  // written and 3 count as skipped.
  account.skipped = static_cast<int>(account.not_written.size()) - account.errors;
  return account;
}

QString individual_csv_name(const QString& filename) {
  qsizetype first = 0;
  while (first < filename.size() && filename[first] == QLatin1Char('.')) ++first;
  const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
  // part.v2.dxf gives part.v2_bom.csv. In .hidden the dot at 0 is not past first, which is 1, so
  // the whole name is kept: .hidden_bom.csv.
  const QString stem = dot > first ? filename.left(dot) : filename;
  return stem + QStringLiteral("_bom.csv");
}

QString merged_csv_name(const QDateTime& when) {
  return QStringLiteral("merged_bom_%1.csv").arg(when.toString(QStringLiteral("yyMMdd_HHmm")));
}

std::optional<std::error_code> folder_write_failure(const QString& output_folder) {
  const QDir folder(output_folder);
  QString probe;
  // Runs at least once because probe starts empty, then goes on to a name not yet in the folder,
  // so that the test does not write over a file of the user.
  for (int n = 0; probe.isEmpty() || QFileInfo::exists(probe); ++n)
    probe = folder.filePath(QStringLiteral(".ostrel-write-test-%1.tmp").arg(n));
  try {
    write_file_whole(fs_path(probe), {});
  } catch (const std::system_error& failure) {
    return failure.code();
  }
  // Failing to remove the probe does not change the answer: the write has worked.
  std::error_code ignored;
  std::filesystem::remove(fs_path(probe), ignored);
  return std::nullopt;
}

QString _write_merged_csv(std::span<const BatchFileEntry* const> entries,
                          std::span<const BatchFileEntry> all_entries, const QString& output_folder,
                          const std::vector<std::string>& columns, const QDateTime& when) {
  const QDir folder(output_folder);
  const QString name = merged_csv_name(when);
  QString path = folder.filePath(name);
  for (int n = 2; QFileInfo::exists(path); ++n) path = folder.filePath(numbered(name, n));

  std::string bytes = "\xEF\xBB\xBF" + merged_head(all_entries, columns);
  const std::string written_mark = ui_text::merged_written_mark().toStdString();
  for (const BatchFileEntry* entry : entries) {
    RowFiller filler(columns, drawing_number_of(*entry));
    for (const BomRow& row : entry->table.rows) {
      std::vector<std::string> fields = {written_mark};
      for (std::string& cell : filler.next(row)) fields.push_back(std::move(cell));
      bytes += csv_record(fields);
    }
  }
  write_file_whole(fs_path(path), bytes);
  return path;
}

QStringList planned_csv_names(std::span<const BatchFileEntry> all_entries,
                              const std::vector<int>& to_write, const QString& output_folder,
                              ExistingFiles existing) {
  const QDir folder(output_folder);
  QSet<QString> names_taken;  // in this export, compared as the file system of the user does
  const auto taken = [&](const QString& name) {
    // Case is folded, so A.dxf and a.dxf collide and give A_bom.csv and a_bom (2).csv. Files in
    // the folder count only when both are to be kept.
    return names_taken.contains(name.toCaseFolded()) ||
           (existing == ExistingFiles::KeepBoth && QFileInfo::exists(folder.filePath(name)));
  };
  QStringList names;
  for (const int index : to_write) {
    const QString name = individual_csv_name(all_entries[static_cast<std::size_t>(index)].filename);
    QString chosen = name;
    for (int n = 2; taken(chosen); ++n) chosen = numbered(name, n);
    // Records the name as chosen, so a third drawing of the same name finds (2) taken and gets
    // (3).
    names_taken.insert(chosen.toCaseFolded());
    names.append(chosen);
  }
  return names;
}

QStringList existing_csv_names(std::span<const BatchFileEntry> all_entries,
                               const std::vector<int>& to_write, const QString& output_folder) {
  const QDir folder(output_folder);
  QStringList existing;
  // Planned as for replacing; a plan that keeps both steers around existing files and would find
  // none.
  for (const QString& name :
       planned_csv_names(all_entries, to_write, output_folder, ExistingFiles::Replace))
    if (QFileInfo::exists(folder.filePath(name))) existing.append(name);
  return existing;
}

BatchExportReport export_batch(std::vector<BatchFileEntry>& all_entries,
                               const std::vector<int>& to_write, const QString& output_folder,
                               const std::vector<std::string>& columns, const QDateTime& when,
                               ExistingFiles existing, const ExportProgress& progress) {
  BatchExportReport report;
  report.to_write = static_cast<int>(to_write.size());
  const QDir folder(output_folder);
  const QStringList names = planned_csv_names(all_entries, to_write, output_folder, existing);
  for (int position = 0; position < static_cast<int>(to_write.size()); ++position) {
    BatchFileEntry& entry = all_entries[static_cast<std::size_t>(to_write[position])];
    // A Confirmed entry not reached keeps its status and is counted as skipped in the merged
    // account.
    if (progress && !progress(position, entry.filename)) {
      report.cancelled = true;
      break;
    }
    const QString& chosen = names[position];
    try {
      write_csv(entry.table.rows, fs_path(folder.filePath(chosen)), columns,
                drawing_number_of(entry));
    } catch (const std::system_error& failure) {
      entry.status = BatchFileStatus::Error;
      entry.error_message = ui_text::system_reason(failure.code());
      continue;
    }
    entry.status = BatchFileStatus::Exported;
    ++report.success;
    // A number in the name is reported whether it comes from a double in this export or from a
    // file kept in the folder.
    if (chosen != individual_csv_name(entry.filename))
      report.renamed.append(ui_text::batch_renamed_line(entry.filename, chosen));
  }

  std::vector<const BatchFileEntry*> exported;
  // Taken from all entries by status, not from to_write, so that the rows agree with the account,
  // which counts the same way.
  for (const BatchFileEntry& entry : all_entries)
    if (entry.status == BatchFileStatus::Exported) exported.push_back(&entry);
  if (exported.empty()) return report;
  try {
    report.merged_path = _write_merged_csv(exported, all_entries, output_folder, columns, when);
  } catch (const std::system_error& failure) {
    report.merged_error = ui_text::system_reason(failure.code());
  }
  return report;
}

}  // namespace ostrel
