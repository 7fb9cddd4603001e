// The customer template choice and the template editor on the offscreen
// platform: the dialog shown at start, the three ways to confirm a choice,
// adding, editing, overwriting and deleting templates, and what reaches the
// column selector, the window title and the settings file.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "app/dialogs/customer_select_dialog.h"
#include "app/dialogs/customer_template_editor.h"
#include "app/main_window.h"
#include "app/panels/bom_table_panel.h"
#include "app/panels/column_selector.h"
#include "tests/support/column_lines.h"
#include "tests/support/window_test_support.h"

using namespace ostrel;
using nlohmann::ordered_json;
using ostrel::testing::dxf_bytes;
using ostrel::testing::preview_headings;

namespace {

// A社 sets names, order and ticks; its map mentions 部品名称 only, so 数量 and 連番 count as on. B社 has
// display names alone and so leaves the columns as they are. Tests put another key in front by
// writing a new opening brace and appending mid(1), which drops this one.
const QByteArray TWO_TEMPLATES = R"({"customer_templates": {
  "A社": {"display_names": {"数量": "QTY"}, "column_order": ["数量", "部品名称", "連番"],
          "column_visible": {"部品名称": false}},
  "B社": {"display_names": {"数量": "員数"}}}})";

// In the order of the editor's rows: category_entries[3] is 数量 and category_entries[4] is 備考,
// which the tests below rely on.
const QStringList CATEGORIES = {"品番", "名称", "材質", "数量", "備考", "表面処理", "メーカ",
                                "型式", "仕様", "図番", "重量", "単価", "区分",     "寸法"};

// Runs `act` on the dialog of that name as soon as it is shown. The choice
// waits in its own event loop, so the test acts from a timer; a dialog that
// `act` left open (a failed check) is closed so that the test goes on.
void when_shown(const QString& name, std::function<void(QDialog&)> act) {
  // Without a parent the timer belongs to nobody, so it deletes itself once the dialog has been
  // found. Until then it looks again every 5 ms.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // Hidden windows are passed over, as a closed dialog can still be among the top level
      // widgets.
      if (window->objectName() != name || !window->isVisible()) continue;
      // Stopped before `act` runs: `act` may turn the event loop itself, for example in
      // QTRY_VERIFY, and a second timeout there would run it again on the same dialog. deleteLater
      // is used because the timer's own slot is still running.
      timer->deleteLater();
      timer->stop();
      auto& dialog = static_cast<QDialog&>(*window);
      act(dialog);
      // A failed QVERIFY or QCOMPARE inside `act` returns from `act` alone, so control still
      // arrives here and the waiting button click in the test can return.
      if (dialog.isVisible()) dialog.accept();
      return;
    }
  });
  timer->start();
}

// The cast relies on the object name: a dialog called customer_select must be a
// CustomerSelectDialog. The same holds for the editor's name in editor_of().
void when_choice_shown(std::function<void(CustomerSelectDialog&)> act) {
  when_shown(QStringLiteral("customer_select"),
             [act](QDialog& dialog) { act(static_cast<CustomerSelectDialog&>(dialog)); });
}

// Searched anew on every call, since the dialog rebuilds its buttons when templates are added or
// deleted and pointers from an earlier call may be stale.
QList<QRadioButton*> radios(const CustomerSelectDialog& dialog) {
  return dialog.findChildren<QRadioButton*>();
}

// The radio buttons as the user sees them: one rebuilt after the dialog was
// shown must be on screen at its full height too.
QStringList radio_texts(const CustomerSelectDialog& dialog) {
  QStringList texts;
  for (const QRadioButton* radio : radios(dialog)) {
    // A button that is hidden or squeezed below its size hint gets a prefix, so the comparison of
    // texts fails and the message shows which button it was.
    const bool seen = radio->isVisible() && radio->height() >= radio->sizeHint().height();
    texts.append(seen ? radio->text() : QStringLiteral("(unseen) ") + radio->text());
  }
  return texts;
}

// An empty string means that no button is checked; it equals none of the expected texts.
QString checked_radio(const CustomerSelectDialog& dialog) {
  for (const QRadioButton* radio : radios(dialog)) {
    if (radio->isChecked()) return radio->text();
  }
  return {};
}

