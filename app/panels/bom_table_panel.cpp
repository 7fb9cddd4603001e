/*
 * Shows the extracted rows as a read-only table. update_data converts columns, headings and filled
 * cells to Qt strings, hands them to the model in one reset and then fits the column widths to the
 * new content. Afterwards a left double click on a heading, caught by an event filter on the
 * header's viewport, refits that single column. The last column normally stretches over the spare
 * width, and fitting it switches the stretching off until all columns are fitted again.
 */
#include "app/panels/bom_table_panel.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "app/panels/column_fit.h"
#include "engine/csv_output.h"

namespace ostrel {
namespace {

constexpr int MIN_COLUMN_WIDTH = 30;  // also the bound of the user's own resizing
constexpr int ROW_PADDING = 6;

QString heading_for(const std::string& column, const OrderedMap<std::string>* header_display) {
  const std::string* heading = header_display ? header_display->find(column) : nullptr;
  return QString::fromStdString(heading ? *heading : column);
}

}  // namespace

void BomPreviewModel::reset(QStringList columns, QStringList headings,
                            std::vector<QStringList> rows) {
  // The three lists change inside one reset, so an attached view never reads new columns against
  // old rows, and it discards its old indexes and selection.
  beginResetModel();
  columns_ = std::move(columns);
  headings_ = std::move(headings);
  rows_ = std::move(rows);
  endResetModel();
}

int BomPreviewModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows; the same holds for columns.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BomPreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant BomPreviewModel::data(const QModelIndex& index, int role) const {
  // checkIndex turns away invalid, foreign and out-of-range indexes, which keeps the access below
  // within rows_. It checks against columns_, so each row needs at least as many texts as there
  // are columns.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole) return {};
  return rows_[static_cast<std::size_t>(index.row())][index.column()];
}

QVariant BomPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= headings_.size()) {
    return {};
  }
  return headings_[section];
}

BomTablePanel::BomTablePanel(QWidget* parent) : QWidget(parent), view_(new QTableView(this)) {
  view_->setObjectName(QStringLiteral("bom_table"));
  view_->setModel(&model_);
  view_->verticalHeader()->hide();
  // One line of text per row, as in a list.
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + ROW_PADDING);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setWordWrap(false);
  QHeaderView* header = view_->horizontalHeader();
  header->setMinimumSectionSize(MIN_COLUMN_WIDTH);
  header->setSectionResizeMode(QHeaderView::Interactive);
  // The double click on a heading fits that column only, not the view's own
  // fit to contents.
  header->viewport()->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

void BomTablePanel::update_data(std::span<const BomRow> rows,
                                const std::vector<std::string>& columns,
                                const std::string& drawing_no,
                                const OrderedMap<std::string>* header_display) {
  QStringList names;
  QStringList headings;
  for (const std::string& column : columns) {
    names.append(QString::fromStdString(column));
    headings.append(heading_for(column, header_display));
  }
  std::vector<QStringList> values;
  values.reserve(rows.size());
  // One filler takes the rows in output order, so anything it carries from one row to the next is
  // kept; a new one per row would lose that.
  RowFiller filler(columns, drawing_no);
  for (const BomRow& row : rows) {
    QStringList texts;
    for (const std::string& field : filler.next(row)) texts.append(QString::fromStdString(field));
    values.push_back(std::move(texts));
  }
  model_.reset(std::move(names), std::move(headings), std::move(values));
  // Must follow the reset, as the widths are measured from the model's content.
  auto_fit_all_columns();
}

void BomTablePanel::clear() { model_.reset({}, {}, {}); }

void BomTablePanel::auto_fit_all_columns() {
  for (int column = 0; column < model_.columnCount(); ++column) _auto_fit_column(column);
  // Comes after the loop because fitting the last column turns stretching off; turned on earlier,
  // it would be undone.
  view_->horizontalHeader()->setStretchLastSection(true);
}

void BomTablePanel::_auto_fit_column(int column) {
  const QFontMetrics metrics(view_->font());
  QHeaderView* header = view_->horizontalHeader();
  // A stretched last section takes its width from the space left over, so stretching has to stop
  // before the fitted width can show. The other columns leave the setting alone.
  if (column == model_.columnCount() - 1) header->setStretchLastSection(false);
  header->resizeSection(column, fitted_column_width(model_, column, metrics, metrics));
}

void BomTablePanel::_on_double_click_header(int x) {
  // logicalIndexAt gives -1 to the right of the last column, and such a click does nothing.
  const int column = view_->horizontalHeader()->logicalIndexAt(x);
  if (column >= 0) _auto_fit_column(column);
}

bool BomTablePanel::eventFilter(QObject* watched, QEvent* event) {
  // The header is a scroll area, so its mouse events arrive at its viewport rather than at the
  // header itself.
  if (watched == view_->horizontalHeader()->viewport() &&
      event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      _on_double_click_header(mouse->position().toPoint().x());
      // Consumes the event, so the header does not also run its own double-click handling. Double
      // clicks with other buttons go on as usual.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ostrel
