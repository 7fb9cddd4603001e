// open_check <drawing.dxf> [--layout]: the time the window takes to open a
// drawing (read and detection on a worker, then the preview drawn and the
// table shown) beside the command line's read and extraction of the same
// file, wall and CPU time, best of three each; on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <string>

#include "app/main_window.h"
#include "app/prompts.h"
#include "app/settings_store.h"
#include "engine/extraction.h"

namespace {

struct Time {
  double wall = 1e300;  // seconds
  double cpu = 1e300;   // seconds of every thread of the process
};

template <typename Run>
Time best_of_three(const Run& run) {
  Time best;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    run();
    best.wall = std::min(
        best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    best.cpu = std::min(best.cpu, static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC);
  }
  return best;
}

// Says every message on standard error instead of showing a box.
class ConsolePrompts : public ostrel::QtPrompts {
 public:
  void show_error(QWidget*, const QString& title, const QString& text) override {
    std::cerr << title.toStdString() << ": " << text.toStdString() << "\n";
  }
  void show_warning(QWidget* parent, const QString& title, const QString& text) override {
    show_error(parent, title, text);
  }
  void show_info(QWidget* parent, const QString& title, const QString& text) override {
    show_error(parent, title, text);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const bool layout = argc == 3 && std::string(argv[2]) == "--layout";
  if (argc != 2 && !layout) {
    std::cerr << "usage: open_check <drawing.dxf> [--layout]\n";
    return 2;
  }
  const std::string drawing = argv[1];
  ostrel::ExtractionOptions options;
  if (layout) options.layout = ostrel::LayoutStrategies();
  const Time read = best_of_three([&] { ostrel::extract_drawing(drawing, options); });

  QTemporaryDir settings_folder;
  ostrel::SettingsStore settings(settings_folder.filePath(QStringLiteral("bom_settings.json")));
  settings.set_show_open_help(false);
  settings.set_layout_analysis(layout);
  ConsolePrompts prompts;
  ostrel::OstrelApp window(settings, prompts, QString(), false);
  const QString path = QString::fromLocal8Bit(argv[1]);
  const Time open = best_of_three([&] { window._open_file(path); });

  std::cout << drawing << (layout ? " (layout-aware reading)" : "") << ": read and extraction "
            << read.wall << " s (CPU " << read.cpu << " s), window open " << open.wall << " s (CPU "
            << open.cpu << " s), ratio " << open.wall / read.wall << " wall, "
            << open.cpu / read.cpu << " CPU\n";
  return 0;
}
