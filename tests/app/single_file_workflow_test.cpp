// One drawing from opening to the saved CSV file, on the offscreen platform:
// the real buttons, keys and mouse drags on the preview, scripted prompts and
// a settings file in a temporary folder.
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/dialogs/batch_process_dialog.h"
#include "app/main_window.h"
#include "app/panels/bom_table_panel.h"
#include "app/panels/column_selector.h"
#include "app/panels/dxf_canvas_panel.h"
#include "app/panels/plot_area.h"
#include "app/prompts.h"
#include "app/settings_store.h"
#include "engine/keyword_dictionary.h"
#include "tests/support/fake_prompts.h"
#include "tests/support/window_test_support.h"

using namespace ostrel;
using ostrel::testing::dxf_bytes;
using ostrel::testing::FakePrompts;
using ostrel::testing::press;
using ostrel::testing::preview_headings;

namespace {

// A parts list without rule lines, its part numbers not in order, and one
// slanted line away from it. Its estimated rectangle is FALLBACK_RECT.
const QByteArray PARTS_LIST = dxf_bytes(
    {
        {10, 100, "品番"},
        {40, 100, "品名"},
        {90, 100, "数量"},
        {10, 90, "2"},
        {40, 90, "ボルト"},
        {90, 90, "4"},
        {10, 80, "1"},
        {40, 80, "ナット"},
        {90, 80, "8"},
        {10, 70, "3"},
        {40, 70, "座金"},
        {90, 70, "2"},
    },
    {{-200, 0, -150, 50}});
constexpr RectBounds FALLBACK_RECT{10 - 30, 70 - 2.5, 90 + 80, 100 + 2.5};
const QByteArray UPWARD_LIST = ostrel::testing::upward_list();

// A pixel is well under a drawing unit in these windows.
bool near(const std::optional<RectBounds>& a, const RectBounds& b, double tolerance = 1e-9) {
  return a && std::abs(a->x_min - b.x_min) <= tolerance &&
         std::abs(a->y_min - b.y_min) <= tolerance && std::abs(a->x_max - b.x_max) <= tolerance &&
         std::abs(a->y_max - b.y_max) <= tolerance;
}

QString dump(const std::optional<RectBounds>& b) {
  if (!b) return QStringLiteral("none");
  return QStringLiteral("(%1, %2, %3, %4)").arg(b->x_min).arg(b->y_min).arg(b->x_max).arg(b->y_max);
}

// The preview's cells, one "a|b|c" text per row.
QStringList preview_rows(const OstrelApp& window) {
  const QAbstractItemModel& model = *window.table_panel->view()->model();
  QStringList rows;
  for (int r = 0; r < model.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells.append(model.index(r, c).data().toString());
    rows.append(cells.join(QLatin1Char('|')));
  }
  return rows;
}

// Clicks the column selector's line of that output column.
void click_column(OstrelApp& window, const QString& name) {
  QTreeWidget* tree = window.col_selector->tree();
  const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly, 1);
  QVERIFY(!found.isEmpty());
  tree->scrollToItem(found.front());
  const QRect rect = tree->visualItemRect(found.front());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

// Press, three moves and release of the left button on the preview, between
// two points in drawing units.
void drag(OstrelApp& window, QPointF from, QPointF to) {
  PlotArea* ax = window.canvas_panel->ax;
  const QPointF a = ax->to_pixel(from);
  const QPointF b = ax->to_pixel(to);
  const auto send = [ax](QEvent::Type type, QPointF pixel, Qt::MouseButton button,
                         Qt::MouseButtons held) {
    QMouseEvent event(type, pixel, ax->mapToGlobal(pixel), button, held, Qt::NoModifier);
    QApplication::sendEvent(ax, &event);
  };
  send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 3; ++i)
    send(QEvent::MouseMove, a + (b - a) * i / 3, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

// The texts the preview draws, in its order, and those it draws as headings.
QStringList drawn_texts(const OstrelApp& window, bool headings_only = false) {
  QStringList texts;
  for (const CanvasText& text : window.canvas_panel->ax->content().texts)
    if (text.header || !headings_only) texts.append(text.text);
  return texts;
}

// The window beside the open chooser, while it exists.
QWidget* open_hint() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String("open_hint")) return window;
  }
  return nullptr;
}

}  // namespace

class SingleFileWorkflowTest : public QObject, protected testing::WindowFixture {
  Q_OBJECT

