// The column selector on the offscreen platform, driven by real clicks: what
// it lists at start, what each action switches or moves, and that every
// change is stored, saved and announced exactly once.
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/panels/column_selector.h"
#include "app/settings_store.h"
#include "tests/support/column_lines.h"

using namespace ostrel;

namespace {

// The lines as "<mark><name>", top to bottom.
QStringList lines(const ColumnSelector& selector) {
  // Mark (tree column 0) and name (tree column 1) are joined without a separator, so one list
  // comparison checks order, ticks and names together.
  QStringList out;
  for (int i = 0; i < selector.tree()->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* line = selector.tree()->topLevelItem(i);
    out.append(line->text(0) + line->text(1));
  }
  return out;
}

// Asks the selector's public getter and not the tree, so a test can hold what is reported against
// what lines() reads from the screen.
QStringList selected(const ColumnSelector& selector) {
  QStringList out;
  for (const std::string& name : selector.get_selected_columns()) {
    out.append(QString::fromStdString(name));
  }
  return out;
}

// The rectangle is in viewport coordinates and spans the tree's columns, so five pixels in from
// its right edge falls on the name and not on the mark: a click there has to switch the line too.
// The index must name an existing line.
void click_line(ColumnSelector& selector, int index) {
  QTreeWidget* tree = selector.tree();
  const QRect rect = tree->visualItemRect(tree->topLevelItem(index));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    QPoint(rect.right() - 5, rect.center().y()));
}

// Reads the selection, not the current item, and gives -1 when nothing is selected, as after a
// template has been applied.
int selected_line(const ColumnSelector& selector) {
  const QList<QTreeWidgetItem*> items = selector.tree()->selectedItems();
  return items.isEmpty() ? -1 : selector.tree()->indexOfTopLevelItem(items.front());
}

// The eight default columns on, then every other category off.
const QStringList DEFAULT_LINES = {
    "◉連番", "◉部品No.", "◉部品名称", "◉数量", "◉メーカ", "◉表面処理", "◉備考", "◉型式・仕様・図番",
    "◌品番", "◌名称",    "◌材質",     "◌型式", "◌仕様",   "◌図番",     "◌重量", "◌単価",
    "◌区分", "◌寸法"};

}  // namespace

// QTest calls init() before each test and each data row, so a test starts with an empty directory,
// a new store and no notices. make() then builds the selector, and its callback records the
// settings file at every notice.
class ColumnSelectorTest : public QObject {
  Q_OBJECT

 private:
  // Without arguments both optionals are empty, which stands for nothing stored. The selector has
  // no parent, so the returned pointer is its sole owner, and it dies at the end of the test,
  // before init() replaces the store it refers to. Null means the window was not exposed in time;
  // callers check for that first.
  std::unique_ptr<ColumnSelector> make(
      const std::optional<std::vector<std::string>>& order = std::nullopt,
      const std::optional<OrderedMap<bool>>& visible = std::nullopt) {
    auto selector = std::make_unique<ColumnSelector>(
        nullptr, *store_,
        [this] {
          // By the time the window hears of it, the file holds the change.
          QFile file(store_->settings_file());
          // One entry is added per notice even if the file cannot be opened (then a null value),
          // so the vector's size is the number of notices.
          saved_at_notice_.push_back(
              file.open(QIODevice::ReadOnly)
                  ? nlohmann::ordered_json::parse(file.readAll().toStdString())
                  : nlohmann::ordered_json());
        },
        order, visible);
    selector->resize(300, 320);
    selector->show();
    if (!QTest::qWaitForWindowExposed(selector.get())) return nullptr;
    return selector;
  }

  // The order and ticks the last notice found in the file, as lines.
  QStringList saved_lines() const {
    // Looks each name of the stored order up in the stored visibility map, so comparing with
    // lines() checks both keys at once. The map must hold an entry for every name in the order,
    // because operator[] on a const object does not add a missing key.
    if (saved_at_notice_.empty()) return {};
    const auto& file = saved_at_notice_.back();
    QStringList out;
    const auto& visible = file["default_column_visible"];
    for (const auto& name : file["default_column_order"]) {
      out.append(QString::fromUtf8(visible[name.get<std::string>()].get<bool>() ? "◉" : "◌") +
                 QString::fromStdString(name.get<std::string>()));
    }
    return out;
  }

