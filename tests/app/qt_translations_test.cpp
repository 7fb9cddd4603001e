// Qt's own dialogs speak Japanese once the translations are installed.
#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

#include "app/qt_translations.h"

namespace ostrel {

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void standard_buttons_are_japanese() {
    // The translators must be in place before the box is built, since its standard buttons get
    // their texts on creation.
    QVERIFY(install_qt_translations(*QCoreApplication::instance()));
    QMessageBox question(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    // Only a part is compared, as the translated text may carry a shortcut mark.
    QVERIFY2(question.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")),
             qPrintable(question.button(QMessageBox::Yes)->text()));
    QVERIFY2(question.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")),
             qPrintable(question.button(QMessageBox::No)->text()));
  }
};

}  // namespace ostrel

// Creates the application object that instance() returns before the slot runs.
QTEST_MAIN(ostrel::QtTranslationsTest)
#include "qt_translations_test.moc"
