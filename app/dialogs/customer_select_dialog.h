// The customer template choice: one radio button per template and one for
// no template, with the buttons that add, edit and delete templates.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>
#include <vector>

class QButtonGroup;
class QPushButton;
class QVBoxLayout;

namespace ostrel {

class CustomerSelectDialog : public QDialog {
 public:
  // Lists `names` in their order, then the choice of no template; the
  // selection starts at `selected` (none: no template).
  CustomerSelectDialog(QWidget* parent, const QStringList& names,
                       const std::optional<QString>& selected);

  // Rebuilds the radio list. The selection stays as it is, even when it no
  // longer names a template (then no radio button shows it).
  void set_names(const QStringList& names);
  const std::optional<QString>& selection() const { return selection_; }
  void select(const std::optional<QString>& name);

  // There is no cancel: the close box and Escape confirm the choice on
  // screen, as OK and Enter do.
  void reject() override { accept(); }

  QPushButton* btn_add;
  QPushButton* btn_edit;
  QPushButton* btn_delete;
  QPushButton* btn_help;
  QPushButton* btn_ok;

 private:
  // Sized to its content, at least 340 pixels wide, and centred on screen.
  void _fit();

  QVBoxLayout* radio_list_;
  QButtonGroup* radios_;
  std::vector<std::optional<QString>> choices_;  // one per radio button, in order
  std::optional<QString> selection_;
};

}  // namespace ostrel
