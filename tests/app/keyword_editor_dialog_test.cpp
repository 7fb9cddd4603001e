// The keyword dictionary editor on the offscreen platform: the two pages,
// sorting by a heading, adding, deleting and resetting on the working copy,
// and what OK and the close box leave in the engine and the settings file.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/dialogs/keyword_editor_dialog.h"
#include "app/main_window.h"
#include "engine/header_keywords.h"
#include "tests/support/window_test_support.h"

using namespace ostrel;

namespace {

// Drives KeywordEditorDialog with clicks and key presses, then compares its trees, its working
// copy from keywords() and the prompts recorded in prompts_. Most tests take a parentless editor
// from make_editor, whose commits land in committed_; the last one opens the editor through the
// main window and also reads the store and the settings file. Questions take their answers from
// prompts_.yes_no_answers, so a yes must be queued before the click that asks, and an empty queue
// counts as No. The fixture is reset before each test.
QStringList column_texts(const QTreeWidget* tree, int column) {
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    texts.append(tree->topLevelItem(i)->text(column));
  }
  return texts;
}

// The sort arrow is part of the heading text, so comparing headings also checks the sorted column
// and its direction.
QStringList headings(const QTreeWidget* tree) {
  return {tree->headerItem()->text(0), tree->headerItem()->text(1)};
}

void click_heading(QTreeWidget* tree, int column) {
  QHeaderView* header = tree->header();
  // Aims at the middle of the section, away from the borders where a press would start a resize: a
  // section that starts at 100 and is 60 wide is hit at 130.
  const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

void double_click_heading(QTreeWidget* tree, int column) {
  QHeaderView* header = tree->header();
  // The same middle point as in click_heading, so the double click falls on the heading itself and
  // not on a section border.
  const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Comparing QStrings directly would go by UTF-16 units, where the surrogates of U+20000 sort
// before U+F900 although the code point is larger.
bool is_sorted(QStringList texts, bool ascending) {
  // Code-point order: UTF-8 bytes compare in that order.
  QList<QByteArray> bytes;
  for (const QString& text : texts) bytes.append(text.toUtf8());
  // Both comparisons are strict, so equal neighbours pass in either direction; the category
  // column, full of repeats, depends on that.
  return std::is_sorted(bytes.begin(), bytes.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? a < b : b < a;
  });
}

// The open add dialog; a closed one lingers hidden until it is deleted.
QDialog* add_dialog(const KeywordEditorDialog& editor) {
  for (QDialog* dialog : editor.findChildren<QDialog*>(QStringLiteral("add_keyword"))) {
    if (dialog->isVisible()) return dialog;
  }
  // Null means that no add dialog is showing, which the tests use as the sign that an entry was
  // accepted.
  return nullptr;
}

// Fills the add dialog and presses Return in the keyword entry.
void add_by_return(KeywordEditorDialog& editor, const QString& keyword, const QString& category) {
  // The click returns with the dialog still open, so the lines below can fill it in.
  editor.btn_add->click();
  QDialog* dialog = add_dialog(editor);
  auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("keyword_entry"));
  entry->setText(keyword);
  auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("category_combo"));
  // findText gives -1 for an unknown category, and that index clears the selection, so a misspelt
  // category acts like an empty field.
  combo->setCurrentIndex(combo->findText(category));
  // Return may be refused with a warning or a question, and then the dialog stays open; the caller
  // has to check which happened.
  QTest::keyClick(entry, Qt::Key_Return);
}

// Lists the keys in the order in which the map is walked, so that a test can check the place of an
// entry by its index.
std::vector<std::string> keys(const OrderedMap<std::string>& keywords) {
  std::vector<std::string> out;
  for (const auto& [keyword, category] : keywords) out.push_back(keyword);
  return out;
}

}  // namespace

class KeywordEditorDialogTest : public QObject, protected testing::WindowFixture {
  Q_OBJECT

