/*
 * Edits a working copy of the keyword map and hands it over when the user presses OK. _keywords
 * holds the truth and the two trees are views of it: adding, deleting and resetting change the map
 * first and then call _refresh_trees, which rebuilds both pages. Sorting rearranges rows and
 * leaves the map alone. _on_save_close passes the map to commit_, while reject compares it with
 * _opened_with and asks before changes are lost.
 */
#include "app/dialogs/keyword_editor_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/panels/column_fit.h"
#include "app/prompts.h"
#include "app/sized_button.h"
#include "app/ui_text.h"
#include "engine/header_keywords.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

// PAD is an empty third column that takes the spare width, so the two real columns keep the widths
// set for them.
enum Column { KEYWORD, CATEGORY, PAD };
// These are the tab positions in the notebook and also the first index into _sort_state, so the
// tabs must be added in this order.
enum Page { JAPANESE, ENGLISH };

constexpr int WIDTH = 320;
constexpr int HEIGHT = 520;
constexpr int COLUMN_WIDTH = 120;
constexpr int ADD_WIDTH = 400;
constexpr int ADD_HEIGHT = 170;

// A box of the dialog's column with its own margins around what it holds.
QBoxLayout* padded(QBoxLayout* inner, int left, int top, int right, int bottom) {
  inner->setContentsMargins(left, top, right, bottom);
  return inner;
}

QBoxLayout* padded(QWidget* widget, int left, int top, int right, int bottom) {
  // Margins belong to a layout, so a widget gets a box of its own to carry them.
  auto* box = padded(new QVBoxLayout, left, top, right, bottom);
  box->addWidget(widget);
  return box;
}

// A row of buttons from the left, 2 pixels clear on either side of each.
QBoxLayout* button_row(std::initializer_list<QPushButton*> buttons, int top, int bottom) {
  // The first button starts at 10, which is 8 of margin and 2 of its own; neighbours stand 4
  // apart, 2 from each.
  auto* row = padded(new QHBoxLayout, 8 + 2, top, 8, bottom);
  row->setSpacing(2 + 2);
  for (QPushButton* button : buttons) row->addWidget(button);
  row->addStretch(1);
  return row;
}

QString heading(int column) {
  return column == KEYWORD ? ui_text::keyword_heading() : ui_text::category_heading();
}

}  // namespace

