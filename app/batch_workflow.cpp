// The batch as a whole: its start from several files, the scan with its
// progress, the automatic mode and the export both modes end in.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "app/batch_export.h"
#include "app/batch_scan.h"
#include "app/dialogs/batch_process_dialog.h"
#include "app/main_window.h"
#include "app/panels/column_selector.h"
#include "app/prompts.h"
#include "app/settings_store.h"
#include "app/ui_text.h"

namespace ostrel {
namespace {

constexpr int PROGRESS_POLL_MS = 30;
constexpr int PROGRESS_DELAY_MS = 300;  // a shorter run shows no progress dialog

QString folder_of(const QString& path) { return QFileInfo(path).absolutePath(); }

// The callers hold the dialog in a unique_ptr although it has a parent: deleting it early takes it
// off the parent's list of children, so it is not deleted twice.
QProgressDialog* progress_dialog(QWidget* parent, int total) {
  auto* dialog = new QProgressDialog(parent);
  dialog->setWindowTitle(ui_text::batch_title());
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setCancelButtonText(ui_text::stop());
  dialog->setRange(0, total);
  dialog->setMinimumDuration(PROGRESS_DELAY_MS);
  // With these two left on, reaching the maximum would reset the dialog, which hides it and clears
  // wasCanceled; the callers remove it themselves.
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  return dialog;
}

}  // namespace

// _export_batch reads this clock once per run, so one export works with a single time.
void OstrelApp::set_clock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

void OstrelApp::_open_batch_dialog(const QStringList& file_list) {
  // front() needs a file, so an empty list gives an empty hint.
  const QString hint = file_list.isEmpty() ? QString() : folder_of(file_list.front());
  new BatchProcessDialog(
      this, file_list, hint,
      [this](BatchProcessDialog::Mode mode, const QStringList& files, const QString& folder_hint) {
        if (mode == BatchProcessDialog::Mode::Auto)
          _run_batch_auto(files, folder_hint);
        else
          _run_batch_confirm(files, folder_hint);
      });
}

// Holds up its caller but not the window: the workers read the files while a nested event loop
// runs here. A timer tick every 30 ms passes Stop on to the scan, updates the progress and leaves
// the loop once the scan reports finished. After a stop the result can be shorter than file_list,
// even empty.
std::vector<BatchFileEntry> OstrelApp::_scan_files(const QStringList& file_list) {
  BatchScan scan(file_list, _reading_options(), QThread::idealThreadCount());
  std::unique_ptr<QProgressDialog> progress(progress_dialog(this, scan.total()));
  QEventLoop waiting;
  QTimer poll;
  connect(&poll, &QTimer::timeout, &waiting, [&] {
    if (progress->wasCanceled()) scan.cancel();
    progress->setValue(scan.scanned());
    progress->setLabelText(
        ui_text::batch_scan_progress(scan.current_file(), scan.scanned() + 1, scan.total()));
    if (scan.finished()) waiting.quit();
  });
  poll.start(PROGRESS_POLL_MS);
  // A scan that ends between this test and exec is not missed: finished() stays true and the next
  // tick quits the loop.
  if (!scan.finished()) waiting.exec();
  // The tick uses the dialog, so the timer stops before the dialog is deleted.
  poll.stop();
  progress.reset();
  // A Stop that came while the last files were being read loses nothing: with 5 of 5 scanned the
  // list is complete and no message appears.
  const bool cancelled = scan.cancelled() && scan.scanned() < scan.total();
  std::vector<BatchFileEntry> entries = scan.take_entries();
  if (cancelled)
    prompts_.show_info(this, ui_text::batch_title(),
                       ui_text::batch_scan_cancelled(static_cast<int>(entries.size()),
                                                     static_cast<int>(file_list.size())));
  return entries;
}

// Repeats the folder dialog until a folder is settled or the user gives up, which returns nullopt.
// to_write holds indices into the entries of _batch, so the batch has to be stored there before
// the call.
std::optional<ExportTarget> OstrelApp::_choose_export_target(const QString& title,
                                                             const QString& start_folder,
                                                             const std::vector<int>& to_write) {
  for (QString folder = prompts_.choose_folder(this, title, start_folder); !folder.isEmpty();
       folder = prompts_.choose_folder(this, title, start_folder)) {
    if (const std::optional<std::error_code> failure = folder_write_failure(folder)) {
      if (!prompts_.ask_yes_no(this, ui_text::batch_folder_failed_title(),
                               ui_text::batch_folder_unwritable(QDir::toNativeSeparators(folder),
                                                                ui_text::system_reason(*failure))))
        return std::nullopt;
      // Goes on to the loop's step, which opens the folder dialog again at start_folder.
      continue;
    }
    const QStringList existing = existing_csv_names(_batch.entries(), to_write, folder);
    if (existing.isEmpty()) return ExportTarget{folder};
    switch (prompts_.ask_choice(this, ui_text::batch_existing_title(),
                                ui_text::batch_existing_files(existing),
                                ui_text::batch_existing_choices())) {
      case 0:
        return ExportTarget{folder, ExistingFiles::Replace};
      case 1:
        return ExportTarget{folder, ExistingFiles::KeepBoth};
      // The break leaves the switch, not the loop, so any other answer leads back to the folder
      // dialog.
      default:
        break;  // another folder
    }
  }
  return std::nullopt;
}

// Lets the dialog follow the export through a callback with a zero-based position: at position 2
// of 5 files the bar is set to 2 and the label counts file 3 of 5.
BatchExportReport OstrelApp::_export_batch(const std::vector<int>& to_write,
                                           const ExportTarget& target,
                                           const std::vector<std::string>& columns) {
  std::unique_ptr<QProgressDialog> progress(
      progress_dialog(this, static_cast<int>(to_write.size())));
  BatchExportReport report =
      export_batch(_batch.entries(), to_write, target.folder, columns, clock_(), target.existing,
                   [&](int position, const QString& file) {
                     progress->setValue(position);
                     progress->setLabelText(ui_text::batch_export_progress(
                         file, position + 1, static_cast<int>(to_write.size())));
                     // The export runs on the window's own thread, so events are handled here: the
                     // new label is painted, and a click on Stop is seen by the next line.
                     QApplication::processEvents();
                     return !progress->wasCanceled();
                   });
  progress.reset();
  return report;
}

// Joins two sources: the counts come from the entries as they stand now, the merged file, the
// renames and the stop from the report of one run. When nothing was exported it is called with an
// empty report and folder, and the merged name stays empty.
ui_text::BatchSummary OstrelApp::_batch_summary(const BatchExportReport& report,
                                                const QString& folder) const {
  const BatchAccount account = account_batch(_batch.entries());
  ui_text::BatchSummary summary;
  summary.total = account.total;
  summary.written = account.written;
  summary.skipped = account.skipped;
  summary.errors = account.errors;
  for (const BatchFileEntry* entry : account.not_written)
    summary.not_written.append(not_written_line(*entry));
  if (!report.merged_path.isEmpty()) summary.merged_name = QFileInfo(report.merged_path).fileName();
  summary.merged_error = report.merged_error;
  summary.renamed = report.renamed;
  summary.stopped = report.cancelled;
  summary.folder = QDir::toNativeSeparators(folder);
  return summary;
}

// An Error entry or a failed merged file makes it a warning; skipped files or a stopped export
// alone do not.
void OstrelApp::_show_batch_summary(const ui_text::BatchSummary& summary, const QString& text) {
  if (summary.errors > 0 || !summary.merged_error.isEmpty())
    prompts_.show_warning(this, ui_text::batch_result_title(), text);
  else
    prompts_.show_info(this, ui_text::batch_result_title(), text);
}

void OstrelApp::_run_batch_auto(const QStringList& file_list, const QString& output_dir_hint) {
  _guarded([this, &file_list, &output_dir_hint] {
    // keep() would replace the entries a confirming batch is working through, and the folder
    // fallback further down needs a first file.
    if (_batch.active() || file_list.isEmpty()) return;
    _set_status(ui_text::batch_scanning_auto());
    _batch.keep(_scan_files(file_list));
    std::vector<BatchFileEntry>& entries = _batch.entries();

    // Indices rather than copies, because the name check and the export look the entries up in
    // _batch. The test is the one on which BatchSession::ok asks for confirmation; here such an
    // entry is taken as it is.
    std::vector<int> writable;
    for (int i = 0; i < _batch.size(); ++i) {
      const BatchFileEntry& entry = entries[static_cast<std::size_t>(i)];
      if (entry.status == BatchFileStatus::Detected && entry.has_rows()) writable.push_back(i);
    }
    if (writable.empty()) {
      prompts_.show_info(this, ui_text::result_title(),
                         ui_text::batch_nothing_writable(_batch_summary({}, {})));
      _set_status(ui_text::idle_status());
      return;
    }
    const std::vector<std::string> columns = col_selector->get_selected_columns();
    if (columns.empty()) {
      prompts_.show_warning(this, ui_text::warning_title(), ui_text::no_column_selected());
      return;
    }
    const QString start =
        output_dir_hint.isEmpty() ? folder_of(file_list.front()) : output_dir_hint;
    const std::optional<ExportTarget> target =
        _choose_export_target(ui_text::batch_folder_title(), start, writable);
    if (!target) {
      _set_status(ui_text::idle_status());
      return;
    }
    // The export runs as an argument, so it is over before _batch_summary counts the entries.
    const ui_text::BatchSummary summary =
        _batch_summary(_export_batch(writable, *target, columns), target->folder);
    _show_batch_summary(summary, ui_text::batch_summary(summary));
    _set_status(ui_text::batch_done_status(summary.written));
  });
}

// Takes the same steps as the automatic mode after its scan, but writes what exportable() lists,
// the confirmed and corrected entries, and opens the folder dialog at the batch's own folder.
void OstrelApp::_batch_finish() {
  _guarded([this] {
    // The steps below still read the entries and the folder; BatchSession::end leaves both in
    // place.
    _end_batch_mode();
    const std::vector<int> exportable = _batch.exportable();
    if (exportable.empty()) {
      prompts_.show_info(this, ui_text::batch_result_title(),
                         ui_text::batch_confirm_nothing(_batch_summary({}, {})));
      _set_status(ui_text::idle_status());
      return;
    }
    const std::vector<std::string> columns = col_selector->get_selected_columns();
    if (columns.empty()) {
      prompts_.show_warning(this, ui_text::warning_title(), ui_text::no_column_selected());
      return;
    }
    const std::optional<ExportTarget> target =
        _choose_export_target(ui_text::batch_folder_title(static_cast<int>(exportable.size())),
                              _batch.folder(), exportable);
    if (!target) {
      _set_status(ui_text::idle_status());
      return;
    }
    const ui_text::BatchSummary summary =
        _batch_summary(_export_batch(exportable, *target, columns), target->folder);
    _show_batch_summary(summary, ui_text::batch_summary(summary));
    _set_status(ui_text::batch_done_status(summary.written));
  });
}

}  // namespace ostrel
