// The confirming batch without its widgets: the entries, the one shown, and
// the decisions OK, skip, back, correct and restart move them through.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "app/batch_entry.h"
#include "engine/extraction.h"

namespace ostrel {

class BatchSession {
 public:
  // What OK asks of the window.
  enum class OkStep { Nothing, MovedOn, AskConfirmation };

  // Keeps the entries, shows the first and turns the mode on.
  void start(std::vector<BatchFileEntry> entries, QString folder);
  // Keeps the entries of an automatic batch; the mode stays off.
  void keep(std::vector<BatchFileEntry> entries) {
    entries_ = std::move(entries);
    index_ = 0;
  }
  // Turns the mode off; the entries stay until the next batch.
  void end() { active_ = false; }

  bool active() const { return active_; }
  const QString& folder() const { return folder_; }
  std::vector<BatchFileEntry>& entries() { return entries_; }
  const std::vector<BatchFileEntry>& entries() const { return entries_; }
  int index() const { return index_; }
  int size() const { return static_cast<int>(entries_.size()); }
  bool past_end() const { return index_ >= size(); }
  BatchFileEntry& current() { return entries_[static_cast<std::size_t>(index_)]; }

  void show(int index) { index_ = index; }

  // A Detected entry with rows asks for confirmation; one without rows, a
  // NoHeader and an Error entry are skipped; anything else stays.
  OkStep ok();
  // The shown entry takes the state and the next one is shown.
  void accept(BatchFileStatus status);
  void skip() { accept(BatchFileStatus::Skipped); }
  // Undoes the decisions on the shown entry and the one before, and shows
  // that one. False at the first entry.
  bool back();

  // Re-extracts the shown entry from the texts inside the bounds (all of its
  // texts without bounds) and stores the result as Modified. The detection's
  // message when it finds no header; then the entry is unchanged.
  std::optional<QString> correct(const std::optional<RectBounds>& bounds,
                                 const ExtractionOptions& options);

  // Drops every decision and detection and detects again from the stored
  // texts; the first entry is shown next.
  void restart(const ExtractionOptions& options);

  // The entries the export writes: Confirmed or Modified with rows.
  std::vector<int> exportable() const;

 private:
  void undo(BatchFileEntry& entry);

  std::vector<BatchFileEntry> entries_;
  int index_ = 0;
  bool active_ = false;
  QString folder_;
};

}  // namespace ostrel
