// The main window on the offscreen platform, driven through its real buttons
// and keys with scripted prompts and a settings file in a temporary folder.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/dialogs/batch_process_dialog.h"
#include "app/main_window.h"
#include "app/panels/column_selector.h"
#include "app/panels/dxf_canvas_panel.h"
#include "app/panels/plot_area.h"
#include "app/settings_store.h"
#include "tests/support/fake_prompts.h"
#include "tests/support/window_test_support.h"

using namespace ostrel;
using ostrel::testing::dxf_bytes;
using ostrel::testing::FakePrompts;
using ostrel::testing::press;

namespace {

// The toolbar's items from left to right: buttons and check boxes by their
// text, separators as "|", the stretch before "?" as "~".
QStringList toolbar_items(QToolBar* toolbar) {
  QStringList items;
  for (QAction* action : toolbar->actions()) {
    QWidget* widget = toolbar->widgetForAction(action);
    // An action that matches none of the three branches adds nothing to the list. The casts and
    // tests below also cope with an action that has no widget.
    if (action->isSeparator()) {
      items.append(QStringLiteral("|"));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      items.append(button->text());
    } else if (widget && widget->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding) {
      items.append(QStringLiteral("~"));
    }
  }
  return items;
}

}  // namespace

// Each private slot is one test and builds its own window through make_window(). The temporary
// folder, the prompts and the settings store come from the fixture. A test that needs certain
// settings writes the file first and makes the window afterwards, because the store is created
// together with the window.
class MainWindowTest : public QObject, protected testing::WindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<OstrelApp> make_window(const QString& initial_file = {}) {
    // Replaces the store of an earlier window, which still works on the old one. That window must
    // be destroyed before this is called again.
    store_ = std::make_unique<SettingsStore>(settings_path(), warnings_);
    auto window = std::make_unique<OstrelApp>(*store_, prompts_, initial_file, false);
    return window;
  }

  // Looks at the file in the temporary folder rather than at the store in memory, so a check on it
  // proves that a change was really written.
  nlohmann::ordered_json saved() const { return testing::saved_settings(*dir_); }

  QString write_drawing(const QString& name, const QByteArray& bytes) const {
    return testing::write_file(*dir_, name, bytes);
  }

  // A header row at y = 100 and one part at y = 90, in three columns at x = 10, 40 and 90: six
  // texts, three of them headers. Tests that open this drawing rely on those counts.
  QString write_parts_list(const QString& name) const {
    return write_drawing(name, dxf_bytes({{10, 100, "品番"},
                                          {40, 100, "品名"},
                                          {90, 100, "数量"},
                                          {10, 90, "1"},
                                          {40, 90, "ボルト"},
                                          {90, 90, "4"}}));
  }

 private slots:
  // QtTest calls this before every test function and again for each data row. If it fails, the
  // test itself is not run.
  void init() { QVERIFY(reset_fixture()); }

  void start_state() {
    auto window = make_window();
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0"));
    QCOMPARE(window->size(), QSize(1200, 800));
    QCOMPARE(window->status_var->text(), QString());
    QCOMPARE(
        toolbar_items(window->findChild<QToolBar*>(QStringLiteral("toolbar"))),
        QStringList({"開く", "最近使ったファイル", "自動検出", "抽出", "CSV保存", "|", "範囲選択",
                     "矩形リセット", "抽出消去", "|", "辞書編集", "客先テンプレート", "|",
                     "線分表示", "レイアウト解析", "色", "★", "~", "?"}));
    // These work without a drawing. The second list below needs a drawing or an extraction result
    // first, so it starts disabled.
    const QList<QAbstractButton*> enabled = {
        window->btn_open,       window->btn_keyword_edit, window->btn_customer,
        window->chk_show_lines, window->btn_theme,        window->btn_tips_reset,
        window->btn_about,      window->btn_font_down,    window->btn_font_up};
    for (QAbstractButton* button : enabled)
      QVERIFY2(button->isEnabled(), qPrintable(button->text()));
    for (QAbstractButton* button :
         {window->btn_detect, window->btn_extract, window->btn_save, window->btn_range_select,
          window->btn_reset_rect, window->btn_clear_extract}) {
      QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
    }
    QVERIFY(window->chk_show_lines->isChecked());
    QCOMPARE(window->btn_font_down->text(), QStringLiteral("－"));
    QCOMPARE(window->btn_font_up->text(), QStringLiteral("＋"));
    // isHidden() asks about the bar's own state. isVisible() would also depend on whether the
    // window is on screen yet, and this test does not wait for that.
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("batch_bar"))->isHidden());
    QVERIFY(window->canvas_panel->findChild<QLabel*>()->text() == QStringLiteral("文字の大きさ"));
    QCOMPARE(prompts_.calls.size(), size_t{0});
    // Starting with defaults must not create a settings file.
    QVERIFY(!QFile::exists(settings_path()));
  }

  // A 1366 × 768 laptop at 125 % has 1093 pixels: the window fits 1024, the
  // toolbar's buttons that do not fit go into its extension menu.
  void the_window_fits_1024_pixels() {
    auto window = make_window();
    // Sizes and visible regions mean something only once the window is on screen and laid out. The
    // test never calls show(), so the window has to show itself.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A window cannot be made narrower than its layout's minimum, so this is checked before the
    // resize that depends on it.
    QVERIFY2(window->minimumSizeHint().width() <= 1024,
             qPrintable(QString::number(window->minimumSizeHint().width())));
    window->resize(1024, 700);
    // The platform may apply a resize later, so the comparison is retried while events are
    // processed.
    QTRY_COMPARE(window->width(), 1024);
    auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("toolbar"));
    QVERIFY(toolbar->width() <= 1024);
    // The first button must stay on the toolbar itself. A button moved into the extension menu
    // would have an empty visible region here.
    QVERIFY(!window->btn_open->visibleRegion().isEmpty());
  }

  void main_area_panes_and_frames() {
    auto window = make_window();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const auto* main_paned = window->findChild<QSplitter*>(QStringLiteral("main_paned"));
    const auto* right = window->findChild<QSplitter*>(QStringLiteral("right_paned"));
    const QList<int> across = main_paned->sizes();
    const QList<int> down = right->sizes();
    // The panes share the width 11 : 9, for example 550 and 450 pixels. Moving one pixel across
    // the handle changes the difference by 9 + 11 = 20, so the limit of 20 * 3 allows three pixels
    // of rounding.
    QVERIFY2(qAbs(across[0] * 9 - across[1] * 11) <= 20 * 3,
             qPrintable(QString::number(across[0])));
    // 3 : 1, unless the column settings need more to show every line.
    const int least = right->widget(1)->minimumSizeHint().height();
    // One pixel moved between the panes changes this difference by 1 + 3 = 4, so 6 allows one
    // pixel of rounding. Otherwise the lower pane must sit exactly at its minimum height and the
    // upper one must still be the larger.
    QVERIFY2(qAbs(down[0] - down[1] * 3) <= 6 || (down[1] == least && down[0] > down[1]),
             qPrintable(QString::number(down[0])));
    const std::pair<const char*, const char*> frames[] = {
        {"drawing_preview_frame", " 図面プレビュー "},
        {"output_preview_frame", " 出力プレビュー "},
        {"column_settings_frame", " 列設定 "},
    };
    // The frames are found by object name, so renaming one breaks this test. The spaces around the
    // titles are part of the expected text.
    for (const auto& [name, title] : frames) {
      QCOMPARE(window->findChild<QGroupBox*>(QLatin1String(name))->title(),
               QString::fromUtf8(title));
    }
  }

  void keys_reach_handlers_while_buttons_are_disabled() {
    auto window = make_window();
    // A disabled button ignores its own shortcut. The key must therefore reach the handler by
    // another way than the button.
    window->btn_open->setEnabled(false);
    press(window.get(), Qt::Key_O);
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].kind, QStringLiteral("open_files"));
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("DXFファイルを開く（複数選択可）"));
    QCOMPARE(prompts_.calls[0].text, QStringLiteral("DXFファイル (*.dxf);;全てのファイル (*.*)"));

    // Without a drawing, detect, extract and save find nothing to work on.
    for (Qt::Key key : {Qt::Key_D, Qt::Key_E, Qt::Key_S}) press(window.get(), key);
    // Still only the call from the O key: the three handlers return without a prompt and without a
    // status message.
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(window->status_var->text(), QString());
  }

  void opening_a_drawing_sets_title_status_and_buttons() {
    const QString path = write_parts_list(QStringLiteral("A-123.rev2.dxf"));
    // The answer has to be queued before the key is pressed, because the handler asks for the
    // files during the key press.
    prompts_.open_files_answers.push_back({path});
    auto window = make_window();
    press(window.get(), Qt::Key_O);

    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - A-123.rev2.dxf"));
    // The drawing says 品名, but the status shows 名称: the message names the recognised column, not
    // the text found in the drawing.
    QCOMPARE(window->status_var->text(),
             QStringLiteral("A-123.rev2.dxf | 部品表ヘッダーを検出 (3列: 品番, 名称, 数量)"));
    for (QPushButton* button : {window->btn_detect, window->btn_extract, window->btn_range_select,
                                window->btn_reset_rect}) {
      QVERIFY2(button->isEnabled(), qPrintable(button->text()));
    }
    // Opening a drawing detects the header but extracts nothing, so there is nothing to save yet.
    QVERIFY(!window->btn_save->isEnabled());
    QCOMPARE(window->state.texts.size(), size_t{6});
    QCOMPARE(window->state.header_texts.size(), size_t{3});
    // Header texts are pointers into state.texts, not copies. Anything that reallocates or
    // replaces texts leaves them dangling unless header_texts is rebuilt as well.
    QCOMPARE(window->state.header_texts[0], &window->state.texts[0]);

    // Nothing was extracted here, so the button is still disabled, and click() does nothing on a
    // disabled button. Enabling it by hand lets the click reach the handler, which must disable it
    // again.
    window->btn_clear_extract->setEnabled(true);
    window->btn_clear_extract->click();
    QCOMPARE(
        window->status_var->text(),
        QStringLiteral("A-123.rev2.dxf | "
                       "抽出結果を消去しました。範囲選択または自動検出からやり直してください"));
    QVERIFY(!window->btn_clear_extract->isEnabled());
    // The one call is the file dialog; clearing asks for no confirmation.
    QCOMPARE(prompts_.calls.size(), size_t{1});
  }

  // The lines go at once, without a new fit: the texts and the rectangle
  // stay where the user was looking.
  // At the starting size the column selector shows the eight default
  // columns whole, the other categories below them.
  void the_column_selector_shows_every_default_column_whole() {
    auto window = make_window();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidget* tree = window->col_selector->tree();
    // The count covers the eight default columns, which come first, and the ten categories below
    // them.
    QCOMPARE(tree->topLevelItemCount(), 18);
    const QFontMetrics metrics(tree->font());
    for (int i = 0; i < 8; ++i) {
      QTreeWidgetItem* line = tree->topLevelItem(i);
      // The whole row must lie inside the viewport; a row cut off at the lower edge or reachable
      // only by scrolling fails.
      QVERIFY2(tree->viewport()->rect().contains(tree->visualItemRect(line)),
               qPrintable(line->text(1)));
      // The row's rectangle says nothing about shortened text, so the column must also be wide
      // enough for the label, with 8 pixels to spare.
      QVERIFY2(tree->columnWidth(1) >= metrics.horizontalAdvance(line->text(1)) + 8,
               qPrintable(line->text(1)));
    }
  }

  void the_line_toggle_keeps_the_view() {
    // The two lines reach to x = 500 and y = 400, while the texts lie within x 10 to 40 and y 90
    // to 100. A new fit after hiding the lines would therefore change the view visibly.
    const QString path = write_drawing(
        QStringLiteral("lines.dxf"),
        dxf_bytes({{10, 100, "品番"}, {40, 100, "品名"}, {10, 90, "1"}, {40, 90, "ボルト"}},
                  {{0, 0, 500, 0}, {0, 0, 0, 400}}));
    auto window = make_window();
    window->_open_file(path);
    PlotArea* ax = window->canvas_panel->ax;
    const RectBounds zoomed{20, 80, 60, 110};
    ax->set_view(zoomed);
    // Later checks compare with the view the plot reports, which need not equal the requested one.
    const RectBounds shown = ax->view();
    const auto rect = window->canvas_panel->get_rect_bounds();
    // The bounds are optional and exist here because the two header texts are detected. Without
    // this check the dereference below would be undefined when detection fails.
    QVERIFY(rect);

    // The box starts checked, so the first click hides the lines and the second shows them again.
    window->chk_show_lines->click();
    QVERIFY(!ax->lines_shown());
    QVERIFY(same_view(ax->view(), shown));
    QVERIFY(same_view(*window->canvas_panel->get_rect_bounds(), *rect));
    window->chk_show_lines->click();
    // Both segments must still be in the content after hiding and showing.
    QVERIFY(ax->lines_shown() && ax->content().lines.size() == 2);
    QVERIFY(same_view(ax->view(), shown));
  }

  void the_file_given_at_start_opens_after_a_short_delay() {
    const QString path = write_parts_list(QStringLiteral("start.dxf"));
    auto window = make_window(path);
    // The constructor only schedules the opening, so the title is still bare here. The retry on
    // the next line runs the event loop until the file is open.
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0"));
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - start.dxf"));
  }

  void failures_while_opening() {
    // The file is never created, so reading it must fail.
    const QString unreadable = dir_->filePath(QStringLiteral("missing.dxf"));
    const QString no_header =
        write_drawing(QStringLiteral("plain.dxf"), dxf_bytes({{0, 0, "ABC"}, {10, 0, "DEF"}}));
    auto window = make_window();
    window->_open_file(unreadable);
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].kind, QStringLiteral("error"));
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("エラー"));
    QVERIFY2(
        prompts_.calls[0].text.startsWith(QStringLiteral("DXFファイルの読み込みに失敗しました:\n")),
        qPrintable(prompts_.calls[0].text));
    // The fixed first line takes 21 characters with its line break, so a longer text means that a
    // reason follows it.
    QVERIFY(prompts_.calls[0].text.size() > 22);
    // A failed read leaves the window as it was, without the file's name in the title.
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0"));
    QVERIFY(!window->btn_detect->isEnabled());

    // This file reads well but has no header row. The drawing stays loaded and its two texts are
    // counted, yet extraction remains disabled.
    window->_open_file(no_header);
    QCOMPARE(prompts_.calls.size(), size_t{2});
    QCOMPARE(prompts_.calls[1].kind, QStringLiteral("warning"));
    QCOMPARE(prompts_.calls[1].title, QStringLiteral("検出失敗"));
    QCOMPARE(window->status_var->text(), QStringLiteral("plain.dxf | 2個のTEXTを読み込みました"));
    QVERIFY(!window->btn_extract->isEnabled());

    // Rectangle reset needs a detected header.
    window->_on_reset_rect();
    QCOMPARE(prompts_.calls.size(), size_t{2});
  }

  void dropped_files() {
    const QString drawing = write_parts_list(QStringLiteral("only.dxf"));
    QDir(dir_->path()).mkdir(QStringLiteral("folder"));
    const QString folder = dir_->filePath(QStringLiteral("folder"));
    auto window = make_window();

    // With no drawing among the dropped paths, the user is told in the status bar and not in a
    // box.
    window->_on_drop_files({dir_->filePath(QStringLiteral("notes.txt"))});
    QCOMPARE(window->status_var->text(), QStringLiteral("DXFファイルが見つかりません"));

    // The empty folder adds nothing, so one drawing remains. A single drawing opens in the window
    // itself instead of the batch dialog.
    window->_on_drop_files({folder, drawing});
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - only.dxf"));
    QCOMPARE(prompts_.calls.size(), size_t{0});
  }

  void dropped_folders_give_their_drawings_in_natural_order() {
    QDir root(dir_->path());
    root.mkpath(QStringLiteral("a"));
    root.mkpath(QStringLiteral("b"));
    // The names test three rules at once: the extension matches in either case, other files are
    // left out, and numbers in names compare by value.
    for (const char* name : {"a/p10.DXF", "a/p2.dxf", "b/p1.dxf", "b/readme.txt"}) {
      write_drawing(QString::fromUtf8(name), dxf_bytes({}));
    }
    auto window = make_window();
    window->_on_drop_files(
        {root.filePath(QStringLiteral("a")), root.filePath(QStringLiteral("b"))});
    QVERIFY(prompts_.calls.empty());
    // More than one drawing leads to the batch dialog. The call above has already returned, so the
    // dialog does not block its caller while open.
    auto* dialog = dynamic_cast<BatchProcessDialog*>(
        window->findChild<QDialog*>(QStringLiteral("batch_process_dialog")));
    QVERIFY(dialog);
    // The order goes by file name across both folders, since whole paths would put folder a first.
    // Plain text order would put p10 before p2.
    QCOMPARE(dialog->file_list(), QStringList({root.filePath(QStringLiteral("b/p1.dxf")),
                                               root.filePath(QStringLiteral("a/p2.dxf")),
                                               root.filePath(QStringLiteral("a/p10.DXF"))}));
  }

  // Each row gives the scale in the settings file, the buttons to press in order, and the scale
  // expected at the end. A step is 0.1, rounded to one decimal and kept within 0.2 to 2.0 as the
  // rows show.
  void font_steps_are_rounded_clamped_and_saved_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<double>("expected");
    QTest::newRow("one up") << 0.6 << "+" << 0.7;
    // Four steps reach 0.2, and the other three must leave it there.
    QTest::newRow("seven down from 0.6 stop at 0.2") << 0.6 << "-------" << 0.2;
    QTest::newRow("up at 2.0 stays") << 2.0 << "+" << 2.0;
    QTest::newRow("down at 0.2 stays") << 0.2 << "-" << 0.2;
    QTest::newRow("above the range, up") << 3.0 << "+" << 2.0;
    // The upper limit does not pull a step down from above the range: 3.0 goes to 2.9, not to 2.0.
    // The row before shows that a step up is cut to 2.0.
    QTest::newRow("above the range, down") << 3.0 << "-" << 2.9;
    QTest::newRow("up and down return") << 0.6 << "+++---" << 0.6;
    // As a double, 0.25 + 0.1 is slightly less than 0.35, so it rounds to 0.3.
    QTest::newRow("just below a half rounds down") << 0.25 << "+" << 0.3;
    // Here the sum of the doubles 0.15 and 0.1 is exactly 0.25. Rounding halves away from zero
    // would give 0.3 instead of the even 0.2.
    QTest::newRow("an exact half rounds to even") << 0.15 << "+" << 0.2;
  }
  void font_steps_are_rounded_clamped_and_saved() {
    QFETCH(double, start);
    QFETCH(QString, presses);
    QFETCH(double, expected);
    QVERIFY(!testing::write_file(*dir_, QStringLiteral("bom_settings.json"),
                                 QByteArray("{\"font_scale\": ") + QByteArray::number(start) + "}")
                 .isEmpty());

    auto window = make_window();
    // The stored value is taken over unchanged, even outside the range, as with 3.0 and 0.15. Only
    // a button press brings in rounding and limits.
    QCOMPARE(window->state.font_scale, start);
    for (QChar press : presses) {
      (press == QLatin1Char('+') ? window->btn_font_up : window->btn_font_down)->click();
    }
    // The window's state, the store and the file must agree after the last press. QCOMPARE allows
    // doubles a tiny relative difference, so this checks the step reached and not the last bit.
    QCOMPARE(window->state.font_scale, expected);
    QCOMPARE(store_->get_font_scale(), expected);
    QCOMPARE(saved()["font_scale"].get<double>(), expected);
  }

  void theme_toggle_is_saved_and_restored() {
    const auto figure_color = [](OstrelApp& window) {
      return window.canvas_panel->findChild<QWidget*>(QStringLiteral("figure"))
          ->palette()
          .color(QPalette::Window);
    };
    {
      // The block destroys the first window before make_window() replaces the store it uses, as a
      // real restart would.
      auto window = make_window();
      QCOMPARE(figure_color(*window), QColor(Qt::white));
      window->btn_theme->click();
      // The choice is written at the click, while the window is still open, and does not wait for
      // closing.
      QVERIFY(saved()["color_theme"] == "dark");
      QCOMPARE(figure_color(*window), QColor(QStringLiteral("#1E1E1E")));
      QCOMPARE(window->canvas_panel->findChild<QWidget*>(QStringLiteral("plot_area"))
                   ->palette()
                   .color(QPalette::Window),
               QColor(QStringLiteral("#2B2B2B")));
    }
    // The new store knows the theme only from the file, so a dark figure proves that it was read
    // and applied at start.
    auto restarted = make_window();
    QCOMPARE(figure_color(*restarted), QColor(QStringLiteral("#1E1E1E")));
    restarted->btn_theme->click();
    QVERIFY(saved()["color_theme"] == "light");
    QCOMPARE(figure_color(*restarted), QColor(Qt::white));
  }

  void tips_tooltip_and_reset() {
    // The hint starts switched off, so the reset has something to change.
    QVERIFY(!testing::write_file(*dir_, QStringLiteral("bom_settings.json"),
                                 "{\"show_open_help\": false}")
                 .isEmpty());
    auto window = make_window();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QEvent enter(QEvent::Enter);
    // sendEvent() delivers at once, so the tooltip must exist when it returns, with no delay or
    // event loop in between.
    QCoreApplication::sendEvent(window->btn_tips_reset, &enter);
    auto* tooltip = window->findChild<QLabel*>(QStringLiteral("tips_tooltip"));
    QVERIFY(tooltip && tooltip->isVisible());
    QCOMPARE(tooltip->text(), QStringLiteral("Tipsの再表示設定"));
    const QWidget* button = window->btn_tips_reset;
    // The tooltip's upper left corner sits at the button's lower right corner, in screen
    // coordinates.
    QCOMPARE(tooltip->pos(), button->mapToGlobal(QPoint(button->width(), button->height())));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window->btn_tips_reset, &leave);
    // Leaving must remove the label from the window's children at once. Hiding it, or deleting it
    // later from the event loop, would not pass.
    QVERIFY(!window->findChild<QLabel*>(QStringLiteral("tips_tooltip")));

    window->btn_tips_reset->click();
    QVERIFY(saved()["show_open_help"] == true);
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].kind, QStringLiteral("info"));
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("Tips リセット"));
    QCOMPARE(prompts_.calls[0].text,
             QStringLiteral("ヒント表示をリセットしました。\n次回から再び表示されます。"));
  }

  void about_box() {
    auto window = make_window();
    window->btn_about->click();
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("Ostrel について"));
    const QStringList lines = prompts_.calls[0].text.split(QLatin1Char('\n'));
    // The first thirteen lines are compared as a block. The second stands in for itself in the
    // expected list, because only the dashes around it are checked further down.
    QCOMPARE(
        lines.mid(0, 13),
        QStringList(
            {"Ostrel v1.1.0", lines[1], "", "DXF図面からBOM（部品表）を",
             "自動検出・CSV出力するツールです。", "", "主な機能:", "  ・DXFファイルからBOM自動検出",
             "  ・14カテゴリ自動分類", "  ・日本語/英語ヘッダー対応（標準232語、辞書編集で追加可）",
             "  ・客先テンプレート機能", "  ・フォルダ一括処理", "  ・CSV個別出力 + 統合出力"}));
    QVERIFY(lines[1].startsWith(QStringLiteral("─ ")) && lines[1].endsWith(QStringLiteral(" ─")));
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines[13], QString());
    QCOMPARE(lines[15], QString());
  }

  // A settings file that cannot be read is kept aside, never written over,
  // and the user is told where.
  void an_unreadable_settings_file_is_kept_aside() {
    // The comma before the closing brace makes this invalid JSON.
    const QByteArray damaged = "{\"color_theme\": \"dark\",}";
    QVERIFY(!testing::write_file(*dir_, QStringLiteral("bom_settings.json"), damaged).isEmpty());
    auto window = make_window();
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].kind, QStringLiteral("warning"));
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("警告"));
    // The store chooses the name of the kept file, so the test asks for it and does not assume a
    // pattern.
    const QString kept_as = store_->unreadable_settings()->kept_as;
    QCOMPARE(
        prompts_.calls[0].text,
        QStringLiteral("設定ファイルを読み込めませんでした:\n%1\n\n"
                       "上書きしないよう、元のファイルを次の名前で残しました:\n%2\n\n"
                       "初期設定で起動します。ファイルを直して元の名前に戻すと、"
                       "次回の起動で読み込まれます。")
            .arg(QDir::toNativeSeparators(settings_path()), QDir::toNativeSeparators(kept_as)));
    // The window started with the light default, so one click gives dark. Had the damaged file's
    // dark been applied, the click would have saved light.
    window->btn_theme->click();
    // The kept file must match the damaged one byte for byte, even after new settings were saved
    // under the usual name.
    QCOMPARE(QByteArray::fromStdString(testing::file_text(kept_as)), damaged);
    QVERIFY(saved()["color_theme"] == "dark");
  }

  // A save that fails is told once, in a box and the status bar, with the
  // folder; a read-only settings file is not replaced.
  void a_failed_save_is_told_once() {
    QVERIFY(!testing::write_file(*dir_, QStringLiteral("bom_settings.json"), "{}").isEmpty());
    // The file exists but loses its write permission, so reading the settings works and saving
    // them fails.
    QFile(settings_path()).setPermissions(QFileDevice::ReadOwner);
    auto window = make_window();
    // Both clicks try to save and both fail, yet a single prompt is expected below.
    window->btn_theme->click();
    window->btn_theme->click();
    QCOMPARE(testing::file_text(settings_path()), std::string("{}"));
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].text,
             QStringLiteral("設定ファイルが読み取り専用のため、設定を保存しません:\n%1\n\n"
                            "今回の変更はこのまま使えますが、次回の起動には残りません。"
                            "保存するには、ファイルの読み取り専用を解除してください。")
                 .arg(QDir::toNativeSeparators(settings_path())));
    // The status bar names the folder, while the box names the settings file itself.
    QCOMPARE(
        window->status_var->text(),
        QStringLiteral("設定を保存できません（%1）").arg(QDir::toNativeSeparators(dir_->path())));
  }

  void closing_asks_nothing_and_saves_nothing() {
    auto window = make_window();
    // Once the window has been on screen, its being invisible after close() shows that closing
    // worked.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // close() returns false when the window refuses the close event, for example after a cancelled
    // question.
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QCOMPARE(prompts_.calls.size(), size_t{0});
    QVERIFY(!QFile::exists(settings_path()));
  }
};

// Supplies main() with a QApplication and runs the slots above. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