// Matches the full text. If no button carries it nothing is clicked, which shows up in the checks
// on the title and the saved customer.
void choose(CustomerSelectDialog& dialog, const QString& text) {
  for (QRadioButton* radio : radios(dialog)) {
    if (radio->text() == text) radio->click();
  }
}

// The template editor opened over the choice, or null.
CustomerTemplateEditor* editor_of(const CustomerSelectDialog& dialog) {
  // A closed editor lingers hidden until it is deleted.
  for (QDialog* editor :
       dialog.findChildren<QDialog*>(QStringLiteral("customer_template_editor"))) {
    if (editor->isVisible()) return static_cast<CustomerTemplateEditor*>(editor);
  }
  return nullptr;
}

// Builds the same kind of lines from the selector's ColumnChoice instead of its tree. is_visible()
// takes the position in column_order(), so both are read with one index.
QStringList column_lines(const OstrelApp& window) {
  QStringList lines;
  const ColumnChoice& choice = window.col_selector->choice();
  for (std::size_t i = 0; i < choice.column_order().size(); ++i) {
    lines.append((choice.is_visible(i) ? QStringLiteral("◉") : QStringLiteral("◌")) +
                 QString::fromStdString(choice.column_order()[i]));
  }
  return lines;
}

// Measures with the window frame included, and a dialog of exactly 1366 by 768 still fits.
bool fits_small_screen(const QWidget& dialog) {
  const QSize frame = dialog.frameGeometry().size();
  return frame.width() <= 1366 && frame.height() <= 768;
}

}  // namespace

// The fixture supplies the temporary directory dir_ and prompts_, which stands in for message
// boxes: it records them in calls and takes the replies to questions from yes_no_answers. With no
// reply queued a question is answered No, and several tests use that for their first attempt.
class CustomerTemplatesTest : public QObject, protected testing::WindowFixture {
  Q_OBJECT

 private:
  // By default the settings are empty, no drawing is opened and no choice is asked at start; most
  // tests open the choice themselves through btn_customer.
  std::unique_ptr<OstrelApp> make_window(const QByteArray& settings = "{}",
                                         const QString& initial_file = {},
                                         bool ask_customer = false) {
    return show_window(settings, initial_file, ask_customer);
  }

  // Reads the file again on each call, so it can show what has been written while a dialog is
  // still open.
  ordered_json saved() const { return testing::saved_settings(*dir_); }

 private slots:
  // A failure here makes QTest skip the test function, so no test runs on a half prepared fixture.
  void init() { QVERIFY(reset_fixture()); }

