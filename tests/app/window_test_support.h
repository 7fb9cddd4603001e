// Helpers shared by the tests that drive the main window.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/settings_store.h"
#include "fake_prompts.h"
#include "tests/engine/dxf_builder.h"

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

// Writes the bytes to a file of that name in `dir` and returns its path.
inline QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(bytes);
  return file.fileName();
}

// The settings file the window saved in `dir`, or null when there is none.
inline nlohmann::ordered_json saved_settings(const QTemporaryDir& dir) {
  QFile file(dir.filePath(QStringLiteral("bom_settings.json")));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  return nlohmann::ordered_json::parse(file.readAll().toStdString());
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

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SettingsStore> store_;
  FakePrompts prompts_;
  std::ostringstream warnings_;
};

// Keys reach the window's shortcuts only while it is the active window.
inline void press(QWidget* window, Qt::Key key) {
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, key, Qt::ControlModifier);
}

}  // namespace ostrel::testing
