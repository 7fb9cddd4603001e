// The output preview on the offscreen platform: its cells against the bytes
// of the CSV file written from the same rows, its headings, and the widths
// the column fitting gives.
#include <QAbstractItemModelTester>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/panels/bom_table_panel.h"
#include "engine/csv_output.h"

using namespace ostrel;

namespace {

BomRow row(std::initializer_list<std::pair<std::string, std::string>> cells) {
  BomRow made;
  for (const auto& [category, text] : cells) made.cells.set(category, text);
  return made;
}

// Reads through data() with the default display role, so the values are the texts the view shows.
std::vector<std::string> model_row(const QAbstractItemModel& model, int r) {
  std::vector<std::string> values;
  for (int c = 0; c < model.columnCount(); ++c) {
    values.push_back(model.index(r, c).data().toString().toStdString());
  }
  return values;
}

// These are the displayed headings, which can differ from the column names that model().columns()
// keeps.
QStringList headings(const QAbstractItemModel& model) {
  QStringList out;
  for (int c = 0; c < model.columnCount(); ++c) {
    out.append(model.headerData(c, Qt::Horizontal).toString());
  }
  return out;
}

}  // namespace

// Every slot builds its own panel, so the tests share no state and can run in any order.
class BomTablePanelTest : public QObject {
  Q_OBJECT

 private slots:
  // The preview and the file are made from the same rows, columns and "K-45", then compared byte
  // for byte. As an error common to both would pass that comparison, three columns are also
  // checked against values written by hand.
  void cells_equal_the_fields_of_the_csv_file() {
    const std::vector<BomRow> rows = {
        row({{"品番", "1"}, {"名称", "ボルト, M6"}, {"数量", "4"}, {"型式", "A-1"}}),
        row({{"品番", "2"}, {"名称", "座金 \"平\""}, {"仕様", "SUS"}, {"図番", "D-9"}}),
        row({{"名称", "番号なし"}, {"材質", "SS400"}}),
        row({{"品番", "3"}, {"図番", "D-7"}, {"メーカ", "東工"}}),
        row({{"品番", "3-1"}, {"表面処理", "メッキ"}, {"備考", "予備"}}),
        row({{"品番", "3-2"}}),
    };
    std::vector<std::string> columns(DEFAULT_COLUMNS.begin(), DEFAULT_COLUMNS.end());
    // The inserted column moves the later default columns one place to the right, which the index
    // 8 used below depends on.
    columns.insert(columns.begin() + 2, "材質");
    columns.push_back("該当なし");

    BomTablePanel panel;
    // Attached before the update so that it follows the model's change signals; a broken model
    // contract is reported as a test failure.
    QAbstractItemModelTester tester(panel.view()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    panel.update_data(rows, columns, "K-45");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    write_csv(rows, path.toStdString(), columns, "K-45");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));

    const QAbstractItemModel& model = *panel.view()->model();
    QCOMPARE(model.rowCount(), 6);
    // The file starts with the UTF-8 byte order mark, followed by the heading record and one
    // record per row. It is read without text mode, so line endings are compared as written.
    std::string from_preview = "\xEF\xBB\xBF" + csv_record(columns);
    for (int r = 0; r < model.rowCount(); ++r) from_preview += csv_record(model_row(model, r));
    QCOMPARE(QByteArray::fromStdString(from_preview), file.readAll());

