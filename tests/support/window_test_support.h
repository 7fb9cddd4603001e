// Helpers shared by the tests that drive the main window.
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>
#include <sstream>

#include "app/main_window.h"
#include "app/panels/bom_table_panel.h"
#include "app/settings_store.h"
#include "tests/support/dxf_builder.h"
#include "tests/support/fake_prompts.h"
#include "tests/support/settings_file.h"

namespace ostrel::testing {

struct TextEntity {
  double x, y;
  const char* text;
};

// The bytes of a drawing of TEXT entities 2.5 units high and LINE entities
// (x1, y1, x2, y2).
inline QByteArray dxf_bytes(std::initializer_list<TextEntity> texts,
                            std::initializer_list<std::array<double, 4>> lines = {}) {
  DxfBuilder dxf;
  dxf.section("ENTITIES");
  for (const auto& [x, y, text] : texts) dxf.text(x, y, 2.5, text);
  for (const auto& [x1, y1, x2, y2] : lines) dxf.line(x1, y1, x2, y2);
  return QByteArray::fromStdString(dxf.endsec().str());
}

// A list that stands above its header, where only the layout-aware reading
// looks.
inline QByteArray upward_list() {
  return dxf_bytes({{10, 100, "品番"},
                    {40, 100, "品名"},
                    {90, 100, "数量"},
                    {10, 110, "1"},
                    {40, 110, "ボルト"},
                    {90, 110, "4"},
                    {10, 120, "2"},
                    {40, 120, "ナット"},
                    {90, 120, "8"}});
}

// A drawing whose parts list (品番 1 and 2, from X 510 to 590 and Y 280 to
// 300) is on the paper-space layout *Paper_Space1, its own entities a note
// and a line.
inline QByteArray list_on_another_layout() {
  DxfBuilder dxf;
  dxf.section("BLOCKS").block("*Paper_Space", 0, 0).endblk().block("*Paper_Space1", 0, 0);
  dxf.text(510, 300, 2.5, "品番").text(540, 300, 2.5, "品名").text(590, 300, 2.5, "数量");
  dxf.text(510, 290, 2.5, "1").text(540, 290, 2.5, "ボルト").text(590, 290, 2.5, "4");
  dxf.text(510, 280, 2.5, "2").text(540, 280, 2.5, "ナット").text(590, 280, 2.5, "8");
  dxf.endblk().endsec().section("ENTITIES").text(0, 0, 2.5, "注記").line(0, 0, 50, 50);
  return QByteArray::fromStdString(dxf.endsec().str());
}

// What every window test function starts from: an empty settings folder and
// fresh scripted prompts. A test class derives from it and calls
// reset_fixture() from init().
class WindowFixture {
 protected:
  bool reset_fixture() {
    dir_ = std::make_unique<QTemporaryDir>();
    prompts_ = FakePrompts();
    return dir_->isValid();
  }

  QString settings_path() const { return dir_->filePath(QStringLiteral("bom_settings.json")); }

  // A shown window over a fresh store of the settings file in dir_, which
  // holds `settings` first; null when the window could not be shown.
  std::unique_ptr<OstrelApp> show_window(const QByteArray& settings,
                                         const QString& initial_file = {},
                                         bool ask_customer = false) {
    write_file(*dir_, QStringLiteral("bom_settings.json"), settings);
    store_ = std::make_unique<SettingsStore>(settings_path(), warnings_);
    auto window = std::make_unique<OstrelApp>(*store_, prompts_, initial_file, ask_customer);
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SettingsStore> store_;
  FakePrompts prompts_;
  std::ostringstream warnings_;
};

// The headings of the output preview, left to right.
inline QStringList preview_headings(const OstrelApp& window) {
  const QAbstractItemModel& model = *window.table_panel->view()->model();
  QStringList headings;
  for (int c = 0; c < model.columnCount(); ++c) {
    headings.append(model.headerData(c, Qt::Horizontal).toString());
  }
  return headings;
}

// Keys reach the window's shortcuts only while it is the active window.
inline void press(QWidget* window, Qt::Key key) {
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, key, Qt::ControlModifier);
}

}  // namespace ostrel::testing
