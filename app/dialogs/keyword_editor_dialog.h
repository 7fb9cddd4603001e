// The keyword dictionary editor: the user's header keywords on a Japanese and
// an English page, to add, delete, sort and reset, confirmed with OK.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ordered_map.h"

class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace ostrel {

class Prompts;

// True when a character of the keyword is CJK punctuation, kana or an
// ideograph (U+3000..U+9FFF), a compatibility ideograph (U+F900..U+FAFF) or a
// half- or full-width form (U+FF00..U+FFEF): it belongs on the Japanese page.
bool _is_japanese_keyword(std::string_view keyword);

class KeywordEditorDialog : public QDialog {
 public:
  // Receives the edited dictionary when the user confirms with OK.
  using Commit = std::function<void(const OrderedMap<std::string>&)>;

  // Shows the dialog over parent, modal, without waiting. Every action
  // changes only the working copy of `keywords`; OK hands it to commit and
  // closes, the close box drops it.
  KeywordEditorDialog(QWidget* parent, Prompts& prompts, OrderedMap<std::string> keywords,
                      Commit commit);

  const OrderedMap<std::string>& keywords() const { return _keywords; }

  QTreeWidget* _get_active_tree() const;
  void _refresh_trees();
  void _on_sort(QTreeWidget* tree, int tab_index, int column);
  void _auto_fit_tree_column(QTreeWidget* tree, int column);
  void _on_add();
  void _on_delete();
  void _on_reset();
  void _on_save_close();
  void _on_help();

  QTabWidget* notebook;
  QTreeWidget* tree_ja;
  QTreeWidget* tree_en;
  QPushButton* btn_add;
  QPushButton* btn_delete;
  QPushButton* btn_reset;
  QPushButton* btn_help;
  QPushButton* btn_ok;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The close box and Escape: edits not confirmed with OK are dropped only
  // after asking.
  void reject() override;

 private:
  void _build_ui();
  QTreeWidget* _create_tree(QWidget* parent, int tab_index);
  // Shows the page of the keyword with its row selected and in view.
  void _show_keyword(const std::string& keyword);

  Prompts& prompts_;
  Commit commit_;
  OrderedMap<std::string> _keywords;
  const OrderedMap<std::string> _opened_with;  // closing without OK asks before dropping edits
  // Per page and sortable column, the direction of its last sort (true:
  // ascending); none until the column is sorted after the last refill.
  std::array<std::array<std::optional<bool>, 2>, 2> _sort_state;
};

}  // namespace ostrel
