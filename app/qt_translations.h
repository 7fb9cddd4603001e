// Qt's own texts (the file chooser, the standard buttons of message boxes
// and questions) in Japanese, from the translations installed with Qt.
#pragma once

class QCoreApplication;

namespace ostrel {

// Installs Qt's Japanese translations on the application, looked for beside
// the program first, then where Qt keeps them. False when none was found:
// Qt's texts then stay in English.
bool install_qt_translations(QCoreApplication& application);

}  // namespace ostrel
