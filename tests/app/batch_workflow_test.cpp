// The batch in the window, on the offscreen platform: the start dialog, the
// automatic mode and the confirming mode driven by its keys and bar, with
// scripted prompts and folder choices and a fixed clock.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/dialogs/batch_process_dialog.h"
#include "app/main_window.h"
#include "app/panels/bom_table_panel.h"
#include "app/panels/column_selector.h"
#include "app/panels/dxf_canvas_panel.h"
#include "app/panels/plot_area.h"
#include "app/settings_store.h"
#include "tests/support/fake_prompts.h"
#include "tests/support/window_test_support.h"

using namespace ostrel;
using ostrel::testing::dxf_bytes;

namespace {

const QDateTime WRITTEN_AT(QDate(2025, 3, 14), QTime(9, 30));

// A parts list of two rows, part numbers 1 and 2.
const QByteArray PARTS_LIST = dxf_bytes({
    {10, 100, "品番"},
    {40, 100, "品名"},
    {90, 100, "数量"},
    {10, 90, "2"},
    {40, 90, "ボルト"},
    {90, 90, "4"},
    {10, 80, "1"},
    {40, 80, "ナット"},
    {90, 80, "8"},
});
const QByteArray UPWARD_LIST = ostrel::testing::upward_list();
const QByteArray HEADER_ONLY = dxf_bytes({{10, 100, "品番"}, {40, 100, "品名"}, {90, 100, "数量"}});
const QByteArray NO_HEADER = dxf_bytes({{0, 0, "xyz"}});

// The start dialog while it is open.
BatchProcessDialog* start_dialog(OstrelApp& window) {
  for (QDialog* dialog : window.findChildren<QDialog*>(QStringLiteral("batch_process_dialog")))
    if (dialog->isVisible()) return dynamic_cast<BatchProcessDialog*>(dialog);
  return nullptr;
}

QString count_text(BatchProcessDialog& dialog) {
  return dialog.findChild<QLabel*>(QStringLiteral("count_label"))->text();
}

int preview_row_count(const OstrelApp& window) {
  return window.table_panel->view()->model()->rowCount();
}

}  // namespace

class BatchWorkflowTest : public QObject, protected testing::WindowFixture {
  Q_OBJECT

 private:
  QString write(const QString& name, const QByteArray& bytes) const {
    return testing::write_file(*dir_, name, bytes);
  }

  std::unique_ptr<OstrelApp> make_window() {
    auto window = show_window(R"({"show_open_help": false, "layout_analysis": false})");
    if (window) window->set_clock([] { return WRITTEN_AT; });
    return window;
  }

  QString out_folder() const {
    QDir(dir_->path()).mkpath(QStringLiteral("out"));
    return dir_->filePath(QStringLiteral("out"));
  }