 private:
  QString path(const QString& name) const { return dir_->filePath(name); }

  QString write(const QString& name, const QByteArray& bytes) const {
    return testing::write_file(*dir_, name, bytes);
  }

  // show_open_help off and the default reading unless `settings` says otherwise.
  std::unique_ptr<OstrelApp> make_window(
      const QByteArray& settings = R"({"show_open_help": false, "layout_analysis": false})") {
    return show_window(settings);
  }

  std::unique_ptr<OstrelApp> open_parts_list() {
    auto window = make_window();
    if (window) window->_open_file(write(QStringLiteral("TS-77_plate.dxf"), PARTS_LIST));
    return window;
  }

  nlohmann::ordered_json saved() const { return testing::saved_settings(*dir_); }

 private slots:
  void init() { QVERIFY(reset_fixture()); }

  void open_detect_move_extract_save() {
    const QString drawing = write(QStringLiteral("TS-77_plate.dxf"), PARTS_LIST);
    auto window = make_window();
    QVERIFY(window);
    prompts_.open_files_answers.push_back({drawing});
    window->btn_open->click();
    QCOMPARE(window->status_var->text(),
             QStringLiteral("TS-77_plate.dxf | 部品表ヘッダーを検出 (3列: 品番, 名称, 数量)"));
    QVERIFY2(near(window->state.rect_bounds, FALLBACK_RECT),
             qPrintable(dump(window->state.rect_bounds)));
    QVERIFY(near(window->canvas_panel->get_rect_bounds(), FALLBACK_RECT));

    // Move the rectangle up by 7 units: the lowest row falls out of it.
    drag(*window, {75, 85}, {75, 92});
    const RectBounds moved{FALLBACK_RECT.x_min, FALLBACK_RECT.y_min + 7, FALLBACK_RECT.x_max,
                           FALLBACK_RECT.y_max + 7};
    QVERIFY2(near(window->state.rect_bounds, moved, 0.5),
             qPrintable(dump(window->state.rect_bounds)));

    // Before an extraction a column change leaves the preview empty.
    click_column(*window, QStringLiteral("メーカ"));
    QCOMPARE(window->table_panel->view()->model()->columnCount(), 0);

    window->btn_extract->click();
    QCOMPARE(window->status_var->text(),
             QStringLiteral("TS-77_plate.dxf | 2行の部品データを抽出しました"));
    QCOMPARE(preview_headings(*window), QStringList({"連番", "部品No.", "部品名称", "数量",
                                                     "表面処理", "備考", "型式・仕様・図番"}));
    QCOMPARE(preview_rows(*window), QStringList({"1|TS-77-1|ナット|8|||", "2|-2|ボルト|4|||"}));
    QVERIFY(window->btn_save->isEnabled() && window->btn_clear_extract->isEnabled());

    click_column(*window, QStringLiteral("備考"));
    QCOMPARE(preview_rows(*window), QStringList({"1|TS-77-1|ナット|8||", "2|-2|ボルト|4||"}));

    const QString csv = path(QStringLiteral("out.csv"));
    prompts_.save_file_answers.push_back(csv);
    window->btn_save->click();
    QCOMPARE(prompts_.calls.size(), size_t{3});
    QCOMPARE(prompts_.calls[1].kind, QStringLiteral("save_file"));
    QCOMPARE(prompts_.calls[1].title, QStringLiteral("CSVを保存"));
    QCOMPARE(prompts_.calls[1].text, QStringLiteral("CSVファイル (*.csv);;全てのファイル (*.*)"));
    QCOMPARE(prompts_.calls[1].detail, path(QStringLiteral("TS-77_plate_bom.csv .csv")));
    QCOMPARE(prompts_.calls[2].kind, QStringLiteral("info"));
    QCOMPARE(prompts_.calls[2].title, QStringLiteral("完了"));
    QCOMPARE(prompts_.calls[2].text,
             QStringLiteral("CSV保存が完了しました\n") + QDir::toNativeSeparators(csv));
    QCOMPARE(window->status_var->text(), QStringLiteral("TS-77_plate.dxf | CSV保存完了: out.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                        "連番,部品No.,部品名称,数量,表面処理,型式・仕様・図番\r\n"
                                        "1,TS-77-1,ナット,8,,\r\n"
                                        "2,-2,ボルト,4,,\r\n"));

    // The reset puts back the rectangle of the whole drawing.
    window->btn_reset_rect->click();
    QVERIFY(near(window->state.rect_bounds, FALLBACK_RECT));
    QVERIFY(near(window->canvas_panel->get_rect_bounds(), FALLBACK_RECT));

    window->btn_clear_extract->click();
    QVERIFY(window->state.rows.empty());
    QCOMPARE(window->table_panel->view()->model()->columnCount(), 0);
    QVERIFY(!window->btn_save->isEnabled() && !window->btn_clear_extract->isEnabled());
    QVERIFY(near(window->state.rect_bounds, FALLBACK_RECT));
    press(window.get(), Qt::Key_S);  // nothing left to save
    QCOMPARE(prompts_.calls.size(), size_t{3});
  }

