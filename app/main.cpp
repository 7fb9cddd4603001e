#include <QApplication>

#include "app/main_window.h"
#include "app/prompts.h"
#include "app/qt_translations.h"
#include "app/settings_store.h"
#include "app/ui_text.h"
#include "engine/large_arrays.h"
#include "platform/process.h"
#include "platform/single_instance.h"

int main(int argc, char* argv[]) {
  ostrel::return_freed_large_blocks();
  // The program starts without a splash screen, so there is none to close.
  const ostrel::InstanceCheck instance = ostrel::_acquire_single_instance_mutex();
  {
    QApplication application(argc, argv);
    ostrel::install_qt_translations(application);
    ostrel::QtPrompts prompts;
    if (instance == ostrel::InstanceCheck::already_running) {
      prompts.show_warning(nullptr, ostrel::ui_text::app_name(),
                           ostrel::ui_text::already_running());
      return 0;
    }
    // Only the first argument counts: a drawing to open at start.
    const QStringList arguments = QApplication::arguments();
    const QString initial_file = arguments.size() > 1 ? arguments[1] : QString();

    ostrel::SettingsStore settings(ostrel::default_settings_file());
    ostrel::OstrelApp app(settings, prompts, initial_file);
    app.run();
  }
  ostrel::_cleanup_exit();
}
