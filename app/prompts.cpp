/*
 * Answers the application's questions and messages with modal Qt dialogs. Each call builds its
 * dialog, blocks until the user has answered and reduces the outcome to a plain value, so no state
 * is kept between calls. Cancelled choosers give an empty result.
 */
#include "app/prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/dialogs/batch_confirm_dialog.h"

namespace ostrel {

void QtPrompts::show_error(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::critical(parent, title, text);
}

void QtPrompts::show_warning(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::warning(parent, title, text);
}

void QtPrompts::show_info(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, text);
}

bool QtPrompts::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
  // Whatever ends the box other than Yes counts as no.
  return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

int QtPrompts::ask_choice(QWidget* parent, const QString& title, const QString& text,
                          const QStringList& choices) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
  std::vector<QAbstractButton*> buttons;
  // The buttons are remembered in the order of choices, because the platform may arrange them
  // differently in the box; the index returned refers to this vector.
  for (const QString& choice : choices)
    buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
  // addButton with a text makes a QPushButton, so the cast back from the base class holds.
  if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
  box.exec();
  const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
  // A clicked button outside the vector, or none at all, gives -1.
  return chosen == buttons.end() ? -1 : static_cast<int>(chosen - buttons.begin());
}

QStringList QtPrompts::choose_open_files(QWidget* parent, const QString& title,
                                         const QStringList& filters, const QString& start_folder) {
  QFileDialog dialog(parent, title, start_folder);
  // Has to be set before exec, which makes a dialog without a modality of its own block the whole
  // application.
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString QtPrompts::choose_save_file(QWidget* parent, const QString& title,
                                    const QString& default_suffix, const QStringList& filters,
                                    const QString& proposed_path) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(default_suffix);
  dialog.setNameFilters(filters);
  // A path with a folder also moves the dialog into that folder, so the constructor gets no start
  // folder.
  dialog.selectFile(proposed_path);
  // The test for an empty list keeps front() below valid.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString QtPrompts::choose_folder(QWidget* parent, const QString& title,
                                 const QString& start_folder) {
  return QFileDialog::getExistingDirectory(parent, title, start_folder);
}

bool QtPrompts::confirm_batch_file(QWidget* main_window, const QString& text) {
  BatchConfirmDialog dialog(main_window, text);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace ostrel