  // The toolbar's レイアウト解析: saved at once, and the open drawing is read
  // again in the new mode. Its list stands above the header, where only the
  // layout-aware reading looks: rectangle, rows and CSV follow the mode.
  void the_layout_toggle_is_saved_and_the_reading_follows_it() {
    const QString drawing = write(QStringLiteral("TS-78_cover.dxf"), UPWARD_LIST);
    auto window = make_window();
    QVERIFY(window);
    QVERIFY(!window->act_layout->isChecked());
    window->_open_file(drawing);
    QVERIFY(window->state.rect_bounds && window->state.rect_bounds->y_max < 110);
    window->btn_extract->click();
    QVERIFY(window->state.rows.empty());

    window->act_layout->trigger();
    QVERIFY(saved()["layout_analysis"] == true);
    QVERIFY2(window->state.rect_bounds && window->state.rect_bounds->y_min <= 100 &&
                 window->state.rect_bounds->y_max >= 120,
             qPrintable(dump(window->state.rect_bounds)));
    window->btn_extract->click();
    QCOMPARE(preview_rows(*window), QStringList({"1|TS-78-1|ボルト|4||||", "2|-2|ナット|8||||"}));
    const QString csv = path(QStringLiteral("out.csv"));
    prompts_.save_file_answers.push_back(csv);
    window->btn_save->click();
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("\xEF\xBB\xBF"
                        "連番,部品No.,部品名称,数量,メーカ,表面処理,備考,型式・仕様・図番\r\n"
                        "1,TS-78-1,ボルト,4,,,,\r\n"
                        "2,-2,ナット,8,,,,\r\n"));