  // Kept as a member because QTemporaryDir deletes its directory when it is destroyed.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SettingsStore> store_;
  std::ostringstream warnings_;
  std::vector<nlohmann::ordered_json> saved_at_notice_;

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // The path names a file that does not exist yet, so its mere existence later tells that
    // something was saved.
    store_ = std::make_unique<SettingsStore>(dir_->filePath(QStringLiteral("bom_settings.json")),
                                             warnings_);
    saved_at_notice_.clear();
  }

  // An empty optional (nothing stored) and an empty vector (an order stored without names) are
  // separate cases here, and both lead to the default order.
  void starting_order_and_ticks_data() {
    QTest::addColumn<std::optional<std::vector<std::string>>>("order");
    QTest::addColumn<std::optional<OrderedMap<bool>>>("visible");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing stored") << std::optional<std::vector<std::string>>()
                                    << std::optional<OrderedMap<bool>>() << DEFAULT_LINES;
    QStringList two_off = DEFAULT_LINES;
    two_off[1] = QStringLiteral("◌部品No.");
    two_off[6] = QStringLiteral("◌備考");
    QTest::newRow("empty order, map switches two off")
        << std::optional<std::vector<std::string>>(std::vector<std::string>{})
        << std::optional<OrderedMap<bool>>(
               OrderedMap<bool>{{"部品No.", false}, {"備考", false}, {"数量", true}})
        << two_off;
    // The second 数量 is dropped and the first keeps its place. 材質 is off by the map, while 数量 and
    // 連番 are not in it and so are on; the remaining categories follow.
    QTest::newRow("stored order; a name missing from the map is on; a repeat is listed once")
        << std::optional<std::vector<std::string>>({"数量", "材質", "連番", "数量"})
        << std::optional<OrderedMap<bool>>(OrderedMap<bool>{{"材質", false}})
        << testing::then_other_categories({"◉数量", "◌材質", "◉連番"});
    // Written out in full: 連番 is on because the order has it, 重量 takes its usual place as the
    // twelfth line and is on by the map, and the other thirteen are off.
    QTest::newRow("a category the order lacks is off unless the map turns it on")
        << std::optional<std::vector<std::string>>({"連番"})
        << std::optional<OrderedMap<bool>>(OrderedMap<bool>{{"重量", true}})
        << QStringList({"◉連番", "◌品番", "◌名称", "◌材質", "◌数量", "◌備考", "◌表面処理",
                        "◌メーカ", "◌型式", "◌仕様", "◌図番", "◉重量", "◌単価", "◌区分", "◌寸法"});
  }
  void starting_order_and_ticks() {
    QFETCH(std::optional<std::vector<std::string>>, order);
    QFETCH(std::optional<OrderedMap<bool>>, visible);
    QFETCH(QStringList, expected);
    auto selector = make(order, visible);
    QVERIFY(selector);
    QCOMPARE(lines(*selector), expected);
    // The names get_selected_columns must return are derived from the expected lines: those with a
    // filled mark, less that one character.
    QStringList ticked;
    for (const QString& line : expected) {
      if (line.startsWith(QStringLiteral("◉"))) ticked.append(line.mid(1));
    }
    QCOMPARE(selected(*selector), ticked);
    // Filling the selector from stored values is not a change, so it neither notifies nor creates
    // the file.
    QVERIFY(saved_at_notice_.empty());
    QVERIFY(!QFile::exists(store_->settings_file()));
    QCOMPARE(selector->tree()->headerItem()->text(0), QStringLiteral("表示"));
    QCOMPARE(selector->tree()->headerItem()->text(1), QStringLiteral("カテゴリ"));
  }

  void a_click_switches_the_line_and_selects_it() {
    auto selector = make();
    QVERIFY(selector);
    click_line(*selector, 2);
    QCOMPARE(lines(*selector)[2], QStringLiteral("◌部品名称"));
    QCOMPARE(selected_line(*selector), 2);
    // Counting after each click catches a doubled notice as well as a missing one.
    QCOMPARE(saved_at_notice_.size(), size_t{1});
    QCOMPARE(saved_lines(), lines(*selector));

    click_line(*selector, 2);
    QCOMPARE(lines(*selector), DEFAULT_LINES);
    QCOMPARE(saved_at_notice_.size(), size_t{2});
    QCOMPARE(saved_lines(), DEFAULT_LINES);

    // The headings switch nothing (every category listed, the view has no
    // empty space left below its lines).
    QTest::mouseClick(selector->tree()->header()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(saved_at_notice_.size(), size_t{2});
  }

  void buttons_move_and_switch_the_selected_line() {
    auto selector = make();
    QVERIFY(selector);
    // Nothing selected: no button does anything.
    for (QPushButton* button : {selector->btn_up, selector->btn_down, selector->btn_toggle}) {
      button->click();
    }
    QVERIFY(saved_at_notice_.empty());

    // The buttons work on the selected line, and setCurrentItem selects it as well.
    selector->tree()->setCurrentItem(selector->tree()->topLevelItem(0));
    selector->btn_up->click();  // already on top
    QVERIFY(saved_at_notice_.empty());
    QVERIFY(!QFile::exists(store_->settings_file()));

    selector->btn_down->click();
    selector->btn_down->click();
    QCOMPARE(selected_line(*selector), 2);
    selector->btn_toggle->click();
    QCOMPARE(lines(*selector).mid(0, 3), QStringList({"◉部品No.", "◉部品名称", "◌連番"}));
    QCOMPARE(selected_line(*selector), 2);
    QCOMPARE(saved_at_notice_.size(), size_t{3});
    QCOMPARE(saved_lines(), lines(*selector));
    QCOMPARE(selected(*selector).front(), QStringLiteral("部品No."));

    selector->tree()->setCurrentItem(selector->tree()->topLevelItem(17));
    selector->btn_down->click();  // already at the bottom
    selector->btn_up->click();
    QCOMPARE(lines(*selector)[16], QStringLiteral("◌寸法"));
    QCOMPARE(selected_line(*selector), 16);
    QCOMPARE(saved_at_notice_.size(), size_t{4});
  }

  void a_template_replaces_everything_with_one_notice() {
    auto selector = make();
    QVERIFY(selector);
    selector->tree()->setCurrentItem(selector->tree()->topLevelItem(3));
    selector->apply_template({"備考", "連番", "数量"}, OrderedMap<bool>{{"連番", false}});
    QCOMPARE(lines(*selector), testing::then_other_categories({"◉備考", "◌連番", "◉数量"}));
    QCOMPARE(selected_line(*selector), -1);
    QCOMPARE(saved_at_notice_.size(), size_t{1});
    QCOMPARE(saved_lines(), lines(*selector));
    // Fourteen categories plus 連番. The template's 備考 and 数量 are categories already, and default
    // columns such as 部品No. are gone.
    QCOMPARE(store_->get_column_order()->size(), size_t{15});

    // Every column off leaves nothing to write.
    selector->apply_template({"連番"}, OrderedMap<bool>{{"連番", false}});
    // The single ordered column is off by the map and the added categories are off by default, so
    // nothing is left; the change is still announced.
    QVERIFY(selector->get_selected_columns().empty());
    QCOMPARE(saved_at_notice_.size(), size_t{2});
  }

  void double_click_on_a_heading_fits_its_column() {
    auto selector = make({{"連番", "数量"}});
    QVERIFY(selector);
    QHeaderView* header = selector->tree()->header();
    QCOMPARE(header->sectionSize(0), 40);
    QCOMPARE(header->sectionSize(1), 100);
    selector->apply_template({"連番", "型式・仕様・図番ほか長い名前"}, std::nullopt);
    // Applying the template gave a notice of its own; clearing it lets the last check speak for
    // the double click alone.
    saved_at_notice_.clear();
    const QFontMetrics metrics(selector->tree()->font());
    // Fifty pixels into a section 100 wide is its middle, clear of the borders where a header
    // resizes sections.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(1) + 50, 5));
    // The fitted width is that of the longest name in the list plus 20 pixels.
    QCOMPARE(header->sectionSize(1),
             metrics.horizontalAdvance(QStringLiteral("型式・仕様・図番ほか長い名前")) + 20);
    QVERIFY(saved_at_notice_.empty());
  }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ColumnSelectorTest)
#include "column_selector_test.moc"
