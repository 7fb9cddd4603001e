#include "app/prompts.h"

#include <QFileDialog>
#include <QMessageBox>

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

QStringList QtPrompts::choose_open_files(QWidget* parent, const QString& title,
                                         const QStringList& filters) {
  return QFileDialog::getOpenFileNames(parent, title, QString(),
                                       filters.join(QStringLiteral(";;")));
}

}  // namespace ostrel
