// The question after OK in a confirming batch: the file and its part count,
// placed left of the output preview so that the rows stay in sight.
#pragma once

#include <QDialog>

class QPushButton;

namespace ostrel {

class BatchConfirmDialog : public QDialog {
 public:
  BatchConfirmDialog(QWidget* main_window, const QString& text);

  QPushButton* btn_yes;
  QPushButton* btn_no;
};

}  // namespace ostrel