 private:
  // Returns null if the window never shows, because QVERIFY cannot be used in a function that
  // returns a value. Callers must check the result before they use it.
  std::unique_ptr<KeywordEditorDialog> make_editor(
      OrderedMap<std::string> keywords = get_default_header_keywords()) {
    auto editor = std::make_unique<KeywordEditorDialog>(
        nullptr, prompts_, std::move(keywords),
        [this](const OrderedMap<std::string>& committed) { committed_.push_back(committed); });
    if (!QTest::qWaitForWindowExposed(editor.get())) return nullptr;
    return editor;
  }

  // One entry per call of the commit callback. It stays empty as long as edits touch only the
  // working copy.
  std::vector<OrderedMap<std::string>> committed_;

 private slots:
  void init() {
    QVERIFY(reset_fixture());
    committed_.clear();
  }
  void cleanup() {
    // Qt Test runs this after each test function, failed or not, so a window still open is asked
    // to close before the next test.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
  }

  void pages_split_and_ordered_by_code_point() {
    auto editor = make_editor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("辞書編集（ヘッダーキーワード編集）"));
    QCOMPARE(editor->size(), QSize(320, 520));
    QCOMPARE(editor->findChild<QLabel*>()->text(),
             QStringLiteral("図面上の抽出するテキストと、\n対応する内部列名の対応表です。"));
    QCOMPARE(editor->notebook->tabText(0), QStringLiteral("日本語ページ"));
    QCOMPARE(editor->notebook->tabText(1), QStringLiteral("英語圏用ページ"));
    QCOMPARE(editor->notebook->currentIndex(), 0);
    QCOMPARE(headings(editor->tree_ja), QStringList({"キーワード", "対応する列名"}));

