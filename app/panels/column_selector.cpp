/*
 * Shows the output columns as lines of a tree and turns clicks and button presses into changes of
 * choice_. The order and the ticks live in choice_; the tree is a picture of them that
 * _refresh_tree rebuilds after a change. Line i of the tree is therefore entry i of the column
 * order, and the handlers pass that index between the two. A handler takes the index first,
 * changes choice_, rebuilds the tree and then selects the line again, because the rebuild drops
 * the selection.
 */
#include "app/panels/column_selector.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/panels/column_fit.h"
#include "app/sized_button.h"
#include "app/ui_text.h"

namespace ostrel {
namespace {

// Section numbers of the tree. They also serve as positions on screen, since the sections cannot
// be moved.
enum Column { MARK, NAME, FILLER };

constexpr int MARK_WIDTH = 40;
constexpr int NAME_WIDTH = 100;
constexpr int SHOWN_LINES = 8;

}  // namespace

ColumnSelector::ColumnSelector(QWidget* parent, SettingsStore& settings,
                               std::function<void()> on_change,
                               const std::optional<std::vector<std::string>>& initial_order,
                               const std::optional<OrderedMap<bool>>& initial_visible)
    : QWidget(parent), choice_(settings, std::move(on_change), initial_order, initial_visible) {
  // Runs after choice_ is constructed, because the first fill of the tree reads the order and the
  // ticks from it.
  _build_ui();
}

void ColumnSelector::_build_ui() {
  auto* frame = new QGroupBox(ui_text::column_selector_title(), this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);

  tree_ = new QTreeWidget(frame);
  tree_->setObjectName(QStringLiteral("column_tree"));
  tree_->setColumnCount(3);
  tree_->setHeaderLabels({ui_text::column_heading_shown(), ui_text::column_heading_name(), {}});
  tree_->setRootIsDecorated(false);
  tree_->setItemsExpandable(false);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QHeaderView* header = tree_->header();
  header->setSectionsMovable(false);
  header->setStretchLastSection(true);  // the filler
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->resizeSection(MARK, MARK_WIDTH);
  header->resizeSection(NAME, NAME_WIDTH);
  header->setDefaultAlignment(Qt::AlignCenter);
  // Mouse events of an item view arrive at its viewport, so the filters sit there and not on the
  // tree or the header. tree_ has to be set by now, since eventFilter dereferences it.
  tree_->viewport()->installEventFilter(this);
  header->viewport()->installEventFilter(this);

  btn_up = make_button(frame, ui_text::move_up(), 6);
  btn_down = make_button(frame, ui_text::move_down(), 6);
  btn_toggle = make_button(frame, ui_text::toggle_column(), 8);
  connect(btn_up, &QPushButton::clicked, this, [this] { _move(&ColumnChoice::move_up); });
  connect(btn_down, &QPushButton::clicked, this, [this] { _move(&ColumnChoice::move_down); });
  connect(btn_toggle, &QPushButton::clicked, this, [this] { _on_toggle(); });
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 4, 4, 4);
  buttons->setSpacing(2);
  for (QPushButton* button : {btn_up, btn_down, btn_toggle}) buttons->addWidget(button);
  buttons->addStretch(1);

  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(4, 4, 4, 0);
  inner->setSpacing(0);
  inner->addWidget(tree_, 1);
  inner->addLayout(buttons);

  // The lines must exist before the sizes below are taken: the name width is measured over the
  // rows, and the height of a line is read from row 0.
  _refresh_tree();
  // Every name whole, and the eight default columns without scrolling.
  header->resizeSection(
      NAME,
      std::max(NAME_WIDTH, fitted_column_width(*tree_->model(), NAME, QFontMetrics(header->font()),
                                               QFontMetrics(tree_->font()))));
  // With a 24 pixel header, 18 pixel lines and a 1 pixel frame this is 24 + 8 * 18 + 2 = 170.
  tree_->setMinimumHeight(header->sizeHint().height() + SHOWN_LINES * tree_->sizeHintForRow(0) +
                          2 * tree_->frameWidth());
}

