/*
 * Puts a yes/no question to the user and ends through accept or reject, so the answer is the
 * dialog's result. The constructor does all the work: it stacks the text, the question and the
 * buttons, wires both buttons, then places the dialog over the main window.
 */
#include "app/dialogs/batch_confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/sized_button.h"
#include "app/ui_text.h"

namespace ostrel {
namespace {

constexpr int TOP_OFFSET = 120;
constexpr int BUTTON_CHARS = 10;

QLabel* label(const QString& text, int point_size, bool bold) {
  auto* shown = new QLabel(text);
  QFont font = shown->font();
  font.setPointSize(point_size);
  font.setBold(bold);
  shown->setFont(font);
  return shown;
}

}  // namespace

BatchConfirmDialog::BatchConfirmDialog(QWidget* main_window, const QString& text)
    : QDialog(main_window) {
  setObjectName(QStringLiteral("batch_confirm_dialog"));
  setWindowTitle(ui_text::confirm_title());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label(text, 10, false));
  layout->addWidget(label(ui_text::batch_confirm_question(), 11, true));
  auto* buttons = new QHBoxLayout;
  btn_yes = make_button(this, ui_text::yes(), BUTTON_CHARS);
  btn_no = make_button(this, ui_text::no(), BUTTON_CHARS);
  btn_yes->setDefault(true);
  buttons->addWidget(btn_yes);
  buttons->addWidget(btn_no);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btn_yes, &QPushButton::clicked, this, &QDialog::accept);
  connect(btn_no, &QPushButton::clicked, this, &QDialog::reject);
  const QRect frame = main_window->frameGeometry();
  // A quarter across the main window: a frame at (100, 50) and 1200 wide gives (400, 170).
  // main_window must not be null, since its frame is read here.
  move(frame.left() + frame.width() / 4, frame.top() + TOP_OFFSET);
}

}  // namespace ostrel
