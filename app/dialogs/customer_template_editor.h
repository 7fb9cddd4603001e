// The editor of one customer template: its name and the heading shown for
// each category. Order and visibility come from the column selector.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "engine/ordered_map.h"

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ostrel {

class CustomerTemplateEditor : public QDialog {
 public:
  // name: none for a new template, whose name the user types; an existing
  // template's name cannot be changed. Each category's entry starts with
  // its display name, or with the category itself where it has none. Shown
  // modal over parent without waiting; "キャンセル" and the close box close it.
  CustomerTemplateEditor(QWidget* parent, const std::optional<QString>& name,
                         const OrderedMap<std::string>& display_names);

  bool is_new() const { return is_new_; }
  // The name as typed, trimmed.
  QString name() const;
  // The trimmed headings in category order; empty ones are left out.
  OrderedMap<std::string> display_names() const;

  QLineEdit* name_entry;
  std::vector<QLineEdit*> category_entries;  // one per KEYWORD_CATEGORIES entry
  QScrollArea* category_list;
  QPushButton* btn_cancel;
  QPushButton* btn_save;

 protected:
  // The wheel scrolls the category list wherever the pointer is over it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* _build_category_rows(const OrderedMap<std::string>& display_names);
  // Sized to its content, 420 pixels wide at least and 550 high at most,
  // and centred on screen.
  void _fit();

  bool is_new_;
};

}  // namespace ostrel