    const QStringList japanese = column_texts(editor->tree_ja, 0);
    const QStringList english = column_texts(editor->tree_en, 0);
    // 48 and 184 make the 232 built-in entries that the later tests count from.
    QCOMPARE(japanese.size(), 48);
    QCOMPARE(english.size(), 184);
    QVERIFY(is_sorted(japanese, true) && is_sorted(english, true));
    QCOMPARE(english.front(), QStringLiteral("#"));
    // A single Japanese character is enough to put a mixed key on the Japanese page, while Q'TY
    // has none and goes to the English one.
    QVERIFY(japanese.contains(QStringLiteral("部品NO")));
    QVERIFY(english.contains(QStringLiteral("Q'TY")));
    // Code-point order is not dictionary order: メ is U+30E1 and 品 is U+54C1, so katakana comes
    // before kanji.
    QVERIFY(japanese.indexOf(QStringLiteral("メーカ")) < japanese.indexOf(QStringLiteral("品番")));
    const int qty = english.indexOf(QStringLiteral("QTY"));
    QCOMPARE(editor->tree_en->topLevelItem(qty)->text(1), QStringLiteral("数量"));
  }

  void japanese_ranges() {
    // The cases sit on both sides of each border: U+3000 to U+9FFF, U+F900 to U+FAFF and U+FF00 to
    // U+FFEF count as Japanese, their outer neighbours do not. U+20000 lies outside all three, and
    // ÄÖÜ shows that being non-ASCII is not enough.
    const std::pair<const char*, bool> cases[] = {
        {"PARTNO", false}, {"Q'TY", false},  {"部品NO", true},  {"\u2FFF", false},
        {"\u3000", true},  {"\u9FFF", true}, {"\uA000", false}, {"\uF8FF", false},
        {"\uF900", true},  {"\uFAFF", true}, {"\uFB00", false}, {"\uFEFF", false},
        {"A\uFF00", true}, {"\uFFEF", true}, {"\uFFF0", false}, {"\U00020000", false},
        {"ÄÖÜ", false},    {"ｱ", true},
    };
    for (const auto& [keyword, japanese] : cases) {
      // The keyword doubles as the failure message, so a failing run names the case.
      QVERIFY2(_is_japanese_keyword(keyword) == japanese, keyword);
    }
  }

  void headings_sort_each_page_and_column_on_their_own() {
    auto editor = make_editor();
    QVERIFY(editor);
    QTreeWidget* tree = editor->tree_en;
    editor->notebook->setCurrentIndex(1);

    // The page opens in ascending order with no arrow shown, so the first click has to turn it
    // round to descending.
    click_heading(tree, 0);
    QVERIFY(is_sorted(column_texts(tree, 0), false));
    QCOMPARE(headings(tree), QStringList({"キーワード ▼", "対応する列名"}));
    click_heading(tree, 0);
    QVERIFY(is_sorted(column_texts(tree, 0), true));
    QCOMPARE(headings(tree), QStringList({"キーワード ▲", "対応する列名"}));

    // By category, descending; equal categories keep their keyword order.
    click_heading(tree, 1);
    QCOMPARE(headings(tree), QStringList({"キーワード", "対応する列名 ▼"}));
    QVERIFY(is_sorted(column_texts(tree, 1), false));
    QStringList quantity_keys;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      if (tree->topLevelItem(i)->text(1) == QStringLiteral("数量"))
        quantity_keys.append(tree->topLevelItem(i)->text(0));
    }
    QCOMPARE(quantity_keys.size(), 19);
    // Sorting ascending and then reversing the list would leave these equal rows in descending
    // keyword order, so this check rules out that shortcut.
    QVERIFY(is_sorted(quantity_keys, true));

    // The other page keeps its own directions.
    editor->notebook->setCurrentIndex(0);
    click_heading(editor->tree_ja, 0);
    QCOMPARE(headings(editor->tree_ja), QStringList({"キーワード ▼", "対応する列名"}));

    // A refill forgets every direction: the next click is descending again.
    add_by_return(*editor, QStringLiteral("item code"), QStringLiteral("品番"));
    QCOMPARE(headings(tree), QStringList({"キーワード", "対応する列名"}));
    QVERIFY(is_sorted(column_texts(tree, 0), true));
    // The new key brought the English page back to the front, so its heading can be clicked. This
    // column was last sorted descending; had that been remembered, the click would now give
    // ascending.
    click_heading(tree, 1);
    QCOMPARE(headings(tree), QStringList({"キーワード", "対応する列名 ▼"}));
  }

  void double_click_on_a_heading_fits_its_column() {
    auto editor = make_editor();
    QVERIFY(editor);
    QTreeWidget* tree = editor->tree_ja;
    // The width at opening serves as the reference, so the test also requires the column to start
    // out fitted.
    const int fitted = tree->header()->sectionSize(0);
    QVERIFY(fitted >= 30);
    // Moves the width away from the fitted one, for example 100 to 140, so that the double click
    // has something to undo.
    tree->header()->resizeSection(0, fitted + 40);
    double_click_heading(tree, 0);
    QCOMPARE(tree->header()->sectionSize(0), fitted);

    // A width that differs from the fitted one makes an unwanted fit visible: double-clicking a
    // row must leave it alone.
    const int wide = tree->header()->sectionSize(1) + 40;
    tree->header()->resizeSection(1, wide);
    const QRect row = tree->visualItemRect(tree->topLevelItem(0));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(tree->header()->sectionSize(1), wide);
  }

  void add_keeps_places_and_warns_on_an_empty_field() {
    auto editor = make_editor();
    QVERIFY(editor);
    editor->btn_add->click();
    QDialog* dialog = add_dialog(*editor);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("キーワード追加"));
    QCOMPARE(dialog->size(), QSize(400, 170));
    QCOMPARE(dialog->focusWidget(), dialog->findChild<QLineEdit*>(QStringLiteral("keyword_entry")));
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("category_combo"));
    QVERIFY(!combo->isEditable());  // one of the fourteen, nothing typed
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i) offered.append(combo->itemText(i));
    QCOMPARE(offered, QStringList({"品番", "名称", "材質", "数量", "備考", "表面処理", "メーカ",
                                   "型式", "仕様", "図番", "重量", "単価", "区分", "寸法"}));

    // No category: the warning, and the dialog stays with its text.
    auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("keyword_entry"));
    entry->setText(QStringLiteral("x"));
    QTest::keyClick(entry, Qt::Key_Return);
    // QCOMPARE wants the same type on both sides, hence size_t{1} instead of a plain 1.
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].kind, QStringLiteral("warning"));
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("入力エラー"));
    QCOMPARE(prompts_.calls[0].text, QStringLiteral("両方入力してください"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("keyword_entry"))->text(),
             QStringLiteral("x"));
    // Index 0 is 品番, the first of the offered categories, and is what the lookup of X expects
    // below.
    combo->setCurrentIndex(0);
    QTest::keyClick(entry, Qt::Key_Return);
    QTRY_VERIFY(!add_dialog(*editor));
    QCOMPARE(*editor->keywords().find("X"), std::string("品番"));

    // A new key goes last, normalised, and is shown selected on its page.
    add_by_return(*editor, QStringLiteral(" item\u3000code "), QStringLiteral("重量"));
    // The key is normalised before its page is chosen. The typed text holds U+3000, which counts
    // as Japanese, so the raw text would have landed on the other page.
    QCOMPARE(editor->notebook->currentIndex(), 1);
    QCOMPARE(editor->tree_en->currentItem()->text(0), QStringLiteral("ITEMCODE"));

    // An existing one takes another category only after a yes, in its place.
    add_by_return(*editor, QStringLiteral("部品 番号"), QStringLiteral("名称"));
    // No answer is queued for this question, so it counts as No: the category stays 品番 and the
    // dialog stays open.
    QCOMPARE(prompts_.calls.back().kind, QStringLiteral("question"));
    QCOMPARE(prompts_.calls.back().text,
             QStringLiteral(
                 "「部品番号」は既に「品番」として登録されています。\n「名称」に変更しますか？"
                 "\n（この語を使う全ての図面の読み方が変わります）"));
    QVERIFY(add_dialog(*editor));
    QCOMPARE(*editor->keywords().find("部品番号"), std::string("品番"));
    // The refused dialog is still visible, and add_dialog could return it in place of the next
    // one.
    add_dialog(*editor)->close();
    prompts_.yes_no_answers.push_back(true);
    add_by_return(*editor, QStringLiteral("部品 番号"), QStringLiteral("名称"));
    const std::vector<std::string> order = keys(editor->keywords());
    // 232 built-in entries plus X and ITEMCODE make 234; the changed 部品番号 adds none and keeps
    // index 1.
    QCOMPARE(order.size(), size_t{234});
    QCOMPARE(order[232], std::string("X"));
    QCOMPARE(order[233], std::string("ITEMCODE"));
    QCOMPARE(order[1], std::string("部品番号"));
    QCOMPARE(*editor->keywords().find("部品番号"), std::string("名称"));
    QCOMPARE(*editor->keywords().find("ITEMCODE"), std::string("重量"));
    QVERIFY(column_texts(editor->tree_en, 0).contains(QStringLiteral("ITEMCODE")));
    // OK was not pressed, so none of these edits may have reached the commit callback.
    QVERIFY(committed_.empty());
  }

  void delete_takes_the_selected_rows_of_the_shown_page() {
    auto editor = make_editor();
    QVERIFY(editor);
    // With no row selected the button must change nothing.
    editor->btn_delete->click();
    QCOMPARE(editor->keywords().size(), size_t{232});

    // This selection ends up on the hidden page and must survive the delete, which the unchanged
    // count of 48 shows below.
    editor->tree_ja->topLevelItem(0)->setSelected(true);
    editor->notebook->setCurrentIndex(1);
    // Rows with gaps between them would expose a delete that goes by row number while earlier
    // removals shift the rest.
    for (int row : {0, 5, 9}) editor->tree_en->topLevelItem(row)->setSelected(true);
    // The texts are copied before the click, because the rows are gone afterwards.
    const QStringList gone = {editor->tree_en->topLevelItem(0)->text(0),
                              editor->tree_en->topLevelItem(5)->text(0),
                              editor->tree_en->topLevelItem(9)->text(0)};
    editor->btn_delete->click();
    // 232 less the three English rows is 229, and that page shrinks from 184 to 181.
    QCOMPARE(editor->keywords().size(), size_t{229});
    for (const QString& keyword : gone) {
      QVERIFY(!editor->keywords().contains(keyword.toStdString()));
    }
    QCOMPARE(editor->tree_en->topLevelItemCount(), 181);
    QCOMPARE(editor->tree_ja->topLevelItemCount(), 48);
    QVERIFY(prompts_.calls.empty());
  }

  void reset_asks_and_takes_the_built_in_entries() {
    // Starting from a single entry makes it plain whether a reset took place.
    auto editor = make_editor({{"ONLY", "品番"}});
    QVERIFY(editor);
    editor->btn_reset->click();  // answered No
    QCOMPARE(editor->keywords().size(), size_t{1});
    prompts_.yes_no_answers.push_back(true);
    editor->btn_reset->click();
    // Both clicks ask, so the refused question is call 0 and the accepted one is call 1.
    QCOMPARE(prompts_.calls.size(), size_t{2});
    QCOMPARE(prompts_.calls[1].kind, QStringLiteral("question"));
    QCOMPARE(prompts_.calls[1].title, QStringLiteral("確認"));
    QCOMPARE(prompts_.calls[1].text,
             QStringLiteral("初期値に戻しますか？\n追加したキーワードは全て消えます。"));
    QVERIFY(editor->keywords() == get_default_header_keywords());
    // The tree has to be refilled as well, not just the working copy.
    QCOMPARE(editor->tree_en->topLevelItemCount(), 184);
    QVERIFY(committed_.empty());
  }

  void help_lines() {
    auto editor = make_editor();
    QVERIFY(editor);
    editor->btn_help->click();
    QCOMPARE(prompts_.calls.size(), size_t{1});
    QCOMPARE(prompts_.calls[0].kind, QStringLiteral("info"));
    QCOMPARE(prompts_.calls[0].title, QStringLiteral("使い方"));
    // The whole text is compared, so blank lines and the two-space indents count too.
    QCOMPARE(prompts_.calls[0].text,
             QStringList({"【辞書編集の使い方】",
                          "",
                          "図面上の抽出したいテキストと、内部カテゴリ名の対応表です。",
                          "",
                          "■ 変換の流れ",
                          "  図面の抽出したいテキスト",
                          "    → 正規化（スペース除去・大文字化をします）",
                          "    → この辞書で登録されたものを検索",
                          "    → カテゴリに変換（この辞書で登録した列名に変換します）",
                          "",
                          "■ 例",
                          "  図面に \"PART NO\" → 辞書で「品番」カテゴリに変換",
                          "  図面に \"部品番号\" → 辞書で「品番」カテゴリに変換",
                          "",
                          "■ 操作方法",
                          "  ・追加： [追加] ボタンで新しいキーワードを登録",
                          "  ・削除： 行を選択して [削除] ボタン",
                          "  ・並び替え： ヘッダーをクリックで昇順/降順",
                          "  ・列幅調整： ヘッダーの境界をダブルクリック",
                          "",
                          "■ 客先特有の表示名変更は？",
                          "  → ツールバーの「客先テンプレート」で設定できます。"})
                 .join(QLatin1Char('\n')));
  }

  // Through the window: OK replaces the store's dictionary and writes it
  // into the settings file; the close box leaves both as they were.
  void ok_commits_and_saves_the_close_box_drops() {
    store_ = std::make_unique<SettingsStore>(settings_path(), warnings_);
    // The window is given the store itself, so the store must exist first and outlive the window.
    OstrelApp window(*store_, prompts_, QString(), false);
    store_->set_keywords(make_keyword_dictionary({{"品番", "品番"}, {"QTY", "数量"}}));
    // Asks the store afresh on each call and returns a copy, so a dictionary replaced by OK is
    // seen the next time.
    const auto current = [this] { return store_->get_keywords()->keywords(); };

    const auto open_editor = [&window] {
      window.btn_keyword_edit->click();
      // The dialog has no meta-object of its own: found by name.
      auto* editor = static_cast<KeywordEditorDialog*>(
          window.findChild<QDialog*>(QStringLiteral("keyword_editor")));
      // A closed editor may still be found by name until it is deleted, so a hidden one does not
      // count as open.
      return editor && editor->isVisible() ? editor : nullptr;
    };

    KeywordEditorDialog* editor = open_editor();
    QVERIFY(editor);
    QVERIFY(editor->isModal());
    // This yes is used up by the reset question, so the close that follows finds the queue empty
    // and is refused.
    prompts_.yes_no_answers.push_back(true);
    editor->btn_reset->click();
    editor->close();  // asks first: no keeps the editor with its edits
    QVERIFY(editor->isVisible());
    QCOMPARE(prompts_.calls.back().text,
             QStringLiteral("辞書の変更はまだ保存されていません。\n変更を破棄して閉じますか？"));
    prompts_.yes_no_answers.push_back(true);
    editor->close();
    // The dialog is deleted some time after it closes, so the check waits until it can no longer
    // be found. Otherwise the next open_editor might pick up the old one.
    QTRY_VERIFY(!window.findChild<QDialog*>(QStringLiteral("keyword_editor")));
    // The reset had put the built-in entries into the working copy, yet the store still holds its
    // two.
    QCOMPARE(current().size(), size_t{2});
    // Neither set_keywords nor the discarded edits may create the file; only OK writes it in this
    // test.
    QVERIFY(!QFile::exists(settings_path()));

    editor = open_editor();
    QVERIFY(editor);
    QCOMPARE(editor->tree_en->topLevelItemCount(), 1);
    add_by_return(*editor, QStringLiteral("part no"), QStringLiteral("品番"));
    editor->tree_en->clearSelection();                    // the new PARTNO is shown selected
    editor->tree_en->topLevelItem(1)->setSelected(true);  // QTY, after PARTNO
    // Delete works on the shown page, so the English one is chosen explicitly.
    editor->notebook->setCurrentIndex(1);
    editor->btn_delete->click();
    // No answer is queued here, so OK must close without asking; a question would count as No and
    // keep the editor open.
    editor->btn_ok->click();
    QTRY_VERIFY(!window.findChild<QDialog*>(QStringLiteral("keyword_editor")));
    QVERIFY(current() == OrderedMap<std::string>({{"品番", "品番"}, {"PARTNO", "品番"}}));

    // Comparing the exact text pins the order of the keys and the indent as well as the values:
    // PARTNO follows 品番 because it was added last, and the deleted QTY is gone.
    QCOMPARE(QString::fromStdString(testing::file_text(settings_path())), QStringLiteral(R"({
  "header_keywords": {
    "品番": "品番",
    "PARTNO": "品番"
  },
  "customer_templates": {},
  "active_customer": null,
  "font_scale": 0.6,
  "default_column_order": null,
  "default_column_visible": null,
  "show_open_help": true,
  "color_theme": "light",
  "layout_analysis": true,
  "recent_files": []
})"));

    // Reset and OK write all 232 built-in entries.
    editor = open_editor();
    QVERIFY(editor);
    prompts_.yes_no_answers.push_back(true);
    editor->btn_reset->click();
    editor->btn_ok->click();
    // Read back from the settings file right after the click, so OK must have saved before it
    // returned.
    QCOMPARE(testing::saved_settings(*dir_)["header_keywords"].size(), size_t{232});
    QVERIFY(current() == get_default_header_keywords());
  }
};

// Supplies a main with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(KeywordEditorDialogTest)
#include "keyword_editor_dialog_test.moc"
