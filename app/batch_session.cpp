/*
 * Walks the user through the scanned files one at a time, with an index into the entries as the
 * cursor. accept stores a decision as the entry's status and moves on, while correct stores a new
 * table and stays at the entry; an index equal to the entry count means the walk is over. The
 * export list is derived from the statuses, so no separate record of decisions has to be kept in
 * step.
 */
#include "app/batch_session.h"

namespace ostrel {

void BatchSession::start(std::vector<BatchFileEntry> entries, QString folder) {
  entries_ = std::move(entries);
  folder_ = std::move(folder);
  index_ = 0;
  active_ = true;
}

BatchSession::OkStep BatchSession::ok() {
  if (!active_ || past_end()) return OkStep::Nothing;
  const BatchFileEntry& entry = current();
  if (entry.status == BatchFileStatus::Detected && entry.has_rows()) return OkStep::AskConfirmation;
  // Nothing to confirm: a header without rows goes as no header does.
  if (entry.status != BatchFileStatus::Detected && entry.status != BatchFileStatus::NoHeader &&
      entry.status != BatchFileStatus::Error)
    return OkStep::Nothing;
  skip();
  return OkStep::MovedOn;
}

void BatchSession::accept(BatchFileStatus status) {
  if (!active_ || past_end()) return;
  current().status = status;
  ++index_;
}

void BatchSession::undo(BatchFileEntry& entry) {
  if (entry.status == BatchFileStatus::Confirmed || entry.status == BatchFileStatus::Modified ||
      entry.status == BatchFileStatus::Skipped)
    entry.status = scanned_status(entry);
}

bool BatchSession::back() {
  if (!active_ || index_ <= 0) return false;
  // Past the end no entry is shown, so just the last one is undone: with 3 entries and the index
  // at 3, entry 2 is reopened.
  if (!past_end()) undo(current());
  --index_;
  undo(current());
  return true;
}

std::optional<QString> BatchSession::correct(const std::optional<RectBounds>& bounds,
                                             const ExtractionOptions& options) {
  // The caller must have an entry shown; current() does not check the index.
  BatchFileEntry& entry = current();
  // Filled from all texts of the entry, not from range_texts, so a second correction can reach
  // outside the first rectangle.
  TextList inside = entry.texts.sharing_bytes();
  for (const DxfText& text : entry.texts) {
    const double x = text.effective_x();
    const double y = text.effective_y();
    if (!bounds ||
        (x >= bounds->x_min && x <= bounds->x_max && y >= bounds->y_min && y <= bounds->y_max))
      inside.push_back(text);
  }
  TableExtraction table = extract_table(inside, SegmentView(entry.segments), options);
  if (!table.frame) return QString::fromStdString(table.no_header);
  // The frame points into `inside`, whose buffer the entry now keeps.
  entry.range_texts = std::move(inside);
  entry.table = std::move(table);
  entry.rect_bounds = bounds;
  entry.status = BatchFileStatus::Modified;
  return std::nullopt;
}

void BatchSession::restart(const ExtractionOptions& options) {
  for (BatchFileEntry& entry : entries_) redetect_batch_file(entry, options);
  index_ = 0;
}

std::vector<int> BatchSession::exportable() const {
  std::vector<int> indices;
  for (int i = 0; i < size(); ++i) {
    const BatchFileEntry& entry = entries_[static_cast<std::size_t>(i)];
    // Rows are tested here too, because accept sets a status whether or not the entry has any.
    if ((entry.status == BatchFileStatus::Confirmed || entry.status == BatchFileStatus::Modified) &&
        entry.has_rows())
      indices.push_back(i);
  }
  return indices;
}

}  // namespace ostrel
