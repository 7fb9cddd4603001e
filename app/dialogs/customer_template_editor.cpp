/*
 * Lets the user type a template name and one heading per category, and offers the result through
 * name() and display_names(). The constructor builds the form, has _fit size it, then shows it.
 * category_entries ties the two halves together: _build_category_rows fills it in the order of
 * KEYWORD_CATEGORIES, and display_names reads it back by the same index. The dialog stores nothing
 * itself. Wheel events over the list go through eventFilter, which moves the scroll bar.
 */
#include "app/dialogs/customer_template_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/sized_button.h"
#include "app/ui_text.h"
#include "engine/header_keywords.h"

namespace ostrel {
namespace {

constexpr int MIN_WIDTH = 420;
constexpr int MAX_HEIGHT = 550;
constexpr int LIST_HEIGHT = 200;
constexpr int NAME_CHARS = 30;
constexpr int LABEL_CHARS = 10;
constexpr int ENTRY_CHARS = 25;
constexpr int WHEEL_NOTCH = 120;    // the delta of one notch of a standard wheel
constexpr int UNITS_PER_VIEW = 10;  // a scroll unit is a tenth of the list's height

QString from_utf8(std::string_view text) {
  // A string_view need not end in a zero byte, so its length is passed along.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int chars_wide(const QWidget* widget, int chars) {
  // An estimate from the widget's own font: 30 characters at an average of 7 pixels make 210.
  return chars * widget->fontMetrics().averageCharWidth();
}

QLabel* label_in_points(const QString& text, int point_size, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSize(point_size);
  label->setFont(font);
  return label;
}

}  // namespace

CustomerTemplateEditor::CustomerTemplateEditor(QWidget* parent, const std::optional<QString>& name,
                                               const OrderedMap<std::string>& display_names)
    : QDialog(parent), is_new_(!name) {
  setObjectName(QStringLiteral("customer_template_editor"));
  setWindowTitle(name ? ui_text::edit_template_title(*name) : ui_text::new_template_title());
  setModal(true);

  auto* name_label = new QLabel(ui_text::customer_name_label(), this);
  name_entry = new QLineEdit(name.value_or(QString()), this);
  name_entry->setObjectName(QStringLiteral("customer_name"));
  name_entry->setFixedWidth(chars_wide(name_entry, NAME_CHARS));
  name_entry->setEnabled(is_new_);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(name_label);
  name_row->addWidget(name_entry);
  name_row->addStretch(1);

  category_list = new QScrollArea(this);
  category_list->setFixedHeight(LIST_HEIGHT);
  category_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  category_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows widget is created without a parent; the scroll area takes ownership of it here.
  category_list->setWidget(_build_category_rows(display_names));
  category_list->setWidgetResizable(true);
  // Catches the wheel where the viewport is not covered by the rows; the rows, labels and entries
  // get the same filter in _build_category_rows.
  category_list->viewport()->installEventFilter(this);

  auto* note = label_in_points(ui_text::template_columns_note(), 8, this);
  note->setStyleSheet(QStringLiteral("color: grey;"));

  btn_cancel = make_button(this, ui_text::cancel());
  btn_save = make_button(this, ui_text::save());
  // QDialog lets Enter press an auto-default button, so without this Enter in a line edit could
  // cancel or save.
  for (QPushButton* button : {btn_cancel, btn_save}) button->setAutoDefault(false);
  connect(btn_cancel, &QPushButton::clicked, this, [this] { reject(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btn_cancel);
  buttons->addWidget(btn_save);

  auto* column = new QVBoxLayout(this);
  column->addLayout(name_row);
  column->addWidget(label_in_points(ui_text::display_names_label(), 9, this));
  column->addWidget(category_list);
  column->addWidget(note);
  column->addLayout(buttons);

  _fit();
  show();
  if (is_new_) name_entry->setFocus();
}

QWidget* CustomerTemplateEditor::_build_category_rows(
    const OrderedMap<std::string>& display_names) {
  auto* rows = new QWidget;
  rows->installEventFilter(this);
  auto* grid = new QGridLayout(rows);
  for (const std::string_view category : KEYWORD_CATEGORIES) {
    auto* label = new QLabel(ui_text::category_label(from_utf8(category)), rows);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(chars_wide(label, LABEL_CHARS));
    // No entry gives a null pointer, and the category itself is then used as the text.
    const std::string* shown = display_names.find(category);
    auto* entry = new QLineEdit(shown ? QString::fromStdString(*shown) : from_utf8(category), rows);
    entry->setFixedWidth(chars_wide(entry, ENTRY_CHARS));
    // Read once before adding, since adding the label makes the count grow and the entry would
    // land one row lower.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(entry, row, 1);
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(entry)}) {
      widget->installEventFilter(this);
    }
    // Must stay in step with KEYWORD_CATEGORIES, because display_names pairs the two by index.
    category_entries.push_back(entry);
  }
  // Column 2 holds nothing and takes the spare width, which keeps labels and entries together at
  // the left.
  grid->setColumnStretch(2, 1);
  return rows;
}

QString CustomerTemplateEditor::name() const { return name_entry->text().trimmed(); }

OrderedMap<std::string> CustomerTemplateEditor::display_names() const {
  OrderedMap<std::string> names;
  for (std::size_t i = 0; i < KEYWORD_CATEGORIES.size(); ++i) {
    const QString text = category_entries[i]->text().trimmed();
    // The key is the category, never the heading. A blanked entry is dropped, and an editor opened
    // on the resulting map shows the category itself there again.
    if (!text.isEmpty()) names.set(KEYWORD_CATEGORIES[i], text.toStdString());
  }
  return names;
}

bool CustomerTemplateEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QDialog::eventFilter(watched, event);
  // One unit per notch, away from the user scrolls up; a partial notch
  // (delta under 120) scrolls nothing.
  const int units = -(static_cast<const QWheelEvent*>(event)->angleDelta().y() / WHEEL_NOTCH);
  QScrollBar* bar = category_list->verticalScrollBar();
  // With a viewport 200 pixels high a unit is 20 pixels: a delta of 120 gives -1 unit and moves up
  // 20, a delta of -240 moves down 40. setValue keeps the result within the bar's range.
  bar->setValue(bar->value() + units * (category_list->viewport()->height() / UNITS_PER_VIEW));
  // Also true when nothing moved; passing the event on would let the scroll area scroll by its own
  // step as well.
  return true;
}

void CustomerTemplateEditor::_fit() {
  // Brings the layout up to date before the dialog is shown, so sizeHint counts the finished form.
  // A wanted size of 380 by 600 becomes a request for 420 by 550.
  layout()->activate();
  const QSize wanted = sizeHint();
  resize(std::max(MIN_WIDTH, wanted.width()), std::min(MAX_HEIGHT, wanted.height()));
  move(screen()->availableGeometry().center() - rect().center());
}

}  // namespace ostrel
