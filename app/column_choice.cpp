/*
 * Keeps the columns as two parallel lists, names and on/off flags, where an index means the same
 * column in both. The constructor fills them through replace, which also adds the categories the
 * given order lacks, while toggle and the moves change single lines. toggle stores and announces
 * its change at once; after a replacement or a move the caller has to run _fire_change.
 */
#include "app/column_choice.h"

#include <unordered_set>
#include <utility>

#include "app/settings_store.h"
#include "engine/csv_output.h"
#include "engine/header_keywords.h"

namespace ostrel {

ColumnChoice::ColumnChoice(SettingsStore& settings, std::function<void()> on_change,
                           const std::optional<std::vector<std::string>>& initial_order,
                           const std::optional<OrderedMap<bool>>& initial_visible)
    : settings_(settings), on_change_(std::move(on_change)) {
  if (initial_order && !initial_order->empty()) {
    replace(*initial_order, initial_visible);
  } else {
    replace({DEFAULT_COLUMNS.begin(), DEFAULT_COLUMNS.end()}, initial_visible);
  }
}

void ColumnChoice::replace(const std::vector<std::string>& column_order,
                           const std::optional<OrderedMap<bool>>& column_visible) {
  // Each line stands for one column, so a name repeated in a hand-edited
  // settings file is listed once.
  std::vector<std::string> order;
  std::vector<bool> visible;
  std::unordered_set<std::string> seen;
  const auto add = [&](const std::string& name, bool on_without_flag) {
    // The first mention wins, so a category already in the order keeps its place and flag when the
    // second loop reaches it.
    if (!seen.insert(name).second) return;
    const bool* flag = column_visible ? column_visible->find(name) : nullptr;
    order.push_back(name);
    visible.push_back(flag ? *flag : on_without_flag);
  };
  for (const std::string& name : column_order) add(name, true);
  // Every category can be written as a column of its own, as the command
  // line's --columns does: those the order lacks follow it, off.
  for (const std::string_view category : KEYWORD_CATEGORIES) add(std::string(category), false);
  // Both lists are complete by now and moving them does not throw, so names and flags change
  // together.
  order_ = std::move(order);
  visible_ = std::move(visible);
}

std::vector<std::string> ColumnChoice::get_selected_columns() const {
  std::vector<std::string> selected;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (visible_[i]) selected.push_back(order_[i]);
  }
  return selected;
}

void ColumnChoice::toggle(std::size_t index) {
  visible_[index] = !visible_[index];
  _fire_change();
}

void ColumnChoice::swap_lines(std::size_t a, std::size_t b) {
  std::swap(order_[a], order_[b]);
  // vector<bool> packs its flags into bits and hands out proxies, so it brings its own swap.
  std::vector<bool>::swap(visible_[a], visible_[b]);
}

std::optional<std::size_t> ColumnChoice::move_up(std::size_t index) {
  if (index == 0 || index >= order_.size()) return std::nullopt;
  swap_lines(index, index - 1);
  return index - 1;
}

std::optional<std::size_t> ColumnChoice::move_down(std::size_t index) {
  // Written as index + 1 because size() - 1 would wrap round for an empty order.
  if (index + 1 >= order_.size()) return std::nullopt;
  swap_lines(index, index + 1);
  return index + 1;
}

void ColumnChoice::_fire_change() {
  settings_.set_column_order(order_);
  OrderedMap<bool> visible;
  for (std::size_t i = 0; i < order_.size(); ++i) visible.set(order_[i], visible_[i]);
  settings_.set_column_visible(std::move(visible));
  settings_.save_settings();
  if (on_change_) on_change_();
}

}  // namespace ostrel