// Decides which page a keyword belongs on. One character is enough, from kana and the common
// kanji, the compatibility kanji, or the full-width and half-width forms: "M6ネジ" is Japanese
// through its third character, "Part No" is not, and an empty keyword is not either.
bool _is_japanese_keyword(std::string_view keyword) {
  for (std::size_t pos = 0; pos < keyword.size();) {
    // Reads a whole code point and moves pos past it; the loop has no other step.
    const char32_t c = next_code_point(keyword, pos);
    if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF00 && c <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

KeywordEditorDialog::KeywordEditorDialog(QWidget* parent, Prompts& prompts,
                                         OrderedMap<std::string> keywords, Commit commit)
    : QDialog(parent),
      prompts_(prompts),
      commit_(std::move(commit)),
      _keywords(std::move(keywords)),
      _opened_with(_keywords) {
  setObjectName(QStringLiteral("keyword_editor"));
  setWindowTitle(ui_text::keyword_editor_title());
  setModal(true);
  _build_ui();
  resize(WIDTH, HEIGHT);
  // Needs the trees that _build_ui creates.
  _refresh_trees();
  show();
}

void KeywordEditorDialog::_build_ui() {
  auto* lead = new QLabel(ui_text::keyword_editor_lead(), this);
  notebook = new QTabWidget(this);
  auto* japanese = new QWidget;
  auto* english = new QWidget;
  tree_ja = _create_tree(japanese, JAPANESE);
  tree_en = _create_tree(english, ENGLISH);
  notebook->addTab(japanese, ui_text::japanese_page());
  notebook->addTab(english, ui_text::english_page());

  btn_add = make_button(this, ui_text::add(), 8);
  btn_delete = make_button(this, ui_text::delete_(), 8);
  btn_reset = make_button(this, ui_text::reset_keywords(), 8);
  btn_help = make_button(this, ui_text::help(), 8);
  btn_ok = make_button(this, ui_text::ok(), 8);
  connect(btn_add, &QPushButton::clicked, this, [this] { _on_add(); });
  connect(btn_delete, &QPushButton::clicked, this, [this] { _on_delete(); });
  connect(btn_reset, &QPushButton::clicked, this, [this] { _on_reset(); });
  connect(btn_help, &QPushButton::clicked, this, [this] { _on_help(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { _on_save_close(); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(padded(lead, 8, 8, 8, 4));
  // The stretch of 1 gives the notebook the extra height when the dialog grows; the rows around it
  // keep theirs.
  column->addLayout(padded(notebook, 8, 4, 8, 4), 1);
  column->addLayout(button_row({btn_add, btn_delete, btn_reset}, 4, 2));
  column->addLayout(button_row({btn_help, btn_ok}, 2, 8));
}

QTreeWidget* KeywordEditorDialog::_create_tree(QWidget* parent, int tab_index) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(tab_index == JAPANESE ? QStringLiteral("tree_ja")
                                            : QStringLiteral("tree_en"));
  tree->setColumnCount(3);
  tree->setHeaderLabels({heading(KEYWORD), heading(CATEGORY), {}});
  tree->setRootIsDecorated(false);
  tree->setItemsExpandable(false);
  // Several rows can be selected at once, and _on_delete removes them together.
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QHeaderView* header = tree->header();
  header->setSectionsMovable(false);
  header->setSectionsClickable(true);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(true);  // the pad
  header->resizeSection(KEYWORD, COLUMN_WIDTH);
  header->resizeSection(CATEGORY, COLUMN_WIDTH);
  connect(header, &QHeaderView::sectionClicked, this, [this, tree, tab_index](int column) {
    if (column != PAD) _on_sort(tree, tab_index, column);
  });
  // Mouse events on a header arrive at its viewport, so the filter for double clicks has to sit
  // there and not on the header.
  header->viewport()->installEventFilter(this);

  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree);
  return tree;
}

QTreeWidget* KeywordEditorDialog::_get_active_tree() const {
  return notebook->currentIndex() == JAPANESE ? tree_ja : tree_en;
}

// Rebuilds both pages from _keywords in keyword order. The old rows are deleted, so the selection
// and any sorting by the user are lost, and pointers to rows must not be kept across a call.
void KeywordEditorDialog::_refresh_trees() {
  tree_ja->clear();
  tree_en->clear();
  // Keys are unique, so the byte order of UTF-8 is the code-point order.
  std::vector<const OrderedMap<std::string>::value_type*> entries;
  entries.reserve(_keywords.size());
  // Pointers save copying the strings; they stay valid because the map is not changed in this
  // method.
  for (const auto& entry : _keywords) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  QList<QTreeWidgetItem*> japanese, english;
  for (const auto* entry : entries) {
    auto* row = new QTreeWidgetItem(
        {QString::fromStdString(entry->first), QString::fromStdString(entry->second), QString()});
    (_is_japanese_keyword(entry->first) ? japanese : english).append(row);
  }
  tree_ja->addTopLevelItems(japanese);
  tree_en->addTopLevelItems(english);

  // The rows are back in keyword order, so the remembered directions and the marks in the headings
  // are cleared along with them.
  _sort_state = {};
  for (QTreeWidget* tree : {tree_ja, tree_en}) {
    tree->headerItem()->setText(KEYWORD, heading(KEYWORD));
    tree->headerItem()->setText(CATEGORY, heading(CATEGORY));
    _auto_fit_tree_column(tree, KEYWORD);
    _auto_fit_tree_column(tree, CATEGORY);
  }
}

void KeywordEditorDialog::_on_sort(QTreeWidget* tree, int tab_index, int column) {
  std::optional<bool>& last = _sort_state[tab_index][column];
  // A column with no remembered direction counts as ascending, so the first click after a refresh
  // sorts it descending, the second ascending, and so on in turn.
  const bool ascending = !last.value_or(true);
  last = ascending;

  std::vector<std::pair<std::string, QTreeWidgetItem*>> rows;
  while (tree->topLevelItemCount() > 0) {
    // Taking a row out hands it to the caller. Until it is added again below, the vector holds the
    // sole pointer to it, so leaving early in between would lose rows.
    QTreeWidgetItem* row = tree->takeTopLevelItem(0);
    rows.emplace_back(row->text(column).toStdString(), row);
  }
  // The sort is stable and descending swaps the operands instead of reversing the result, so equal
  // rows keep their order either way. Sorting by keyword and then by category leaves the keywords
  // sorted within each category.
  std::stable_sort(rows.begin(), rows.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? a.first < b.first : b.first < a.first;
  });
  for (const auto& [text, row] : rows) tree->addTopLevelItem(row);

  // One heading at a time carries the mark, but the direction of the other column stays in
  // _sort_state and its next click turns that around.
  const int other = column == KEYWORD ? CATEGORY : KEYWORD;
  tree->headerItem()->setText(column, ui_text::sorted_heading(heading(column), ascending));
  tree->headerItem()->setText(other, heading(other));
}

void KeywordEditorDialog::_auto_fit_tree_column(QTreeWidget* tree, int column) {
  tree->header()->resizeSection(
      column, fitted_column_width(*tree->model(), column, QFontMetrics(tree->header()->font()),
                                  QFontMetrics(tree->font())));
}

// A double click on a heading or on the separator between two headings fits
// the column under the pointer; on the rows it does nothing.
bool KeywordEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick &&
      static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (QTreeWidget* tree : {tree_ja, tree_en}) {
      if (watched != tree->header()->viewport()) continue;
      const QPoint at = static_cast<const QMouseEvent*>(event)->position().toPoint();
      // Gives -1 where no section lies under the pointer; the double click is used up even then.
      const int column = tree->header()->logicalIndexAt(at);
      if (column >= 0) _auto_fit_tree_column(tree, column);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Opens the entry form and returns at once; the work happens later in do_add, when the button is
// pressed. The form is a child of this dialog and deletes itself on closing.
void KeywordEditorDialog::_on_add() {
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("add_keyword"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(ui_text::add_keyword_title());
  dialog->setModal(true);

  auto* keyword_label = new QLabel(ui_text::add_keyword_label(), dialog);
  auto* keyword_entry = new QLineEdit(dialog);
  keyword_entry->setObjectName(QStringLiteral("keyword_entry"));
  keyword_entry->setMinimumWidth(40 * keyword_entry->fontMetrics().averageCharWidth());
  auto* category_label = new QLabel(ui_text::add_category_label(), dialog);
  auto* category_combo = new QComboBox(dialog);
  category_combo->setObjectName(QStringLiteral("category_combo"));
  category_combo->setMinimumWidth(38 * category_combo->fontMetrics().averageCharWidth());
  for (const std::string_view category : KEYWORD_CATEGORIES) {
    category_combo->addItem(QString::fromUtf8(category.data(), std::ssize(category)));
  }
  // Starts with no category chosen. Its text is then empty, which do_add refuses, so the user has
  // to pick one and cannot add a word under the first by accident.
  category_combo->setCurrentIndex(-1);
  auto* add_button = new QPushButton(ui_text::add(), dialog);
  // Return anywhere in the dialog presses the default button.
  add_button->setDefault(true);

  const auto do_add = [this, dialog, keyword_entry, category_combo] {
    // The normalised text is what gets looked up, stored and shown, so it can differ from what was
    // typed. The empty check comes after this step and so covers input of spaces alone.
    const std::string keyword = normalize_text(keyword_entry->text().trimmed().toStdString());
    const QString category = category_combo->currentText();
    if (keyword.empty() || category.isEmpty()) {
      prompts_.show_warning(dialog, ui_text::input_error_title(),
                            ui_text::add_keyword_incomplete());
      // The form stays open with its input, so the user can complete it.
      return;
    }
    // Giving a known word another category changes every drawing that uses it.
    const std::string* known = _keywords.find(keyword);
    // A known word with the same category passes without a question. Answering no returns to the
    // open form. known points into the map, so it is used up before the set below.
    if (known && *known != category.toStdString() &&
        !prompts_.ask_yes_no(
            dialog, ui_text::confirm_title(),
            ui_text::replace_keyword_question(QString::fromStdString(keyword),
                                              QString::fromStdString(*known), category)))
      return;
    _keywords.set(keyword, category.toStdString());
    // The rows must be rebuilt first, because _show_keyword looks for the new word among them.
    _refresh_trees();
    _show_keyword(keyword);
    dialog->close();
  };
  // With the form as context object, the connection ends together with the widgets that do_add
  // uses.
  connect(add_button, &QPushButton::clicked, dialog, do_add);

  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(padded(keyword_label, 8, 8, 8, 2));
  column->addLayout(padded(keyword_entry, 8, 0, 8, 0));
  column->addLayout(padded(category_label, 8, 8, 8, 2));
  column->addLayout(padded(category_combo, 8, 0, 8, 0));
  auto* button_box = padded(new QHBoxLayout, 0, 8, 0, 8);
  button_box->addWidget(add_button, 0, Qt::AlignHCenter);
  column->addLayout(button_box);
  column->addStretch(1);

  dialog->resize(ADD_WIDTH, ADD_HEIGHT);
  dialog->show();
  keyword_entry->setFocus();
}

void KeywordEditorDialog::_show_keyword(const std::string& keyword) {
  // The same test that _refresh_trees uses to split the rows, so the search runs in the tree that
  // holds the word.
  const bool japanese = _is_japanese_keyword(keyword);
  QTreeWidget* tree = japanese ? tree_ja : tree_en;
  notebook->setCurrentIndex(japanese ? 0 : 1);
  const QList<QTreeWidgetItem*> found =
      tree->findItems(QString::fromStdString(keyword), Qt::MatchExactly, KEYWORD);
  // front() on an empty list is not allowed, so a word without a row ends here, with its page
  // already in front.
  if (found.isEmpty()) return;
  // Also selects the row, so pressing delete right after adding a word removes it again.
  tree->setCurrentItem(found.front());
  tree->scrollToItem(found.front());
}

// Works on the page in front; a selection on the other page is left out of the deletion.
void KeywordEditorDialog::_on_delete() {
  const QList<QTreeWidgetItem*> selected = _get_active_tree()->selectedItems();
  if (selected.isEmpty()) return;
  for (const QTreeWidgetItem* row : selected) _keywords.erase(row->text(KEYWORD).toStdString());
  // Comes after the loop because it deletes the rows that selected points to.
  _refresh_trees();
}

void KeywordEditorDialog::_on_reset() {
  if (!prompts_.ask_yes_no(this, ui_text::confirm_title(), ui_text::reset_keywords_question())) {
    return;
  }
  // Replaces the working copy, the user's own words included. Nothing is committed yet: closing
  // without OK still leaves the caller's map as it was.
  _keywords = get_default_header_keywords();
  _refresh_trees();
}

void KeywordEditorDialog::_on_save_close() {
  // Commits before closing. accept() does not pass through reject(), so the question about
  // discarding changes is not asked.
  commit_(_keywords);
  accept();
}

// Escape and the close box both end up here. Answering no returns without calling the base class,
// which keeps the dialog open with its edits; an unchanged map closes without a question.
void KeywordEditorDialog::reject() {
  if (_keywords != _opened_with &&
      !prompts_.ask_yes_no(this, ui_text::confirm_title(), ui_text::discard_keywords_question()))
    return;
  QDialog::reject();
}

void KeywordEditorDialog::_on_help() {
  prompts_.show_info(this, ui_text::help(), ui_text::keyword_help());
}

}  // namespace ostrel
