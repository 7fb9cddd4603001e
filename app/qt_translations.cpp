/*
 * Loads Qt's Japanese catalogue from the first of two folders that has it and installs it on the
 * application.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ostrel {

bool install_qt_translations(QCoreApplication& application) {
  // installTranslator takes no ownership; the application as parent keeps the translator alive
  // after this function returns.
  auto* translator = new QTranslator(&application);
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  for (const QString& folder :
       {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    // qt_ja is the catalogue that brings qtbase_ja and its siblings along.
    if (translator->load(japanese, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
      return QCoreApplication::installTranslator(translator);
    }
  }
  delete translator;
  return false;
}

}  // namespace ostrel
