/*
 * Asks which mode a batch should run in and passes the answer to a callback. The constructor
 * builds the dialog and shows it without waiting. A click on the run button, or Enter by way of
 * keyPressEvent, leads to _on_run, which closes the dialog and then calls the callback. Closing
 * also deletes the dialog, so a pointer to it must not be used afterwards.
 */
#include "app/dialogs/batch_process_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/batch_entry.h"
#include "app/ui_text.h"

namespace ostrel {
namespace {

constexpr int MIN_WIDTH = 440;
constexpr int FOLDER_WRAP_WIDTH = 380;

}  // namespace

BatchProcessDialog::BatchProcessDialog(QWidget* parent, QStringList file_list,
                                       QString output_dir_hint, Run run)
    : QDialog(parent),
      file_list_(std::move(file_list)),
      output_dir_hint_(std::move(output_dir_hint)),
      run_(std::move(run)) {
  setObjectName(QStringLiteral("batch_process_dialog"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ui_text::batch_title());
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  // A list of exactly MAX_BATCH_FILES still runs; one file more changes the count text and
  // disables the run button.
  const bool over_limit = file_list_.size() > MAX_BATCH_FILES;
  auto* count =
      new QLabel(over_limit ? ui_text::batch_file_count_over(file_list_.size(), MAX_BATCH_FILES)
                            : ui_text::batch_file_count(file_list_.size()));
  count->setObjectName(QStringLiteral("count_label"));
  QFont font = count->font();
  font.setPointSize(10);
  count->setFont(font);
  layout->addWidget(count);
  if (!output_dir_hint_.isEmpty()) {
    auto* folder = new QLabel(ui_text::batch_location(output_dir_hint_));
    folder->setObjectName(QStringLiteral("folder_label"));
    folder->setStyleSheet(QStringLiteral("color: grey"));
    folder->setWordWrap(true);
    folder->setMaximumWidth(FOLDER_WRAP_WIDTH);
    layout->addWidget(folder);
  }

  auto* modes = new QGroupBox(ui_text::batch_mode_group());
  auto* mode_rows = new QVBoxLayout(modes);
  radio_confirm = new QRadioButton(ui_text::batch_mode_confirm());
  radio_auto = new QRadioButton(ui_text::batch_mode_auto());
  radio_confirm->setChecked(true);
  mode_rows->addWidget(radio_confirm);
  mode_rows->addWidget(radio_auto);
  layout->addWidget(modes);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btn_cancel = new QPushButton(ui_text::cancel());
  btn_run = new QPushButton(ui_text::run());
  btn_run->setEnabled(!over_limit);
  for (QPushButton* button : {btn_cancel, btn_run}) {
    // An auto-default button presses itself on Enter when it has the focus. With that off, Enter
    // reaches keyPressEvent and means run, even with the focus on cancel.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(btn_cancel, &QPushButton::clicked, this, &QDialog::close);
  connect(btn_run, &QPushButton::clicked, this, [this] { _on_run(); });

  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(std::max(MIN_WIDTH, sizeHint().width()));
  adjustSize();
  if (parent) move(parent->geometry().center() - rect().center());
  show();
  activateWindow();
  // The dialog itself takes the focus, so Up and Down arrive in keyPressEvent and not first at a
  // radio button.
  setFocus();
}

BatchProcessDialog::Mode BatchProcessDialog::mode() const {
  return radio_auto->isChecked() ? Mode::Auto : Mode::Confirm;
}

void BatchProcessDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      radio_confirm->setChecked(true);
      return;
    case Qt::Key_Down:
      radio_auto->setChecked(true);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is used up here even while the button is disabled, so it never falls through to
      // QDialog.
      if (btn_run->isEnabled()) btn_run->click();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// Everything the callback needs is copied to locals before close(), because the members go away
// with the dialog. An empty list does nothing and leaves the dialog open.
void BatchProcessDialog::_on_run() {
  if (file_list_.isEmpty()) return;
  const Mode chosen = mode();
  const QStringList files = file_list_;
  const QString hint = output_dir_hint_;
  Run run = run_;
  close();  // deletes the dialog
  run(chosen, files, hint);
}

}  // namespace ostrel
