// One drawing of a batch: its state and everything its scan found, kept so
// that the confirming mode shows it and a template change redoes its
// detection without reading the file again.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/extraction.h"

namespace ostrel {

// The largest number of files one batch accepts.
inline constexpr int MAX_BATCH_FILES = 120;

enum class BatchFileStatus {
  Pending,    // created, not scanned yet
  Detected,   // header found, rows extracted (possibly none)
  NoHeader,   // the detection refused the drawing; error_message says why
  Error,      // unreadable, or its CSV could not be written
  Skipped,    // passed over in the confirming mode
  Confirmed,  // rows accepted in the confirming mode
  Modified,   // rows re-extracted from a corrected rectangle and accepted
  Exported,   // its own CSV has been written
};

// The text the merged file shows for a state.
QString status_text(BatchFileStatus status);

// Move-only: the table's frame points into texts (or into range_texts after a
// correction of the rectangle).
struct BatchFileEntry {
  QString filepath;
  QString filename;  // the last component of the path, extension included
  BatchFileStatus status = BatchFileStatus::Pending;
  QString error_message;
  TextList texts;
  SegmentList segments;  // empty when they could not be read
  QString layout;        // the other layout the texts and segments are on; empty: the drawing's own
  // Columns, header Y, header texts and rows of the last detection.
  TableExtraction table;
  TextList range_texts;  // the texts a corrected rectangle took
  std::optional<RectBounds> rect_bounds;
  bool read_failed = false;  // the last scan (or restart) ended in Error

  BatchFileEntry() = default;
  BatchFileEntry(BatchFileEntry&&) = default;
  BatchFileEntry& operator=(BatchFileEntry&&) = default;
  BatchFileEntry(const BatchFileEntry&) = delete;
  BatchFileEntry& operator=(const BatchFileEntry&) = delete;

  int part_count() const { return static_cast<int>(table.rows.size()); }
  bool has_columns() const { return table.frame && !table.frame->columns.empty(); }
  bool has_rows() const { return !table.rows.empty(); }
};

// "{file}: {state}", with " ({message})" when the entry has one: how the
// merged file and the summary list a drawing that was not written. A
// drawing read but not written says why: no rows, or simply not written
// (left unconfirmed, or the export was stopped).
QString not_written_line(const BatchFileEntry& entry);

// Reads one drawing and detects its table: Detected, NoHeader with the
// detection's message, or Error with the reading's.
BatchFileEntry scan_batch_file(const QString& filepath, const ExtractionOptions& options);

// Drops the entry's detection and runs it again on its stored texts and
// lines; an entry without texts becomes Error "テキストデータなし".
void redetect_batch_file(BatchFileEntry& entry, const ExtractionOptions& options);

// The state of the entry's last scan or restart: Detected when it has
// columns, else Error or NoHeader as that run ended.
BatchFileStatus scanned_status(const BatchFileEntry& entry);

}  // namespace ostrel