  // Keys reach the batch's shortcuts only while the window is active.
  static void key(OstrelApp& window, Qt::Key pressed, QWidget* target = nullptr) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(target ? target : &window, pressed);
  }

 private slots:
  void init() { QVERIFY(reset_fixture()); }

  void the_start_dialog_refuses_more_than_120_files() {
    auto window = make_window();
    QStringList files;
    for (int i = 1; i <= 121; ++i) files.append(dir_->filePath(QStringLiteral("p%1.dxf").arg(i)));
    window->_open_batch_dialog(files);
    BatchProcessDialog* dialog = start_dialog(*window);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("一括処理"));
    QCOMPARE(count_text(*dialog), QStringLiteral("DXFファイル: 121件（上限120件を超えています）"));
    QVERIFY(!dialog->btn_run->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Down);
    QVERIFY(dialog->radio_auto->isChecked());
    QTest::keyClick(dialog, Qt::Key_Return);
    QVERIFY(start_dialog(*window));
    QVERIFY(prompts_.calls.empty());
    dialog->btn_cancel->click();
    QVERIFY(!start_dialog(*window));

    // 120 files run: none of them exists, so the automatic mode finds nothing to write.
    files.removeLast();
    window->_open_batch_dialog(files);
    dialog = start_dialog(*window);
    QCOMPARE(count_text(*dialog), QStringLiteral("DXFファイル: 120件"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("folder_label"))->text(),
             QStringLiteral("場所: ") + dir_->path());
    QTest::keyClick(dialog, Qt::Key_Down);
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("結果"));
    QVERIFY(prompts_.calls[0].text.startsWith(
        QStringLiteral("スキャン完了: 120件中、出力可能なファイルが0件です\nスキップ: 0件\nエラー: "
                       "120件\n\n未出力ファイル:\np1.dxf: エラー (")));
    QVERIFY(prompts_.calls[0].text.endsWith(QStringLiteral("\nほか110件")));
    QCOMPARE(window->status_var->text(), QStringLiteral("待機中"));
  }

  void automatic_mode_writes_every_drawing_with_rows() {
    const QStringList files = {
        write(QStringLiteral("A-1.dxf"), PARTS_LIST), write(QStringLiteral("A-2.dxf"), HEADER_ONLY),
        write(QStringLiteral("A-3.dxf"), NO_HEADER), dir_->filePath(QStringLiteral("A-4.dxf"))};
    auto window = make_window();
    const QString title = window->windowTitle();
    const QString out = out_folder();
    prompts_.folder_answers.push_back(out);
    window->_run_batch_auto(files, {});
    QCOMPARE(prompts_.calls.size(), size_t{2});
    QCOMPARE(prompts_.calls[0].kind, QStringLiteral("folder"));
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("CSV出力先フォルダを選択"));
    QCOMPARE(prompts_.calls[0].text, dir_->path());
    QCOMPARE(prompts_.calls[1].title, QStringLiteral("一括処理結果"));
    const QString unreadable =
        QStringLiteral("A-4.dxf: エラー (%1)").arg(window->batch().entries()[3].error_message);
    QCOMPARE(prompts_.calls[1].text,
             QStringLiteral("一括処理完了\n\n合計: 4件\nCSV出力成功: 1件（個別）\n統合CSV: "
                            "merged_bom_250314_0930.csv\nスキップ: 2件\nエラー: 1件\n\n"
                            "未出力ファイル:\nA-2.dxf: 部品データなし\nA-3.dxf: ヘッダー未検出 "
                            "(部品表のヘッダーが見つかりません)\n") +
                 unreadable + QStringLiteral("\n\n出力先: ") + QDir::toNativeSeparators(out));
    QCOMPARE(window->status_var->text(), QStringLiteral("一括処理完了: 1件出力"));
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(QDir(out).entryList(QDir::Files),
             QStringList({"A-1_bom.csv", "merged_bom_250314_0930.csv"}));
    QFile merged(QDir(out).filePath(QStringLiteral("merged_bom_250314_0930.csv")));
    QVERIFY(merged.open(QIODevice::ReadOnly));
    // The merged file gives the account of the summary.
    QVERIFY(merged.readAll().contains(
        (QStringLiteral(
             "\"# 合計: 4件, 出力: 1件, スキップ: 2件, エラー: 1件\"\r\n# 未出力ファイル:"
             "\r\n#   A-2.dxf: 部品データなし\r\n#   A-3.dxf: ヘッダー未検出 "
             "(部品表のヘッダーが見つかりません)\r\n#   ") +
         unreadable + QStringLiteral("\r\n\r\n"))
            .toUtf8()));
  }

  void confirming_mode_with_keys_bar_and_cancel() {
    const QStringList files = {
        write(QStringLiteral("C-1.dxf"), PARTS_LIST), dir_->filePath(QStringLiteral("missing.dxf")),
        write(QStringLiteral("C-3.dxf"), NO_HEADER), write(QStringLiteral("C-4.dxf"), HEADER_ONLY),
        write(QStringLiteral("C-5.dxf"), PARTS_LIST)};
    auto window = make_window();
    window->_run_batch_confirm(files, {});
    const BatchSession& batch = window->batch();
    QVERIFY(batch.active());
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("batch_bar"))->isVisible());
    QVERIFY(!window->btn_open->isEnabled());
    QVERIFY(!window->btn_batch_back->isEnabled());
    QCOMPARE(window->batch_info_var->text(), QStringLiteral("一括確認中: C-1.dxf (1/5)"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - C-1.dxf [1/5]"));
    QCOMPARE(window->status_var->text(),
             QStringLiteral("C-1.dxf | [1/5] 検出OK (2部品) — Enter=OK, 0=スキップ, "
                            "+=修正→OK, ←=戻る"));
    QVERIFY(window->canvas_panel->get_rect_bounds());
    QCOMPARE(preview_row_count(*window), 2);

    // The arrows move about the output preview while it has the focus.
    QTableView* preview = window->table_panel->view();
    preview->setFocus();
    preview->setCurrentIndex(preview->model()->index(0, 0));
    key(*window, Qt::Key_Right, preview);
    key(*window, Qt::Key_Down, preview);
    QCOMPARE(batch.index(), 0);
    QCOMPARE(preview->currentIndex().column(), 1);
    QCOMPARE(preview->currentIndex().row(), 1);
    QCOMPARE(prompts_.calls.size(), size_t{0});

    // No in the question leaves the file; Up (focus in the column selector) and yes accept it.
    key(*window, Qt::Key_Return);
    QCOMPARE(prompts_.calls.back().kind, QStringLiteral("batch_confirm"));
    QCOMPARE(prompts_.calls.back().text, QStringLiteral("C-1.dxf: 2部品"));
    QCOMPARE(batch.index(), 0);
    prompts_.batch_confirm_answers.push_back(true);
    window->col_selector->tree()->setFocus();
    key(*window, Qt::Key_Up, window->col_selector->tree());
    QCOMPARE(batch.index(), 1);
    QCOMPARE(batch.entries()[0].status, BatchFileStatus::Confirmed);

    // The unreadable file names itself in the bar and the title; the drawing
    // before it is gone.
    QVERIFY(window->batch_info_var->text().startsWith(
        QStringLiteral("一括確認中: missing.dxf (2/5) [エラー: ")));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - missing.dxf [2/5]"));
    QCOMPARE(window->status_var->text(),
             QStringLiteral("missing.dxf | [2/5] エラー: %1 — Enter=スキップ, ←=戻る")
                 .arg(batch.entries()[1].error_message));
    QVERIFY(window->canvas_panel->ax->content().texts.empty());
    QVERIFY(!window->canvas_panel->get_rect_bounds());
    QVERIFY(!window->btn_range_select->isEnabled());
    QCOMPARE(preview_row_count(*window), 0);
    QVERIFY(window->btn_batch_back->isEnabled());
    key(*window, Qt::Key_0);
    key(*window, Qt::Key_Return);  // no header: skipped without a question
    QCOMPARE(batch.index(), 3);
    QCOMPARE(window->status_var->text(),
             QStringLiteral("C-4.dxf | [4/5] 部品データなし — Enter=スキップ, "
                            "+=修正→OK, ←=戻る"));
    key(*window, Qt::Key_Return);  // a header without rows: skipped as the status says
    QCOMPARE(batch.index(), 4);
    QCOMPARE(batch.entries()[3].status, BatchFileStatus::Skipped);

    // Back returns the file before to its scanned state.
    key(*window, Qt::Key_Minus);
    QCOMPARE(batch.entries()[3].status, BatchFileStatus::Detected);
    key(*window, Qt::Key_Minus);
    QCOMPARE(batch.index(), 2);
    QCOMPARE(batch.entries()[2].status, BatchFileStatus::NoHeader);
    QCOMPARE(window->status_var->text(),
             QStringLiteral("C-3.dxf | [3/5] ヘッダー未検出 — Enter=スキップ, "
                            "+=修正→OK, ←=戻る"));
    key(*window, Qt::Key_Left);
    QCOMPARE(batch.entries()[1].status, BatchFileStatus::Error);
    key(*window, Qt::Key_Right);
    key(*window, Qt::Key_Right);

    // Cancel: closing the box or going on continues; the first answer
    // writes what was accepted.
    prompts_.choice_answers = {-1, 2};
    window->btn_batch_cancel->click();
    window->btn_batch_cancel->click();
    QCOMPARE(prompts_.calls.back().kind, QStringLiteral("choice"));
    QCOMPARE(prompts_.calls.back().title, QStringLiteral("確認"));
    QCOMPARE(prompts_.calls.back().text,
             QStringLiteral(
                 "一括処理を中止しますか？\n確認済みのファイルだけCSV出力することもできます。"));
    QCOMPARE(prompts_.calls.back().detail,
             QStringLiteral("確認済みだけ出力して終了|出力せずに終了|確認を続ける"));
    QVERIFY(batch.active());
    const QString out = out_folder();
    prompts_.choice_answers.push_back(0);
    prompts_.folder_answers.push_back(out);
    window->btn_batch_cancel->click();
    QVERIFY(!batch.active());
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("batch_bar"))->isHidden());
    QVERIFY(window->btn_open->isEnabled());
    const auto& folder_call = prompts_.calls[prompts_.calls.size() - 2];
    QCOMPARE(folder_call.title, QStringLiteral("CSV出力先フォルダを選択（1件出力）"));
    QCOMPARE(folder_call.text, dir_->path());
    // Every drawing is in one count: the unreadable one skipped, the one
    // without rows, and the one left unconfirmed.
    QCOMPARE(prompts_.calls.back().text,
             QStringLiteral("一括処理完了\n\n合計: 5件\nCSV出力成功: 1件（個別）\n統合CSV: "
                            "merged_bom_250314_0930.csv\nスキップ: 4件\nエラー: 0件\n\n"
                            "未出力ファイル:\nmissing.dxf: スキップ (") +
                 batch.entries()[1].error_message +
                 QStringLiteral(")\nC-3.dxf: スキップ (部品表のヘッダーが見つかりません)\n"
                                "C-4.dxf: 部品データなし\nC-5.dxf: 未出力\n\n出力先: ") +
                 QDir::toNativeSeparators(out));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0"));
    QCOMPARE(window->status_var->text(), QStringLiteral("一括処理完了: 1件出力"));
    // The batch's last drawing went with it: nothing is left that no button acts on.
    QCOMPARE(preview_row_count(*window), 0);
    QVERIFY(window->canvas_panel->ax->content().texts.empty());
    for (const QPushButton* button : {window->btn_detect, window->btn_extract, window->btn_save,
                                      window->btn_range_select, window->btn_clear_extract})
      QVERIFY(!button->isEnabled());

    // The keys of the batch are gone.
    const size_t calls = prompts_.calls.size();
    key(*window, Qt::Key_Return);
    key(*window, Qt::Key_Minus);
    QCOMPARE(prompts_.calls.size(), calls);
  }

  // A folder that takes no file: the question says why in Japanese and
  // offers another folder, where the accepted drawings are then written.
  void an_unwritable_folder_offers_another_and_keeps_the_decisions() {
    const QStringList files = {write(QStringLiteral("W-1.dxf"), PARTS_LIST),
                               write(QStringLiteral("W-2.dxf"), PARTS_LIST)};
    auto window = make_window();
    window->_run_batch_confirm(files, {});
    prompts_.batch_confirm_answers = {true, true};
    // A folder under a regular file cannot be written, whoever runs the test.
    const QString blocked = write(QStringLiteral("blocker"), "x") + QStringLiteral("/out");
    const QString out = out_folder();
    prompts_.folder_answers = {blocked, out};
    prompts_.yes_no_answers.push_back(true);
    key(*window, Qt::Key_Return);
    key(*window, Qt::Key_Return);

    QVERIFY(!window->batch().active());
    const auto calls = prompts_.calls;
    QCOMPARE(calls[calls.size() - 4].kind, QStringLiteral("folder"));
    const testing::PromptCall& question = calls[calls.size() - 3];
    QCOMPARE(question.kind, QStringLiteral("question"));
    QCOMPARE(question.title, QStringLiteral("出力先エラー"));
    QCOMPARE(question.text,
             QStringLiteral("出力先フォルダにCSVを書き込めませんでした:\n") +
                 QDir::toNativeSeparators(blocked) +
                 QStringLiteral("\nフォルダが見つかりません\n\nまだ何も出力していません。"
                                "確認した内容はそのまま残っています。\n"
                                "別のフォルダを選びますか？（いいえ: 出力せずに終了します）"));
    QCOMPARE(calls[calls.size() - 2].kind, QStringLiteral("folder"));
    QCOMPARE(calls[calls.size() - 2].text, dir_->path());
    QCOMPARE(QDir(out).entryList(QDir::Files),
             QStringList({"merged_bom_250314_0930.csv", "W-1_bom.csv", "W-2_bom.csv"}));
    QCOMPARE(window->status_var->text(), QStringLiteral("一括処理完了: 2件出力"));

    // No to the question writes nothing; the automatic mode asks alike.
    prompts_.folder_answers = {blocked};
    window->_run_batch_auto(files, {});
    QCOMPARE(prompts_.calls.back().title, QStringLiteral("出力先エラー"));
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 3);
  }

  // Files of the same names in the chosen folder are asked about once per
  // batch: keep both, replace them all, or choose another folder.
  void same_named_files_in_the_folder_are_asked_about_once() {
    const QStringList files = {write(QStringLiteral("S-1.dxf"), PARTS_LIST),
                               write(QStringLiteral("S-2.dxf"), PARTS_LIST)};
    auto window = make_window();
    const QString out = out_folder();
    const QDir folder(out);
    QVERIFY(!testing::write_file(*dir_, QStringLiteral("out/S-1_bom.csv"), "mine").isEmpty());
    QVERIFY(!testing::write_file(*dir_, QStringLiteral("out/S-2_bom.csv"), "mine").isEmpty());

    // Choosing again (the same folder here), then keeping both writes beside
    // the user's files.
    prompts_.folder_answers = {out, out};
    prompts_.choice_answers = {2, 1};
    window->_run_batch_auto(files, {});
    const auto& question = prompts_.calls[1];
    QCOMPARE(question.kind, QStringLiteral("choice"));
    QCOMPARE(question.title, QStringLiteral("同名のファイル"));
    QCOMPARE(question.text, QStringLiteral("出力先に同じ名前のCSVファイルが2件あります:\n"
                                           "S-1_bom.csv\nS-2_bom.csv\n\nどうしますか？"));
    QCOMPARE(question.detail,
             QStringLiteral("すべて置き換える|両方残す（別名で出力）|別のフォルダを選ぶ"));
    QCOMPARE(prompts_.calls[2].kind, QStringLiteral("folder"));
    QCOMPARE(testing::file_text(folder.filePath(QStringLiteral("S-1_bom.csv"))), "mine");
    QVERIFY(folder.exists(QStringLiteral("S-1_bom (2).csv")));
    QVERIFY(folder.exists(QStringLiteral("S-2_bom (2).csv")));
    QVERIFY(prompts_.calls.back().text.contains(QStringLiteral("S-1.dxf → S-1_bom (2).csv")));

    // Replacing all writes over them; asked once for both.
    const std::size_t before = prompts_.calls.size();
    prompts_.folder_answers = {out};
    prompts_.choice_answers = {0};
    window->_run_batch_auto(files, {});
    QCOMPARE(prompts_.calls.size(), before + 3);
    QVERIFY(testing::file_text(folder.filePath(QStringLiteral("S-1_bom.csv"))).find("ボルト") !=
            std::string::npos);
  }

  void the_last_decision_ends_the_batch_and_a_template_change_restarts() {
    const QStringList files = {write(QStringLiteral("T-1.dxf"), PARTS_LIST),
                               write(QStringLiteral("T-2.dxf"), PARTS_LIST)};
    auto window = make_window();
    window->_run_batch_confirm(files, {});
    key(*window, Qt::Key_0);
    QCOMPARE(window->batch().index(), 1);
    window->_batch_reset_for_template_change();
    QCOMPARE(prompts_.calls.back().title, QStringLiteral("テンプレート変更"));
    QCOMPARE(window->batch().index(), 0);
    QCOMPARE(window->batch().entries()[0].status, BatchFileStatus::Detected);

    key(*window, Qt::Key_0);
    key(*window, Qt::Key_0);
    QVERIFY(!window->batch().active());
    QCOMPARE(prompts_.calls.back().title, QStringLiteral("一括処理結果"));
    QCOMPARE(prompts_.calls.back().text,
             QStringLiteral("確認完了\n\n出力可能なファイル: 0件\nスキップ: 2件\nエラー: 0件\n\n"
                            "未出力ファイル:\nT-1.dxf: スキップ\nT-2.dxf: スキップ"));
    QCOMPARE(window->status_var->text(), QStringLiteral("待機中"));
  }

  // The batch reads as the window does: with レイアウト解析 on, both modes
  // read the list above its header; a confirming batch keeps the mode it was
  // scanned in.
  void the_batch_follows_the_reading_mode_of_the_window() {
    const QStringList files = {write(QStringLiteral("U-1.dxf"), UPWARD_LIST),
                               write(QStringLiteral("U-2.dxf"), PARTS_LIST)};
    auto window = make_window();
    window->_run_batch_confirm(files, {});
    QCOMPARE(preview_row_count(*window), 0);  // the default reading: a header without rows
    key(*window, Qt::Key_0);
    key(*window, Qt::Key_0);
    QVERIFY(!window->batch().active());

    window->act_layout->trigger();
    window->_run_batch_confirm(files, {});
    QCOMPARE(preview_row_count(*window), 2);
    QVERIFY(!window->act_layout->isEnabled());
    key(*window, Qt::Key_0);
    QCOMPARE(preview_row_count(*window), 2);  // a list the default reading reads, read alike
    key(*window, Qt::Key_0);
    QVERIFY(window->act_layout->isEnabled() && window->act_layout->isChecked());

    const QString out = out_folder();
    prompts_.folder_answers.push_back(out);
    window->_run_batch_auto(files, {});
    QCOMPARE(QDir(out).entryList(QDir::Files),
             QStringList({"merged_bom_250314_0930.csv", "U-1_bom.csv", "U-2_bom.csv"}));
    QFile first(QDir(out).filePath(QStringLiteral("U-1_bom.csv")));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QVERIFY2(first.readAll().contains(",ボルト,4,"), "the list above its header");
  }

  // In layout mode a confirming batch shows each drawing as the window does:
  // a list on another layout on its own sheet, named in the title.
  void a_confirming_batch_shows_the_layout_a_list_is_on() {
    const QStringList files = {write(QStringLiteral("L-1.dxf"), testing::list_on_another_layout()),
                               write(QStringLiteral("L-2.dxf"), PARTS_LIST)};
    auto window = make_window();
    window->act_layout->trigger();
    window->_run_batch_confirm(files, {});
    QCOMPARE(window->windowTitle(),
             QStringLiteral("Ostrel v1.1.0 - L-1.dxf（レイアウト *Paper_Space1） [1/2]"));
    QCOMPARE(preview_row_count(*window), 2);
    const std::optional<RectBounds> rect = window->canvas_panel->get_rect_bounds();
    QVERIFY(rect && rect->x_min <= 510 && rect->x_max >= 590 && rect->x_min > 50);
    key(*window, Qt::Key_0);
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - L-2.dxf [2/2]"));
  }

  void drops_and_open_are_refused_while_a_confirming_batch_runs() {
    const QStringList files = {write(QStringLiteral("p1.dxf"), PARTS_LIST),
                               write(QStringLiteral("p2.dxf"), PARTS_LIST)};
    auto window = make_window();
    window->_open_batch_dialog(files);
    QTest::keyClick(start_dialog(*window), Qt::Key_Return);  // confirming mode is chosen at first
    QVERIFY(window->batch().active());
    QCOMPARE(window->batch().size(), 2);
    window->_on_drop_files(files);
    QVERIFY(!start_dialog(*window));
    window->_on_open();
    QVERIFY(prompts_.calls.empty());

    // Ending without output asks for no folder and writes nothing.
    prompts_.choice_answers.push_back(1);
    window->btn_batch_cancel->click();
    QVERIFY(!window->batch().active());
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(window->status_var->text(), QStringLiteral("一括処理を中止しました（出力なし）"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0"));
    QVERIFY(window->btn_open->isEnabled());
  }
};

QTEST_MAIN(BatchWorkflowTest)
#include "batch_workflow_test.moc"
