/*
 * Turns a drawing file into a batch entry and keeps the entry's status in step with its detection.
 * A scan reads the file and moves its texts and lines into the entry; a redetection starts from
 * those stored texts and leaves the file alone. Both finish in the same step, which stores the
 * table and sets Detected or NoHeader, while an entry with nothing to detect becomes an Error
 * before that. The remaining functions read an entry back: its state in words, or the status its
 * last run gave it.
 */
#include "app/batch_entry.h"

#include <QFileInfo>

#include "app/shown_drawing.h"
#include "app/ui_text.h"

namespace ostrel {
namespace {

// Stores a detection over the entry's own texts.
void take_table(BatchFileEntry& entry, TableExtraction table) {
  entry.table = std::move(table);
  if (entry.table.frame) {
    entry.status = BatchFileStatus::Detected;
  } else {
    entry.status = BatchFileStatus::NoHeader;
    entry.error_message = QString::fromStdString(entry.table.no_header);
  }
}

}  // namespace

QString status_text(BatchFileStatus status) {
  switch (status) {
    case BatchFileStatus::Pending:
      return QStringLiteral("待機中");
    case BatchFileStatus::Detected:
      return QStringLiteral("検出OK");
    case BatchFileStatus::NoHeader:
      return QStringLiteral("ヘッダー未検出");
    case BatchFileStatus::Error:
      return QStringLiteral("エラー");
    case BatchFileStatus::Skipped:
      return QStringLiteral("スキップ");
    case BatchFileStatus::Confirmed:
      return QStringLiteral("確認OK");
    case BatchFileStatus::Modified:
      return QStringLiteral("範囲修正済");
    case BatchFileStatus::Exported:
      return QStringLiteral("済");
  }
  return {};
}

QString not_written_line(const BatchFileEntry& entry) {
  QString state = status_text(entry.status);
  // A Detected entry with 0 rows is told apart from one with 12 that was left unwritten. Pending,
  // NoHeader, Error and Skipped keep the plain status text.
  if (entry.status == BatchFileStatus::Detected && !entry.has_rows())
    state = ui_text::batch_no_rows_state();
  else if (entry.status == BatchFileStatus::Detected ||
           entry.status == BatchFileStatus::Confirmed || entry.status == BatchFileStatus::Modified)
    state = ui_text::batch_not_written_state();
  return ui_text::batch_not_written_line(entry.filename, state, entry.error_message);
}

BatchFileEntry scan_batch_file(const QString& filepath, const ExtractionOptions& options) {
  BatchFileEntry entry;
  entry.filepath = filepath;
  entry.filename = QFileInfo(filepath).fileName();
  DrawingExtraction drawing = extract_drawing(filepath.toStdString(), options);
  // Checked before the drawing is moved from below.
  if (drawing.read_failure) {
    entry.status = BatchFileStatus::Error;
    entry.error_message = QString::fromStdString(*drawing.read_failure);
    entry.read_failed = true;
    return entry;
  }
  ShownDrawing shown = take_shown_drawing(std::move(drawing));
  if (shown.texts.empty() && shown.segments.empty()) {
    // As opening it alone says: an empty file, or one that is not DXF.
    entry.status = BatchFileStatus::Error;
    entry.error_message = ui_text::no_drawing_data();
    entry.read_failed = true;
    return entry;
  }
  entry.texts = std::move(shown.texts);
  entry.segments = std::move(shown.segments);
  entry.layout = QString::fromStdString(shown.layout);
  // The frame still points into the texts: their buffer moved with them.
  take_table(entry, std::move(shown.table));
  return entry;
}

void redetect_batch_file(BatchFileEntry& entry, const ExtractionOptions& options) {
  entry.error_message.clear();
  // The frame may point into range_texts, so the table goes before they are cleared.
  entry.table = {};
  entry.range_texts.clear();
  entry.rect_bounds.reset();
  // Lines alone are not enough here, unlike in a scan, which lets them through to the detection.
  entry.read_failed = entry.texts.empty();
  if (entry.read_failed) {
    entry.status = BatchFileStatus::Error;
    entry.error_message = ui_text::batch_no_text_data();
    return;
  }
  take_table(entry, extract_table(entry.texts, SegmentView(entry.segments), options));
}

// Goes by the table and read_failed, not by the status, which a later decision may have replaced:
// a Skipped entry with columns gives Detected.
BatchFileStatus scanned_status(const BatchFileEntry& entry) {
  if (entry.has_columns()) return BatchFileStatus::Detected;
  return entry.read_failed ? BatchFileStatus::Error : BatchFileStatus::NoHeader;
}

}  // namespace ostrel