    // Read independently: running numbers, abbreviated part numbers, the
    // first of 型式/仕様/図番.
    const std::vector<std::vector<std::string>> expected_columns = {
        {"1", "2", "3", "4", "5", "6"},
        {"K-45-1", "-2", "", "K-45-3", "K-45-3-1", "-2"},
        {"A-1", "SUS", "", "D-7", "", ""},
    };
    // A part number is shortened when only its last part differs from the row above: K-45-1 is
    // followed by -2, and K-45-3-1 by -2. After the row without a number, K-45-3 is written in
    // full. That row still gets running number 3.
    for (int r = 0; r < 6; ++r) {
      const auto values = model_row(model, r);
      QCOMPARE(values[0], expected_columns[0][r]);
      QCOMPARE(values[1], expected_columns[1][r]);
      QCOMPARE(values[8], expected_columns[2][r]);
    }
  }

  void headings_take_the_display_names() {
    const OrderedMap<std::string> display{{"数量", "員数"}, {"名称", "品名"}};
    BomTablePanel panel;
    panel.update_data({}, {"連番", "部品名称", "数量", "備考"}, "", &display);
    // "部品名称" is no category.
    QCOMPARE(headings(*panel.view()->model()), QStringList({"連番", "部品名称", "員数", "備考"}));
    // Display names change the headings alone; the columns keep their own names.
    QCOMPARE(panel.model().columns(), QStringList({"連番", "部品名称", "数量", "備考"}));

    // Without a display map the headings return to the column names, so the earlier map must not
    // linger.
    panel.update_data({}, {"連番", "数量"});
    QCOMPARE(headings(*panel.view()->model()), QStringList({"連番", "数量"}));
  }

  void columns_fit_their_widest_text_and_the_last_stretches() {
    BomTablePanel panel;
    panel.resize(900, 300);
    panel.show();
    // The widths depend on the viewport's real size, so the panel has to be on screen before they
    // are measured.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QFontMetrics metrics(panel.view()->font());
    const QString long_name = QStringLiteral("六角ボルト（全ねじ）ステンレス");
    panel.update_data(std::vector{row({{"品番", "1"}, {"名称", long_name.toStdString()}})},
                      {"部品名称", "X", "部品No.", "数量"});
    QHeaderView* header = panel.view()->horizontalHeader();
    // The expected width is the text's advance plus 20 pixels, computed from the view's own font
    // so that it holds with whatever font is present.
    QCOMPARE(header->sectionSize(0), metrics.horizontalAdvance(long_name) + 20);
    // "X" has no wide text, so the minimum of 30 applies.
    QCOMPARE(header->sectionSize(1), 30);
    QCOMPARE(header->sectionSize(2), metrics.horizontalAdvance(QStringLiteral("部品No.")) + 20);
    QVERIFY(header->stretchLastSection());
    // The last column takes what is left, so the four widths add up to the viewport exactly.
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) +
                 header->sectionSize(3),
             panel.view()->viewport()->width());

    // A double click on a heading fits that column again; on a row, nothing.
    header->resizeSection(0, 200);
    header->resizeSection(2, 200);
    QTest::mouseDClick(panel.view()->viewport(), Qt::LeftButton, {},
                       panel.view()->visualRect(panel.view()->model()->index(0, 0)).center());
    QCOMPARE(header->sectionSize(0), 200);
    // 100 pixels into a 200 pixel section is its middle, away from the edges where a double click
    // would meet a resize handle.
    const int heading_x = header->sectionViewportPosition(2) + 100;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(heading_x, 5));
    QCOMPARE(header->sectionSize(2), metrics.horizontalAdvance(QStringLiteral("部品No.")) + 20);
    // Still 200: only the column that was clicked is fitted again.
    QCOMPARE(header->sectionSize(0), 200);

    // The user cannot make a column narrower than 30 pixels.
    header->resizeSection(1, 5);
    QCOMPARE(header->sectionSize(1), 30);
  }

  void clear_leaves_neither_items_nor_headings() {
    BomTablePanel panel;
    panel.update_data(std::vector{row({{"品番", "1"}})}, {"連番", "部品No."}, "TS-1");
    panel.clear();
    QCOMPARE(panel.view()->model()->rowCount(), 0);
    // A column count of zero shows that the headings went too, not just the rows.
    QCOMPARE(panel.view()->model()->columnCount(), 0);
  }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(BomTablePanelTest)
#include "bom_table_panel_test.moc"
