// The start of a batch: how many files, where they are, and which mode.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QPushButton;
class QRadioButton;

namespace ostrel {

class BatchProcessDialog : public QDialog {
 public:
  enum class Mode { Confirm, Auto };
  using Run = std::function<void(Mode, const QStringList& files, const QString& folder_hint)>;

  // Shows itself over the parent and returns at once; "実行" closes it and
  // then runs the batch with a copy of the list.
  BatchProcessDialog(QWidget* parent, QStringList file_list, QString output_dir_hint, Run run);

  Mode mode() const;
  const QStringList& file_list() const { return file_list_; }

  QRadioButton* radio_confirm;
  QRadioButton* radio_auto;
  QPushButton* btn_cancel;
  QPushButton* btn_run;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void _on_run();

  QStringList file_list_;
  QString output_dir_hint_;
  Run run_;
};

}  // namespace ostrel
