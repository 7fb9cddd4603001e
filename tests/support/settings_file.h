// Files of the desktop tests: fixtures written into a temporary folder and
// the settings file read back.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <string>

namespace ostrel::testing {

// Writes the bytes to a file of that name in `dir` and returns its path;
// empty when it cannot be written.
inline QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(bytes);
  return file.fileName();
}

// The file's bytes, or "<missing>" when it cannot be read.
inline std::string file_text(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

// The settings file saved in `dir`, or null when there is none.
inline nlohmann::ordered_json saved_settings(const QTemporaryDir& dir) {
  QFile file(dir.filePath(QStringLiteral("bom_settings.json")));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  return nlohmann::ordered_json::parse(file.readAll().toStdString());
}

}  // namespace ostrel::testing
