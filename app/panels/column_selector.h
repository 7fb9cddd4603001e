// The output column selector: one line per output column with its on/off
// mark, in output order, and the buttons that move and switch them.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/column_choice.h"

class QPushButton;
class QTreeWidget;

namespace ostrel {

class SettingsStore;

class ColumnSelector : public QWidget {
 public:
  // on_change runs after every change of the ticks or the order, once the
  // settings hold and have saved them. Order and flags start as ColumnChoice
  // describes.
  ColumnSelector(QWidget* parent, SettingsStore& settings, std::function<void()> on_change,
                 const std::optional<std::vector<std::string>>& initial_order = std::nullopt,
                 const std::optional<OrderedMap<bool>>& initial_visible = std::nullopt);

  // The ticked output columns in the selector's order.
  std::vector<std::string> get_selected_columns() const { return choice_.get_selected_columns(); }
  // Replaces the order and the ticks with one change notice; the selection
  // is gone.
  void apply_template(const std::vector<std::string>& column_order,
                      const std::optional<OrderedMap<bool>>& column_visible);
  // The current order and ticks, as a template stores them.
  const ColumnChoice& choice() const { return choice_; }

  QTreeWidget* tree() const { return tree_; }
  QPushButton* btn_up;
  QPushButton* btn_down;
  QPushButton* btn_toggle;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _build_ui();
  void _refresh_tree();
  // The line under a released first button switches; elsewhere nothing.
  void _on_click(const QPoint& viewport_pos);
  void _on_toggle();
  void _move(std::optional<std::size_t> (ColumnChoice::*step)(std::size_t));
  std::optional<std::size_t> _selected_line() const;
  void _select_line(std::size_t index);
  // Fits the column to its heading and lines; the filler column keeps its
  // width.
  void _auto_fit_column(int column);

  ColumnChoice choice_;
  QTreeWidget* tree_ = nullptr;
};

}  // namespace ostrel
