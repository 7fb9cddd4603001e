// The output preview: the extracted rows exactly as the CSV file will hold
// them, in the chosen columns and order.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>
#include <span>
#include <string>
#include <vector>

#include "engine/bom_row.h"
#include "engine/ordered_map.h"

class QTableView;

namespace ostrel {

// The preview's items: one heading per output column and the display texts
// of every row. Read-only.
class BomPreviewModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // columns: the output column names that identify the columns; headings:
  // what the header shows, one per column.
  void reset(QStringList columns, QStringList headings, std::vector<QStringList> rows);

  const QStringList& columns() const { return columns_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QStringList columns_;
  QStringList headings_;
  std::vector<QStringList> rows_;
};

class BomTablePanel : public QWidget {
 public:
  explicit BomTablePanel(QWidget* parent = nullptr);

  // Replaces the whole content. rows are in output order; columns are the
  // output column names in order; drawing_no prefixes the part numbers (empty:
  // no prefix); header_display maps a column name to the heading shown
  // instead of it (nullptr, or a name without an entry: the name itself).
  // Every cell is filled by the same RowFiller the CSV file uses.
  void update_data(std::span<const BomRow> rows, const std::vector<std::string>& columns,
                   const std::string& drawing_no = {},
                   const OrderedMap<std::string>* header_display = nullptr);

  // No items and no columns.
  void clear();

  // Fits every column to its heading and values, then lets the last one
  // take up the spare width.
  void auto_fit_all_columns();

  QTableView* view() const { return view_; }
  const BomPreviewModel& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The widest of the heading and the values, each plus 20 pixels, at least
  // 30; the column stops stretching.
  void _auto_fit_column(int column);
  // Fits the column under x (header viewport pixels); nothing elsewhere.
  void _on_double_click_header(int x);

  BomPreviewModel model_;
  QTableView* view_;
};

}  // namespace ostrel