    window.reset();
    auto reopened = make_window(saved().dump().c_str());
    QVERIFY(reopened && reopened->act_layout->isChecked());
  }

  // The open dialog starts where the last drawing was, the save dialog
  // proposes the file beside the drawing, and 最近使ったファイル reopens one.
  void dialogs_start_beside_the_drawing_and_recent_files_reopen() {
    auto window = make_window();
    QVERIFY(window);
    window->_on_open();
    QCOMPARE(prompts_.calls.back().detail, QString());
    QDir(dir_->path()).mkpath(QStringLiteral("drawings"));
    const QString first = write(QStringLiteral("drawings/A-1.dxf"), PARTS_LIST);
    const QString second = write(QStringLiteral("B-2.dxf"), PARTS_LIST);
    window->_open_file(first);
    window->_open_file(second);
    window->_open_file(first);
    window->_on_open();
    QCOMPARE(prompts_.calls.back().detail, path(QStringLiteral("drawings")));
    window->btn_extract->click();
    window->btn_save->click();
    QCOMPARE(prompts_.calls.back().detail, path(QStringLiteral("drawings/A-1_bom.csv .csv")));

    QMenu* menu = window->btn_recent->menu();
    emit menu->aboutToShow();
    QStringList names;
    for (const QAction* action : menu->actions()) names.append(action->text());
    QCOMPARE(names, QStringList({"A-1.dxf", "B-2.dxf"}));
    menu->actions()[1]->trigger();
    QCOMPARE(window->state.filepath, second);
    QVERIFY(saved()["recent_files"] ==
            nlohmann::ordered_json({second.toStdString(), first.toStdString()}));

    // A new window starts from the saved list.
    window.reset();
    auto reopened = make_window(saved().dump().c_str());
    reopened->_on_open();
    QCOMPARE(prompts_.calls.back().detail, dir_->path());
  }

  // A settings file without the key (a new user's, or one written before the
  // layout-aware reading) reads in layout mode; a stored false stays off.
  void the_layout_analysis_is_on_unless_the_settings_turned_it_off() {
    const QString drawing = write(QStringLiteral("TS-81_cover.dxf"), UPWARD_LIST);
    const std::pair<QByteArray, int> cases[] = {
        {R"({"show_open_help": false})", 2},
        {R"({"show_open_help": false, "layout_analysis": false})", 0},
    };
    for (const auto& [settings, rows] : cases) {
      auto window = make_window(settings);
      QVERIFY(window);
      QCOMPARE(window->act_layout->isChecked(), rows > 0);
      window->_open_file(drawing);
      window->btn_extract->click();
      QCOMPARE(static_cast<int>(window->state.rows.size()), rows);
    }
  }

  // In layout mode the preview draws what that reading reads, also where it
  // keeps no list and the table is the default reading's: here a list in
  // MTEXT with one row (too little to count) inside an old polyline. A range
  // drawn around it extracts it.
  void in_layout_mode_the_preview_draws_mtext_and_old_polylines() {
    testing::DxfBuilder dxf;
    dxf.section("ENTITIES").text(0, 0, 2.5, "注記");
    dxf.mtext(10, 102.5, 2.5, "品番").mtext(40, 102.5, 2.5, "品名").mtext(90, 102.5, 2.5, "数量");
    dxf.mtext(10, 92.5, 2.5, "1").mtext(40, 92.5, 2.5, "ボルト").mtext(90, 92.5, 2.5, "4");
    dxf.polyline({{0, 85}, {120, 85}, {120, 105}, {0, 105}}, 1).seqend();
    const QString drawing =
        write(QStringLiteral("TS-79_lid.dxf"), QByteArray::fromStdString(dxf.endsec().str()));
    auto window = make_window(R"({"show_open_help": false, "layout_analysis": true})");
    QVERIFY(window);
    window->_open_file(drawing);
    QCOMPARE(drawn_texts(*window),
             QStringList({"注記", "品番", "品名", "数量", "1", "ボルト", "4"}));
    QCOMPARE(window->canvas_panel->ax->content().lines.size(), size_t{4});
    QVERIFY(!window->state.rect_bounds);

    // Detecting again with another dictionary finds what opening finds: the
    // MTEXT headings are no header of the default reading.
    const std::size_t prompts_before = prompts_.calls.size();
    store_->set_keywords(make_keyword_dictionary(store_->get_keywords()->keywords()));
    window->btn_detect->click();
    QCOMPARE(prompts_.calls.size(), prompts_before + 1);
    QCOMPARE(prompts_.calls.back().kind, QStringLiteral("warning"));
    QVERIFY(window->state.columns.empty());
    QCOMPARE(drawn_texts(*window),
             QStringList({"注記", "品番", "品名", "数量", "1", "ボルト", "4"}));

    window->btn_range_select->click();
    drag(*window, {-2, 88}, {118, 104});
    window->btn_extract->click();
    QCOMPARE(preview_rows(*window), QStringList({"1|TS-79-1|ボルト|4||||"}));

    window->act_layout->trigger();  // off: the default reading reads TEXT and LINE only
    QCOMPARE(drawn_texts(*window), QStringList({"注記"}));
    QVERIFY(window->canvas_panel->ax->content().lines.empty());
  }

  // A list kept only on another paper-space layout: the preview shows that
  // layout with the list's rectangle and headings, and the title names it.
  void a_list_on_another_layout_is_shown_on_its_sheet() {
    const QString drawing =
        write(QStringLiteral("TS-80_base.dxf"), testing::list_on_another_layout());
    auto window = make_window(R"({"show_open_help": false, "layout_analysis": true})");
    QVERIFY(window);
    window->_open_file(drawing);
    QCOMPARE(window->windowTitle(),
             QStringLiteral("Ostrel v1.1.0 - TS-80_base.dxf（レイアウト *Paper_Space1）"));
    QCOMPARE(drawn_texts(*window, true), QStringList({"品番", "品名", "数量"}));
    QVERIFY(!drawn_texts(*window).contains(QStringLiteral("注記")));
    const std::optional<RectBounds> rect = window->canvas_panel->get_rect_bounds();
    QVERIFY2(rect && rect->x_min <= 510 && rect->x_max >= 590 && rect->y_min <= 280 &&
                 rect->y_max >= 300 && rect->x_min > 50,
             qPrintable(dump(rect)));
    window->btn_extract->click();
    QCOMPARE(preview_rows(*window), QStringList({"1|TS-80-1|ボルト|4||||", "2|-2|ナット|8||||"}));

    window->act_layout->trigger();  // off: the drawing's own sheet, no list
    QCOMPARE(drawn_texts(*window), QStringList({"注記"}));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - TS-80_base.dxf"));
  }

  void display_names_reach_the_preview_but_not_the_file() {
    auto window = make_window(R"({"show_open_help": false, "active_customer": "東工",
        "customer_templates": {"東工": {"display_names": {"数量": "員数"}}}})");
    QVERIFY(window);
    window->_open_file(write(QStringLiteral("TS-77_plate.dxf"), PARTS_LIST));
    window->btn_extract->click();
    QCOMPARE(preview_headings(*window)[3], QStringLiteral("員数"));
    prompts_.save_file_answers.push_back(path(QStringLiteral("out.csv")));
    window->btn_save->click();
    QFile file(path(QStringLiteral("out.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readLine().startsWith("\xEF\xBB\xBF連番,部品No.,部品名称,数量,"));
  }

  void a_drawn_range_is_extracted() {
    auto window = open_parts_list();
    QVERIFY(window);
    window->btn_range_select->click();
    QCOMPARE(
        window->status_var->text(),
        QStringLiteral("TS-77_plate.dxf | 図面上でドラッグして部品表の範囲を選択してください"));
    QVERIFY(!window->canvas_panel->get_rect_bounds());
    // A drawn range can be extracted: the button agrees with its key even
    // when no header was detected before.
    window->btn_extract->setEnabled(false);
    // Dragged from the lower right to the upper left: header and first row.
    drag(*window, {95, 85}, {-5, 103});
    QVERIFY(window->btn_extract->isEnabled());
    QVERIFY2(near(window->state.rect_bounds, {-5, 85, 95, 103}, 0.5),
             qPrintable(dump(window->state.rect_bounds)));
    press(window.get(), Qt::Key_E);
    QCOMPARE(preview_rows(*window).size(), 1);
    QVERIFY(preview_rows(*window)[0].startsWith(QStringLiteral("1|TS-77-2|ボルト|4")));
  }

  void keys_reach_the_handlers_of_disabled_buttons() {
    auto window = open_parts_list();
    QVERIFY(window);
    for (QPushButton* button : {window->btn_detect, window->btn_extract, window->btn_save}) {
      button->setEnabled(false);
    }
    press(window.get(), Qt::Key_E);
    QCOMPARE(window->state.rows.size(), size_t{3});

    window->canvas_panel->show_bom_rect({0, 0, 1, 1});
    press(window.get(), Qt::Key_D);
    QVERIFY(near(window->canvas_panel->get_rect_bounds(), FALLBACK_RECT));

    window->btn_save->setEnabled(false);
    press(window.get(), Qt::Key_S);
    QCOMPARE(prompts_.calls.back().kind, QStringLiteral("save_file"));
  }

  void what_each_failure_shows() {
    auto window = open_parts_list();
    QVERIFY(window);
    window->btn_extract->click();
    const QStringList rows = preview_rows(*window);
    QCOMPARE(rows.size(), 3);
    const QString status_after_extract = window->status_var->text();

    struct Case {
      const char* name;
      RectBounds rect;
      const char* text;
      const char* status;
    };
    const Case cases[] = {
        {"no header in the rectangle",
         {-200, -100, -150, -50},
         "選択範囲内に部品表が見つかりませんでした\n(部品表のヘッダーが見つかりません)\n\n"
         "部品表の見出しの行まで囲むように範囲を選び直してください。見出しの語が辞書にないときは"
         "「辞書編集」で登録すると見つかるようになります。\n表の向きや位置が特殊な図面は"
         "「レイアウト解析」をオンにすると読めることがあります。",
         "選択範囲内に部品表なし"},
        {"only the header in the rectangle",
         {0, 99, 100, 101},
         "部品データが見つかりませんでした",
         "部品データなし"},
    };
    for (const Case& c : cases) {
      prompts_.calls.clear();
      window->canvas_panel->show_bom_rect(c.rect);
      window->btn_extract->click();
      QCOMPARE(prompts_.calls.size(), size_t{1});
      QCOMPARE(prompts_.calls[0].kind, QStringLiteral("info"));
      QCOMPARE(prompts_.calls[0].title, QStringLiteral("結果"));
      QCOMPARE(prompts_.calls[0].text, QString::fromUtf8(c.text));
      QCOMPARE(window->status_var->text(),
               QStringLiteral("TS-77_plate.dxf | ") + QString::fromUtf8(c.status));
      // The rows extracted before belong to another rectangle: they go, and
      // CSV保存 with them.
      QVERIFY(window->state.rows.empty());
      QVERIFY(preview_rows(*window).isEmpty());
      QVERIFY(!window->btn_save->isEnabled() && !window->btn_clear_extract->isEnabled());
    }
    window->canvas_panel->show_bom_rect(FALLBACK_RECT);
    window->btn_extract->click();
    QCOMPARE(preview_rows(*window), rows);

    prompts_.calls.clear();
    window->col_selector->apply_template({"連番", "部品No."},
                                         OrderedMap<bool>{{"連番", false}, {"部品No.", false}});
    window->btn_save->click();
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].kind, QStringLiteral("warning"));
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("警告"));
    QCOMPARE(prompts_.calls[0].text, QStringLiteral("出力する列を1つ以上選択してください"));

    // Cancelling the chooser ends the save quietly.
    window->col_selector->apply_template({"連番", "部品No."}, std::nullopt);
    prompts_.calls.clear();
    window->btn_save->click();
    QCOMPARE(prompts_.calls.size(), size_t{1});

    // A file that cannot be written is named with the reason, and the
    // program goes on to save elsewhere.
    prompts_.calls.clear();
    window->status_var->setText(status_after_extract);
    const QString unwritable = path(QStringLiteral("no such folder/out.csv"));
    prompts_.save_file_answers = {unwritable, path(QStringLiteral("out.csv"))};
    window->btn_save->click();
    QCOMPARE(prompts_.calls.size(), size_t{2});
    QCOMPARE(prompts_.calls[1].kind, QStringLiteral("error"));
    QCOMPARE(prompts_.calls[1].title, QStringLiteral("エラー"));
    QCOMPARE(prompts_.calls[1].text, QStringLiteral("CSVファイルを保存できませんでした:\n") +
                                         QDir::toNativeSeparators(unwritable) +
                                         QStringLiteral("\nフォルダが見つかりません"));
    QCOMPARE(window->status_var->text(), QStringLiteral("TS-77_plate.dxf | CSV保存失敗: out.csv"));
    window->btn_save->click();
    QCOMPARE(prompts_.calls.back().title, QStringLiteral("完了"));
    QVERIFY(QFile::exists(path(QStringLiteral("out.csv"))));
  }

  // A drawing whose texts are all MTEXT or attributes shows its lines and
  // says it has no single-line texts; detection and a range have nothing to
  // work on.
  void a_drawing_without_texts_shows_its_lines_and_says_why() {
    auto window = make_window();
    QVERIFY(window);
    window->_open_file(write(QStringLiteral("empty.dxf"), dxf_bytes({}, {{0, 0, 10, 10}})));
    QCOMPARE(window->status_var->text(),
             QStringLiteral("empty.dxf | 0個のTEXTを読み込みました（この図面には1行文字(TEXT)が"
                            "ありません。線のみ表示します）"));
    QCOMPARE(window->canvas_panel->ax->content().lines.size(), size_t{1});
    QCOMPARE(prompts_.calls.size(), size_t{0});
    QVERIFY(!window->state.rect_bounds);
    for (QPushButton* button : {window->btn_detect, window->btn_range_select,
                                window->btn_reset_rect, window->btn_extract}) {
      QVERIFY(!button->isEnabled());
    }
    for (Qt::Key key : {Qt::Key_D, Qt::Key_E}) press(window.get(), key);
    QCOMPARE(prompts_.calls.size(), size_t{0});
  }

  // An empty file, or one that is no DXF, is no drawing: the read failure's
  // box says so and the drawing shown before stays.
  void a_file_without_drawing_data_is_refused() {
    auto window = open_parts_list();
    QVERIFY(window);
    const QString status = window->status_var->text();
    const QByteArray binary(
        "\x7f"
        "ELF\x02\x01\x01\x00\x00\x00\xff\xfe\n\x01",
        14);
    for (const QByteArray& bytes : {QByteArray(), binary}) {
      prompts_.calls.clear();
      window->_open_file(write(QStringLiteral("not-a-drawing.dxf"), bytes));
      QCOMPARE(prompts_.calls.size(), size_t{1});
      QCOMPARE(prompts_.calls[0].kind, QStringLiteral("error"));
      QCOMPARE(prompts_.calls[0].title, QStringLiteral("エラー"));
      QCOMPARE(
          prompts_.calls[0].text,
          QStringLiteral("DXFファイルの読み込みに失敗しました:\n図面のデータ（文字・線）が見つかり"
                         "ません。空のファイルか、DXF形式ではないファイルです"));
      QVERIFY(window->state.filepath.endsWith(QStringLiteral("TS-77_plate.dxf")));
      QCOMPARE(window->status_var->text(), status);
    }
  }

  // Without a header ever found there is no rectangle to go back to: 矩形リセット
  // stays off; 自動検出 stays on and says why it finds nothing (a dictionary
  // edit may change that).
  void without_a_header_the_reset_is_off_and_detection_says_why() {
    auto window = make_window();
    QVERIFY(window);
    window->_open_file(write(QStringLiteral("notes.dxf"), dxf_bytes({{0, 0, "注記"}}, {})));
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("検出失敗"));
    QVERIFY(!window->btn_reset_rect->isEnabled());
    QVERIFY(window->btn_detect->isEnabled() && window->btn_range_select->isEnabled());
    window->btn_detect->click();
    QCOMPARE(prompts_.calls.size(), size_t{2});
    QCOMPARE(prompts_.calls[1].title, QStringLiteral("検出失敗"));
  }

  // Opening reads on a worker: meanwhile the window keeps handling events,
  // names the file it reads, shows a busy cursor and drops clicks and keys.
  void a_drawing_is_read_on_a_worker_while_the_window_stays_live() {
    auto window = make_window();
    QVERIFY(window);
    std::atomic<bool> release = false;
    window->set_drawing_reader(
        [&release](const std::string& path, const ExtractionOptions& options) {
          while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return extract_drawing(path, options);
        });
    QString status;
    bool busy = false;
    QTimer::singleShot(0, window.get(), [&] {
      status = window->status_var->text();
      busy = QApplication::overrideCursor() &&
             QApplication::overrideCursor()->shape() == Qt::BusyCursor;
      QTest::mouseClick(window->btn_open, Qt::LeftButton);
      QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
      window->_on_drop_files({path(QStringLiteral("other.dxf"))});
      release = true;
    });
    window->_open_file(write(QStringLiteral("TS-77_plate.dxf"), PARTS_LIST));
    QCOMPARE(status, QStringLiteral("読み込み中: TS-77_plate.dxf"));
    QVERIFY(busy);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(prompts_.calls.empty());  // the click, the key and the drop were dropped
    QCOMPARE(window->status_var->text(),
             QStringLiteral("TS-77_plate.dxf | 部品表ヘッダーを検出 (3列: 品番, 名称, 数量)"));
  }

  void the_hint_beside_the_chooser() {
    auto window = make_window("{}");
    QVERIFY(window);
    bool seen = false;
    prompts_.while_choosing = [&] {
      auto* hint = open_hint();
      QVERIFY(hint && hint->isVisible());
      seen = true;
      QCOMPARE(hint->windowTitle(), QStringLiteral("ファイル選択のヒント"));
      QVERIFY(hint->windowFlags() & Qt::WindowStaysOnTopHint);
      QCOMPARE(hint->pos(), window->pos() + QPoint(50, 50));
      QVERIFY(hint->width() >= 340);
      QStringList texts;
      for (const QLabel* label : hint->findChildren<QLabel*>()) texts.append(label->text());
      QCOMPARE(texts, QStringList({"ファイル選択は、1つでも複数でもできます。",
                                   "  ・Ctrl+クリック で追加選択", "  ・Shift+クリック で範囲選択",
                                   "  ・複数選択すると一括処理に入ります"}));
      auto* tick = hint->findChild<QCheckBox*>();
      QCOMPARE(tick->text(), QStringLiteral("今後この説明を表示しない"));
      QVERIFY(!tick->isChecked());
      // Ticked, then the hint window closed before the chooser.
      tick->click();
      hint->close();
    };
    window->btn_open->click();
    QVERIFY(seen);
    QVERIFY(!open_hint());
    QVERIFY(saved()["show_open_help"] == false);

    // Next time the chooser comes alone; several files chosen go to the batch
    // in natural order.
    prompts_.while_choosing = [&] { QVERIFY(!open_hint()); };
    prompts_.open_files_answers.push_back({path(QStringLiteral("p10.dxf")),
                                           path(QStringLiteral("p9.dxf")),
                                           path(QStringLiteral("a/p1.dxf"))});
    window->btn_open->click();
    QCOMPARE(prompts_.calls.size(), size_t{2});
    auto* dialog = dynamic_cast<BatchProcessDialog*>(
        window->findChild<QDialog*>(QStringLiteral("batch_process_dialog")));
    QVERIFY(dialog);
    QCOMPARE(dialog->file_list(),
             QStringList({path(QStringLiteral("a/p1.dxf")), path(QStringLiteral("p9.dxf")),
                          path(QStringLiteral("p10.dxf"))}));
  }

  // The real chooser blocks only the main window: a click through the
  // window system still reaches the hint beside it.
  void the_hint_takes_clicks_while_the_real_chooser_is_open() {
    write(QStringLiteral("bom_settings.json"), "{}");
    store_ = std::make_unique<SettingsStore>(path(QStringLiteral("bom_settings.json")), warnings_);
    QtPrompts real_prompts;
    OstrelApp window(*store_, real_prompts, QString(), false);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool clicked = false;
    QTimer::singleShot(0, [&] {
      auto* hint = open_hint();
      QWidget* chooser = QApplication::activeModalWidget();
      if (hint && chooser && QTest::qWaitForWindowExposed(hint)) {
        auto* tick = hint->findChild<QCheckBox*>();
        QTest::mouseClick(hint->windowHandle(), Qt::LeftButton, {},
                          tick->mapTo(hint, QPoint(8, tick->height() / 2)));
        clicked = tick->isChecked();
      }
      if (chooser) static_cast<QDialog*>(chooser)->reject();
    });
    window.btn_open->click();
    QVERIFY(clicked);
    QVERIFY(saved()["show_open_help"] == false);
  }

  void a_drop_under_a_modal_dialog_is_ignored() {
    auto window = make_window();
    QVERIFY(window);
    const QString drawing = write(QStringLiteral("TS-77_plate.dxf"), PARTS_LIST);
    QDialog dialog(window.get());
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget());
    window->_on_drop_files({drawing});
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0"));
    dialog.close();
    window->_on_drop_files({drawing});
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - TS-77_plate.dxf"));
  }

  void lines_theme_and_font_size_redraw_the_drawing() {
    auto window =
        make_window(R"({"show_open_help": false, "layout_analysis": false, "font_scale": 2.0})");
    QVERIFY(window);
    window->_open_file(write(QStringLiteral("TS-77_plate.dxf"), PARTS_LIST));
    const PlotArea& ax = *window->canvas_panel->ax;
    QCOMPARE(ax.content().lines.size(), size_t{1});
    QCOMPARE(ax.content().texts.size(), size_t{12});
    QCOMPARE(ax.content().texts[0].point_size, 5.0);
    QVERIFY(ax.content().texts[0].header);
    QVERIFY(!ax.content().texts[3].header);

    window->chk_show_lines->click();
    QVERIFY(!ax.lines_shown());
    QCOMPARE(ax.content().texts.size(), size_t{12});
    QVERIFY(near(window->canvas_panel->get_rect_bounds(), FALLBACK_RECT));
    window->chk_show_lines->click();
    QVERIFY(ax.lines_shown());
    QCOMPARE(ax.content().lines.size(), size_t{1});

    window->btn_theme->click();
    QCOMPARE(ax.content().header_color, QColor(QStringLiteral("#FF8C00")));
    QCOMPARE(ax.content().line_color, QColor(QStringLiteral("#8B7355")));
    QVERIFY(ax.content().texts[0].header);
    QVERIFY(near(window->canvas_panel->get_rect_bounds(), FALLBACK_RECT));

    window->btn_font_down->click();
    QCOMPARE(ax.content().texts[0].point_size, 1.9 * 2.5);
    QVERIFY(near(window->canvas_panel->get_rect_bounds(), FALLBACK_RECT));
    QVERIFY(saved()["font_scale"] == 1.9);
  }
};

QTEST_MAIN(SingleFileWorkflowTest)
#include "single_file_workflow_test.moc"
