// Which output columns go into the files and the preview, and in which order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ordered_map.h"

namespace ostrel {

class SettingsStore;

// The column order with one on/off flag per column. Every write of a flag,
// whatever its value, sends the change notice: the order and the flags are
// stored as the settings' default column order and visibility, the settings
// are saved, and then the callback runs. Moves send no notice of their own;
// the caller sends it once the view shows the move.
class ColumnChoice {
 public:
  // The order is initial_order when given and non-empty, else
  // DEFAULT_COLUMNS, followed by every category it lacks (KEYWORD_CATEGORIES);
  // a name repeated in it is listed once. A column of the order missing from
  // initial_visible (or all of them, without a map) is on, a category added
  // after it off.
  ColumnChoice(SettingsStore& settings, std::function<void()> on_change,
               const std::optional<std::vector<std::string>>& initial_order = std::nullopt,
               const std::optional<OrderedMap<bool>>& initial_visible = std::nullopt);

  const std::vector<std::string>& column_order() const { return order_; }
  bool is_visible(std::size_t index) const { return visible_[index]; }
  // The names whose flag is on, in column order.
  std::vector<std::string> get_selected_columns() const;

  // Switches the flag of the column at index, then sends the notice.
  void toggle(std::size_t index);

  // Swaps the column at index with its neighbour above (below) and returns
  // its new index; nothing on the first (last) line.
  std::optional<std::size_t> move_up(std::size_t index);
  std::optional<std::size_t> move_down(std::size_t index);

  // Replaces the order (as given, even empty, then the categories it lacks)
  // and the flags at once, as a template does. Like a move it sends no notice of its own; the flags
  // are not written one by one, so nothing goes out midway, and a replacement that fails leaves
  // everything as it was.
  void replace(const std::vector<std::string>& column_order,
               const std::optional<OrderedMap<bool>>& column_visible);

  // Stores order and flags in the settings, saves them and runs the callback.
  void _fire_change();

 private:
  void swap_lines(std::size_t a, std::size_t b);

  SettingsStore& settings_;
  std::function<void()> on_change_;
  std::vector<std::string> order_;
  std::vector<bool> visible_;  // one per entry of order_
};

}  // namespace ostrel