  void the_choice_is_asked_at_start() {
    // The checks on the dialog run from a timer. Without this flag a dialog that did not appear
    // would skip them all and the test would still pass that part.
    bool shown = false;
    when_choice_shown([&](CustomerSelectDialog& dialog) {
      shown = true;
      QCOMPARE(dialog.windowTitle(), QStringLiteral("客先テンプレート選択"));
      const QLabel* lead = dialog.findChild<QLabel*>();
      QCOMPARE(lead->text(), QStringLiteral("客先テンプレートを選択してください"));
      QCOMPARE(lead->font().pointSize(), 11);
      QCOMPARE(radio_texts(dialog), QStringList({"A社", "B社", "それ以外（DXF表記そのまま）"}));
      QCOMPARE(checked_radio(dialog), QStringLiteral("それ以外（DXF表記そのまま）"));
      // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
      QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
      QVERIFY(dialog.width() >= 340);
      QVERIFY(fits_small_screen(dialog));
      QStringList buttons;
      for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons.append(button->text());
      QCOMPARE(buttons, QStringList({"追加", "編集", "削除", "使い方", "OK"}));
      choose(dialog, QStringLiteral("B社"));
      QTest::keyClick(&dialog, Qt::Key_Return);
      QVERIFY(!dialog.isVisible());
    });
    auto window = make_window(TWO_TEMPLATES, {}, true);
    QVERIFY(window);
    // Turns the event loop until the timer has found the dialog, because the choice may open only
    // after make_window has returned.
    QTRY_VERIFY(shown);
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 [B社]"));
    QVERIFY(saved()["active_customer"] == "B社");

    // With a drawing to open, the drawing comes first; the title then
    // names both.
    const QString drawing = testing::write_file(*dir_, QStringLiteral("TS-5.dxf"),
                                                dxf_bytes({{10, 100, "品番"}, {40, 100, "品名"}}));
    shown = false;
    QString title_while_asked;
    // Takes the window by reference although it is assigned further down. The title is read when
    // the dialog is shown, and by then make_window must have returned.
    when_choice_shown([&](CustomerSelectDialog& dialog) {
      shown = true;
      title_while_asked = window->windowTitle();
      QCOMPARE(checked_radio(dialog), QStringLiteral("B社"));
      choose(dialog, QStringLiteral("A社"));
      dialog.btn_ok->click();
    });
    // Destroys the first window before the second is built. A plain assignment would build the new
    // one first and have both alive at once.
    window.reset();
    window = make_window(R"({"active_customer": "B社", )" + TWO_TEMPLATES.mid(1), drawing, true);
    QVERIFY(window);
    QTRY_VERIFY(shown);
    // Taken before the choice was confirmed: the drawing is already open and the stored customer,
    // B社, already stands in the title.
    QCOMPARE(title_while_asked, QStringLiteral("Ostrel v1.1.0 - TS-5.dxf [B社]"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - TS-5.dxf [A社]"));
  }

  void ok_enter_and_the_close_box_apply_the_choice_alike() {
    // The text of each pair is passed to QVERIFY2, so a failure tells which way of confirming
    // broke.
    const std::pair<const char*, std::function<void(CustomerSelectDialog&)>> ways[] = {
        {"OK", [](CustomerSelectDialog& dialog) { dialog.btn_ok->click(); }},
        {"Enter", [](CustomerSelectDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Enter); }},
        {"close box", [](CustomerSelectDialog& dialog) { dialog.close(); }},
        {"Escape", [](CustomerSelectDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    };
    for (const auto& [way, confirm] : ways) {
      auto window = make_window(TWO_TEMPLATES);
      QVERIFY(window);
      // The structured binding `confirm` is copied with an init-capture, since before C++20 a
      // lambda cannot capture a structured binding by itself.
      when_choice_shown([&, confirm = confirm](CustomerSelectDialog& dialog) {
        dialog.btn_add->setFocus();  // Enter still means OK
        choose(dialog, QStringLiteral("A社"));
        confirm(dialog);
        QVERIFY(!dialog.isVisible());
      });
      // The click returns only when the choice has been closed, so the checks can follow directly
      // without waiting.
      window->btn_customer->click();
      QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 [A社]"));
      QCOMPARE(column_lines(*window),
               testing::then_other_categories({"◉数量", "◌部品名称", "◉連番"}));
      const ordered_json file = saved();
      QVERIFY2(file["active_customer"] == "A社", way);
      // Sixteen names: the fourteen categories, among them 数量, plus 部品名称 and 連番 from the template.
      // Positions 0 and 2 show that the template's order comes first.
      QVERIFY2(file["default_column_order"].size() == 16 &&
                   file["default_column_order"][0] == "数量" &&
                   file["default_column_order"][2] == "連番",
               way);
      QVERIFY2(prompts_.calls.empty(), way);
    }
  }

  // The layout of the last template stays when no template is chosen; the
  // preview's headings follow the active customer.
  void headings_follow_the_customer_the_layout_stays() {
    // Two headings at height 100 and one row of values beneath them at height 90, enough for the
    // extraction to fill the preview.
    const QString drawing = testing::write_file(
        *dir_, QStringLiteral("TS-9.dxf"),
        dxf_bytes({{10, 100, "品番"}, {40, 100, "数量"}, {10, 90, "1"}, {40, 90, "4"}}));
    auto window = make_window(TWO_TEMPLATES);
    QVERIFY(window);
    window->_open_file(drawing);
    window->btn_extract->click();
    // No customer is active yet, so the fourth column carries its own name; 員数 and QTY below
    // replace just this heading.
    QCOMPARE(preview_headings(*window)[3], QStringLiteral("数量"));

    const auto choose_and_ok = [&window](const QString& customer) {
      when_choice_shown([customer](CustomerSelectDialog& dialog) {
        choose(dialog, customer);
        dialog.btn_ok->click();
      });
      window->btn_customer->click();
    };
    choose_and_ok(QStringLiteral("B社"));  // display names only: columns stay
    QCOMPARE(preview_headings(*window),
             QStringList({"連番", "部品No.", "部品名称", "員数", "メーカ", "表面処理", "備考",
                          "型式・仕様・図番"}));
    // 部品名称 is off in this template, which leaves two columns, and 数量 is shown under its display
    // name QTY.
    choose_and_ok(QStringLiteral("A社"));
    QCOMPARE(preview_headings(*window), QStringList({"QTY", "連番"}));
    // Dropping the customer takes the display names away, so QTY reads 数量 again, but the two
    // columns set by A社 remain.
    choose_and_ok(QStringLiteral("それ以外（DXF表記そのまま）"));
    QCOMPARE(preview_headings(*window), QStringList({"数量", "連番"}));
    QCOMPARE(column_lines(*window),
             testing::then_other_categories({"◉数量", "◌部品名称", "◉連番"}));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 - TS-9.dxf"));
    // On this temporary object operator[] gives null for an absent key too, so the check holds
    // whether the key is null or left out.
    QVERIFY(saved()["active_customer"] == nullptr);
  }

  // A column order of another shape counts as absent: the template is
  // chosen, the columns stay, and the file keeps the entry as it was.
  void a_damaged_column_order_leaves_the_columns() {
    // A plain string, a list of numbers, null, and a list in which one item is not a string: a
    // single wrong item is enough for the whole order to count as absent.
    for (const char* order : {R"("数量")", "[1, 2]", "null", R"(["数量", 3])"}) {
      // Joined as text so that the entry can be wrong in shape but still valid JSON, for example
      // one ending in "column_order": null}.
      const QByteArray entry =
          QByteArray(R"({"display_names": {"数量": "員数"}, "column_order": )") + order + "}";
      auto window = make_window(R"({"customer_templates": {"壊": )" + entry + "}}");
      QVERIFY(window);
      // Recorded before the choice opens, as the layout that must still be there after 壊 has been
      // chosen.
      const QStringList columns = column_lines(*window);
      when_choice_shown([](CustomerSelectDialog& dialog) {
        choose(dialog, QStringLiteral("壊"));
        dialog.btn_ok->click();
      });
      window->btn_customer->click();
      QVERIFY2(prompts_.calls.empty(), order);
      QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0 [壊]"));
      QCOMPARE(column_lines(*window), columns);
      const ordered_json file = saved();
      QVERIFY2(file["active_customer"] == "壊", order);
      QVERIFY2(file["customer_templates"]["壊"] == ordered_json::parse(entry.toStdString()), order);
    }
  }

  void edit_and_delete_need_a_template_help_lines() {
    auto window = make_window();
    QVERIFY(window);
    when_choice_shown([](CustomerSelectDialog& dialog) {
      QCOMPARE(radio_texts(dialog), QStringList({"それ以外（DXF表記そのまま）"}));
      // With それ以外 as the only choice there is nothing to edit or delete. Each button gives its own
      // warning and no editor opens.
      dialog.btn_edit->click();
      dialog.btn_delete->click();
      QVERIFY(!editor_of(dialog));
      dialog.btn_help->click();
      dialog.btn_ok->click();
    });
    window->btn_customer->click();
    QCOMPARE(prompts_.calls.size(), size_t{3});
    // Kind, title and text are joined so that one comparison covers the whole message box. The
    // calls are numbered in the order of the clicks: edit, delete, help.
    QCOMPARE(prompts_.calls[0].kind + prompts_.calls[0].title + prompts_.calls[0].text,
             QStringLiteral("warning選択エラー編集する客先を選択してください"));
    QCOMPARE(prompts_.calls[1].kind + prompts_.calls[1].title + prompts_.calls[1].text,
             QStringLiteral("warning選択エラー削除する客先を選択してください"));
    QCOMPARE(prompts_.calls[2].kind + prompts_.calls[2].title, QStringLiteral("info使い方"));
    QCOMPARE(
        prompts_.calls[2].text,
        QStringList(
            {"【客先テンプレートの使い方】", "", "客先ごとに列の表示名・順序・ON/OFFを管理します。",
             "", "■ テンプレートの役割", "  客先専用の特別モデルを作る事が目的です。",
             "  辞書で統一した内部カテゴリ名を、", "  客先向けの列名に変換します。",
             "  例： 内部「品番」→ 特別客先表示「部品No.」", "", "■ 操作方法",
             "  ・選択： ラジオボタンで客先を選び [OK]", "  ・追加： [追加] → 客先名と表示名を入力",
             "  ・編集： 客先を選んで [編集]", "  ・削除： 客先を選んで [削除]",
             "  ・「それ以外」： 特別変換なし", "    （図面の表記をそのまま使用）"})
            .join(QLatin1Char('\n')));
  }

  void delete_asks_then_removes_the_active_template() {
    // A社 starts as the active customer, so deleting it must also end its being active.
    auto window = make_window(R"({"active_customer": "A社", )" + TWO_TEMPLATES.mid(1));
    QVERIFY(window);
    when_choice_shown([this](CustomerSelectDialog& dialog) {
      dialog.btn_delete->click();  // answered No
      QCOMPARE(radio_texts(dialog).size(), 3);
      // Queues Yes for the next question only; the click before it found no reply and left the
      // three buttons in place.
      prompts_.yes_no_answers.push_back(true);
      dialog.btn_delete->click();
      QCOMPARE(radio_texts(dialog), QStringList({"B社", "それ以外（DXF表記そのまま）"}));
      // The deleted template was the chosen one, so the choice falls back to それ以外, and no other
      // customer is picked instead.
      QCOMPARE(checked_radio(dialog), QStringLiteral("それ以外（DXF表記そのまま）"));
      // Saved at once, before the choice is confirmed.
      const ordered_json file = saved();
      QVERIFY(file["active_customer"] == nullptr);
      QVERIFY(!file["customer_templates"].contains("A社"));
      dialog.btn_ok->click();
    });
    window->btn_customer->click();
    QCOMPARE(prompts_.calls.size(), size_t{2});
    QCOMPARE(prompts_.calls[1].kind + prompts_.calls[1].title + prompts_.calls[1].text,
             QStringLiteral("question確認「A社」テンプレートを削除しますか？"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel v1.1.0"));
  }

  void a_new_template_takes_names_and_the_selectors_layout() {
    // One default column is switched off beforehand, so the saved template shows that it copies
    // the selector's present ticks and not the defaults.
    auto window = make_window(R"({"default_column_visible": {"備考": false}})");
    QVERIFY(window);
    when_choice_shown([this](CustomerSelectDialog& dialog) {
      // The click returns while the editor is still open, unlike the choice, whose button waits
      // until it is closed. The editor can therefore be looked up and driven right here.
      dialog.btn_add->click();
      CustomerTemplateEditor* editor = editor_of(dialog);
      QVERIFY(editor);
      QCOMPARE(editor->windowTitle(), QStringLiteral("客先テンプレート新規登録"));
      QVERIFY(editor->isModal());
      QVERIFY(editor->name_entry->isEnabled());
      QCOMPARE(editor->focusWidget(), editor->name_entry);
      QStringList labels, texts;
      for (QLineEdit* entry : editor->category_entries) texts.append(entry->text());
      // Searches below the scroll area's widget only, which keeps the 客先名 label above the list out
      // of the count.
      for (const QLabel* label : editor->category_list->widget()->findChildren<QLabel*>())
        labels.append(label->text());
      QCOMPARE(texts, CATEGORIES);
      QCOMPARE(labels.size(), 14);
      QCOMPARE(labels[13], QStringLiteral("寸法:"));
      QCOMPARE(editor->category_list->height(), 200);
      QVERIFY(editor->width() >= 420 && editor->height() <= 550);
      QVERIFY(fits_small_screen(*editor));
      QVERIFY(editor->findChild<QLabel*>()->text() == QStringLiteral("客先名:"));
      QVERIFY(editor->btn_save->x() > editor->btn_cancel->x());

      // No name: the warning, and the editor stays.
      editor->name_entry->setText(QStringLiteral("  "));
      editor->btn_save->click();
      QVERIFY(editor->isVisible());

      editor->name_entry->setText(QStringLiteral("  ACME  "));
      // Entry 3 is 数量 and loses its outer blanks when saved. Entry 4 is 備考; left empty, it gets no
      // display name at all, so thirteen of the fourteen categories appear in the saved names.
      editor->category_entries[3]->setText(QStringLiteral(" QTY "));
      editor->category_entries[4]->clear();
      editor->btn_save->click();
      QTRY_VERIFY(!editor_of(dialog));
      QCOMPARE(radio_texts(dialog), QStringList({"ACME", "それ以外（DXF表記そのまま）"}));
      // Adding a template does not choose it: the earlier choice stays checked after the buttons
      // have been rebuilt.
      QCOMPARE(checked_radio(dialog), QStringLiteral("それ以外（DXF表記そのまま）"));
      dialog.btn_ok->click();
    });
    window->btn_customer->click();
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].kind + prompts_.calls[0].title + prompts_.calls[0].text,
             QStringLiteral("warning入力エラー客先名を入力してください"));
    // Compared as dumped text, so the order of the keys counts as well as their values. The layout
    // lists all eighteen columns with 備考 off, as the selector had them.
    QCOMPARE(saved()["customer_templates"].dump(), ordered_json::parse(R"({"ACME": {
        "display_names": {"品番": "品番", "名称": "名称", "材質": "材質", "数量": "QTY",
          "表面処理": "表面処理", "メーカ": "メーカ", "型式": "型式", "仕様": "仕様",
          "図番": "図番", "重量": "重量", "単価": "単価", "区分": "区分", "寸法": "寸法"},
        "column_order": ["連番", "部品No.", "部品名称", "数量", "メーカ", "表面処理", "備考",
          "型式・仕様・図番", "品番", "名称", "材質", "型式", "仕様", "図番", "重量", "単価",
          "区分", "寸法"],
        "column_visible": {"連番": true, "部品No.": true, "部品名称": true, "数量": true,
          "メーカ": true, "表面処理": true, "備考": false, "型式・仕様・図番": true,
          "品番": false, "名称": false, "材質": false, "型式": false, "仕様": false, "図番": false,
          "重量": false, "単価": false, "区分": false, "寸法": false}}})")
                                                       .dump());
  }

  void a_new_name_that_exists_asks_before_overwriting() {
    auto window = make_window(TWO_TEMPLATES);
    QVERIFY(window);
    when_choice_shown([this](CustomerSelectDialog& dialog) {
      dialog.btn_add->click();
      CustomerTemplateEditor* editor = editor_of(dialog);
      QVERIFY(editor);
      // The blanks are trimmed before the name is looked up, so this meets the existing A社.
      editor->name_entry->setText(QStringLiteral(" A社 "));
      editor->category_entries[0]->setText(QStringLiteral("No."));
      editor->btn_save->click();  // answered No
      QVERIFY(editor->isVisible());
      // After No the editor stays open and the file still holds the old template with its one
      // display name.
      QVERIFY(saved()["customer_templates"]["A社"]["display_names"] ==
              ordered_json({{"数量", "QTY"}}));
      prompts_.yes_no_answers.push_back(true);
      editor->btn_save->click();
      QTRY_VERIFY(!editor_of(dialog));
      dialog.btn_ok->click();
    });
    window->btn_customer->click();
    QCOMPARE(prompts_.calls.size(), size_t{2});
    QCOMPARE(prompts_.calls[0].kind + prompts_.calls[0].title + prompts_.calls[0].text,
             QStringLiteral("question確認「A社」は既に存在します。上書きしますか？"));
    const ordered_json templates = saved()["customer_templates"];
    // ordered_json keeps insertion order, so A社 still being first shows that it was overwritten in
    // place and not removed and appended.
    QCOMPARE(templates.begin().key(), std::string("A社"));  // kept its place
    QVERIFY(templates["A社"]["display_names"]["品番"] == "No.");
    // The layout is taken from the selector, here the eighteen default columns, and replaces the
    // three the template had.
    QCOMPARE(templates["A社"]["column_order"].size(), size_t{18});
  }

  void editing_keeps_the_name_and_cancel_keeps_the_template() {
    auto window = make_window(TWO_TEMPLATES);
    QVERIFY(window);
    when_choice_shown([this](CustomerSelectDialog& dialog) {
      choose(dialog, QStringLiteral("B社"));
      dialog.btn_edit->click();
      CustomerTemplateEditor* editor = editor_of(dialog);
      QVERIFY(editor);
      QCOMPARE(editor->windowTitle(), QStringLiteral("客先テンプレート編集: B社"));
      QVERIFY(!editor->name_entry->isEnabled());
      QCOMPARE(editor->name_entry->text(), QStringLiteral("B社"));
      // Row 3 shows the template's own display name. 品番 has none in B社, so its row is filled with
      // the category name.
      QCOMPARE(editor->category_entries[3]->text(), QStringLiteral("員数"));
      QCOMPARE(editor->category_entries[0]->text(), QStringLiteral("品番"));
      editor->category_entries[0]->setText(QStringLiteral("No."));
      editor->btn_cancel->click();
      QTRY_VERIFY(!editor_of(dialog));

      dialog.btn_edit->click();
      // Looked up again because each edit opens a new editor. It shows 品番 and not No., so the
      // cancelled text was not kept.
      editor = editor_of(dialog);
      QVERIFY(editor);
      QCOMPARE(editor->category_entries[0]->text(), QStringLiteral("品番"));
      editor->category_entries[0]->setText(QStringLiteral("No."));
      editor->btn_save->click();
      QTRY_VERIFY(!editor_of(dialog));
      QCOMPARE(checked_radio(dialog), QStringLiteral("B社"));
      dialog.btn_ok->click();
    });
    window->btn_customer->click();
    // Saving under the template's own name asks no question, unlike adding a template with a name
    // in use.
    QVERIFY(prompts_.calls.empty());
    const ordered_json templates = saved()["customer_templates"];
    QVERIFY(templates["B社"]["display_names"]["品番"] == "No.");
    QVERIFY(templates["B社"]["display_names"]["数量"] == "員数");
    QCOMPARE(templates.size(), size_t{2});
  }

  void the_wheel_scrolls_the_category_list_by_whole_notches() {
    auto window = make_window();
    QVERIFY(window);
    when_choice_shown([](CustomerSelectDialog& dialog) {
      dialog.btn_add->click();
      CustomerTemplateEditor* editor = editor_of(dialog);
      QVERIFY(editor);
      QScrollBar* bar = editor->category_list->verticalScrollBar();
      // One notch is meant to scroll by a tenth of the visible height; a viewport 200 pixels high
      // would give steps of 20.
      const int unit = editor->category_list->viewport()->height() / 10;
      const auto wheel = [](QWidget* target, int delta) {
        // Wheel angles come in eighths of a degree and an ordinary notch is 120 of them, so -240
        // is two notches and 60 is half of one.
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
      };
      QCOMPARE(bar->value(), 0);
      // Sent to a text entry and not to the list, since the pointer usually rests on an entry and
      // the list has to scroll there as well.
      wheel(editor->category_entries[2], -240);  // towards the user: down
      QCOMPARE(bar->value(), 2 * unit);
      // Half a notch is no whole notch and leaves the bar where it was.
      wheel(editor->category_list->viewport(), 60);  // under one notch
      QCOMPARE(bar->value(), 2 * unit);
      wheel(editor->category_entries[5], 120);
      QCOMPARE(bar->value(), unit);
      editor->close();
      dialog.btn_ok->click();
    });
    window->btn_customer->click();
  }
};

QTEST_MAIN(CustomerTemplatesTest)
#include "customer_templates_test.moc"