void ColumnSelector::_refresh_tree() {
  // Deletes the items, so item pointers taken before a refresh are invalid after it and only
  // indexes carry over.
  tree_->clear();
  const std::vector<std::string>& order = choice_.column_order();
  QList<QTreeWidgetItem*> lines;
  for (std::size_t i = 0; i < order.size(); ++i) {
    auto* line = new QTreeWidgetItem(
        {choice_.is_visible(i) ? ui_text::column_on_mark() : ui_text::column_off_mark(),
         QString::fromStdString(order[i]), QString()});
    line->setTextAlignment(MARK, Qt::AlignCenter);
    lines.append(line);
  }
  tree_->addTopLevelItems(lines);
}

void ColumnSelector::apply_template(const std::vector<std::string>& column_order,
                                    const std::optional<OrderedMap<bool>>& column_visible) {
  choice_.replace(column_order, column_visible);
  _refresh_tree();
  // Sent after the rebuild, so a callback that reads the tree finds the new lines.
  choice_._fire_change();
}

std::optional<std::size_t> ColumnSelector::_selected_line() const {
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return static_cast<std::size_t>(tree_->indexOfTopLevelItem(selected.front()));
}

// index must name a line of the tree as it stands after the refresh. Making the line current also
// selects it in single selection mode.
void ColumnSelector::_select_line(std::size_t index) {
  QTreeWidgetItem* line = tree_->topLevelItem(static_cast<int>(index));
  tree_->setCurrentItem(line);
  tree_->scrollToItem(line);
}

void ColumnSelector::_on_click(const QPoint& viewport_pos) {
  QTreeWidgetItem* line = tree_->itemAt(viewport_pos);
  // No item lies below the last line; a click there changes nothing.
  if (!line) return;
  // Taken before the refresh, which deletes line.
  const auto index = static_cast<std::size_t>(tree_->indexOfTopLevelItem(line));
  choice_.toggle(index);
  _refresh_tree();
  _select_line(index);
}

void ColumnSelector::_on_toggle() {
  const std::optional<std::size_t> index = _selected_line();
  if (!index) return;
  choice_.toggle(*index);
  _refresh_tree();
  _select_line(*index);
}

// step is ColumnChoice::move_up or move_down. An empty result ends the move without a rebuild or a
// notice; otherwise the selection goes to the index that step returned.
void ColumnSelector::_move(std::optional<std::size_t> (ColumnChoice::*step)(std::size_t)) {
  const std::optional<std::size_t> index = _selected_line();
  if (!index) return;
  const std::optional<std::size_t> moved = (choice_.*step)(*index);
  if (!moved) return;
  _refresh_tree();
  _select_line(*moved);
  choice_._fire_change();
}

void ColumnSelector::_auto_fit_column(int column) {
  // The empty heading is what marks the filler here.
  if (tree_->headerItem()->text(column).isEmpty()) return;
  tree_->header()->resizeSection(
      column, fitted_column_width(*tree_->model(), column, QFontMetrics(tree_->header()->font()),
                                  QFontMetrics(tree_->font())));
}

bool ColumnSelector::eventFilter(QObject* watched, QEvent* event) {
  // The casts hold only for mouse events, so both lambdas are called after the event type has been
  // checked.
  const auto left_button = [event] {
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
  };
  const auto position = [event] {
    return static_cast<const QMouseEvent*>(event)->position().toPoint();
  };
  if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonRelease &&
      left_button()) {
    _on_click(position());
  } else if (watched == tree_->header()->viewport() &&
             event->type() == QEvent::MouseButtonDblClick && left_button()) {
    const int column = tree_->header()->logicalIndexAt(position());
    if (column >= 0) _auto_fit_column(column);
    // Consumes the double click, so the header does not handle it as well. The release above is
    // passed on and the tree still gets it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ostrel
