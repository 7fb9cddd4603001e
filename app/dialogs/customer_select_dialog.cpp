/*
 * Shows a choice between names and no name as radio buttons and keeps the current one in
 * selection_. The radio buttons and choices_ run in parallel: button i stands for choices_[i]. A
 * user's click writes selection_ through the toggled handler, while set_names and select go the
 * other way and check the button that matches. set_names ends in _fit, because a new list changes
 * the size the dialog needs.
 */
#include "app/dialogs/customer_select_dialog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/sized_button.h"
#include "app/ui_text.h"

namespace ostrel {
namespace {

constexpr int MIN_WIDTH = 340;
constexpr int LEAD_POINT_SIZE = 11;

QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) {
    // Enter belongs to OK alone, whichever button has the focus.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  row->addStretch(1);
  return row;
}

}  // namespace

CustomerSelectDialog::CustomerSelectDialog(QWidget* parent, const QStringList& names,
                                           const std::optional<QString>& selected)
    : QDialog(parent), selection_(selected) {
  setObjectName(QStringLiteral("customer_select"));
  setWindowTitle(ui_text::customer_select_title());
  setModal(true);

  auto* lead = new QLabel(ui_text::customer_select_lead(), this);
  QFont lead_font = lead->font();
  lead_font.setPointSize(LEAD_POINT_SIZE);
  lead->setFont(lead_font);
  radios_ = new QButtonGroup(this);
  // Has no parent until the column takes it below; set_names fills it with the radio buttons.
  radio_list_ = new QVBoxLayout;
  auto* separator = new QFrame(this);
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);

  btn_add = make_button(this, ui_text::add(), 8);
  btn_edit = make_button(this, ui_text::edit(), 8);
  btn_delete = make_button(this, ui_text::delete_(), 8);
  btn_help = make_button(this, ui_text::help(), 8);
  btn_ok = make_button(this, ui_text::ok(), 8);
  connect(btn_ok, &QPushButton::clicked, this, [this] { accept(); });

  auto* column = new QVBoxLayout(this);
  column->addWidget(lead);
  column->addLayout(radio_list_);
  column->addWidget(separator);
  column->addLayout(button_row({btn_add, btn_edit, btn_delete}));
  column->addLayout(button_row({btn_help, btn_ok}));
  btn_ok->setDefault(true);
  // Comes last because it fills radio_list_ and then has _fit measure the finished layout.
  set_names(names);
}

void CustomerSelectDialog::set_names(const QStringList& names) {
  // buttons() returns a list of its own, so deleting while looping over it is fine. A deleted
  // radio button leaves its group and its layout by itself.
  for (QAbstractButton* radio : radios_->buttons()) delete radio;
  choices_.clear();
  const auto add_radio = [this](const QString& text, const std::optional<QString>& choice) {
    auto* radio = new QRadioButton(text, this);
    // Checked before the handler is connected, so building the list does not write selection_.
    // With no selection both sides are empty and the last button, the one for no template, is
    // checked.
    radio->setChecked(choice == selection_);
    connect(radio, &QRadioButton::toggled, this, [this, choice](bool checked) {
      // The button that loses the check also fires, with false; ignoring it keeps it from
      // overwriting the new choice.
      if (checked) selection_ = choice;
    });
    radios_->addButton(radio);
    choices_.push_back(choice);
    radio_list_->addWidget(radio);
    // A button added to the dialog on screen would show only after the
    // sizing below, which would then leave it no room.
    radio->show();
  };
  for (const QString& name : names) add_radio(name, name);
  add_radio(ui_text::no_customer(), std::nullopt);
  _fit();
}

void CustomerSelectDialog::select(const std::optional<QString>& name) {
  selection_ = name;
  const QList<QAbstractButton*> buttons = radios_->buttons();
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    // The group returns its buttons in the order they were added, which is the order of choices_,
    // so one index serves both.
    if (choices_[i] == name) buttons[static_cast<qsizetype>(i)]->setChecked(true);
  }
}

void CustomerSelectDialog::_fit() {
  // Makes the layout take in the radio buttons just added or removed, so that sizeHint is up to
  // date. A wanted size of 300 by 260 then becomes 340 by 260.
  layout()->activate();
  const QSize wanted = sizeHint();
  setFixedSize(std::max(MIN_WIDTH, wanted.width()), wanted.height());
  move(screen()->availableGeometry().center() - rect().center());
}

}  // namespace ostrel
