// The drawing preview's plot area painted into an offscreen image.
// - 1 M rule-line segments and 100 k texts with their dots on an A0 sheet, at
//   the fitted view and zoomed in 10 times about the centre;
// - the repaint of a rectangle drag, which reuses the cached drawing;
// - a generated drawing of 1 M entities (bench/make_drawing's kind; about
//   4 M segments and 900 k texts on a sheet of 10 000 units) read by the
//   engine and shown by the preview panel: drawn afresh (render_texts, as on
//   opening it), painted at the fitted view and zoomed in, a wheel step
//   while the view moves, and the "線分表示" toggle.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/panels/dxf_canvas_panel.h"
#include "app/panels/plot_area.h"
#include "app/settings_store.h"
#include "bench/drawing_generator.h"
#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"

namespace ostrel::bench {
namespace {

constexpr int WIDTH = 1200, HEIGHT = 900;
constexpr double SHEET_W = 1189.0, SHEET_H = 841.0;  // A0 in drawing units (mm)
constexpr std::size_t SEGMENTS = 1'000'000;
constexpr std::size_t TEXTS = 100'000;

PlotContent make_content(bool with_texts, double max_length) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(0.0, SHEET_W), y(0.0, SHEET_H), length(1.0, max_length);
  std::bernoulli_distribution horizontal(0.5);
  PlotContent content;
  content.line_color = QColor(0xC8, 0xA0, 0x80);
  content.dot_color = content.data_color = QColor(0x00, 0x72, 0xB2);
  content.header_color = QColor(0xD5, 0x5E, 0x00);
  content.lines.reserve(SEGMENTS);
  for (std::size_t i = 0; i < SEGMENTS; ++i) {
    const QPointF start(x(random), y(random));
    const double l = length(random);
    content.lines.emplace_back(start, start + (horizontal(random) ? QPointF(l, 0) : QPointF(0, l)));
  }
  if (with_texts) {
    const QString words[] = {QStringLiteral("ボルト M8×20"), QStringLiteral("SS400"),
                             QStringLiteral("12"), QStringLiteral("六角ナット"),
                             QStringLiteral("A-1024-03")};
    std::uniform_int_distribution<int> word(0, 4);
    std::uniform_real_distribution<double> size(4.0, 6.0), height(2.5, 5.0);
    // Half the texts repeat a few words, half are all different (part and
    // drawing numbers).
    for (std::size_t i = 0; i < TEXTS; ++i) {
      const QPointF pos(x(random), y(random));
      const QString text =
          i % 2 ? words[word(random)] : QStringLiteral("P-%1").arg(i, 6, 10, QLatin1Char('0'));
      content.texts.push_back({pos, text, size(random), i % 50 == 0, height(random)});
      content.dots.push_back(pos);
    }
  }
  return content;
}

// state.range(0): 1 for the fitted view, 10 for a view zoomed in 10 times;
// state.range(1): the longest segment, 2 or 40 units (about as many pixels at
// the fitted view, where the long ones cover the sheet 20 times over).
void paint(benchmark::State& state, bool with_texts) {
  PlotArea ax;
  ax.resize(WIDTH, HEIGHT);
  ax.set_content(make_content(with_texts, static_cast<double>(state.range(1))));
  const RectBounds fitted = ax.view();
  const double zoom = static_cast<double>(state.range(0));
  const double cx = (fitted.x_min + fitted.x_max) / 2, cy = (fitted.y_min + fitted.y_max) / 2;
  const double hw = (fitted.x_max - fitted.x_min) / (2 * zoom);
  const double hh = (fitted.y_max - fitted.y_min) / (2 * zoom);
  ax.set_view({cx - hw, cy - hh, cx + hw, cy + hh});

  QImage image(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    ax.paint_content(image);
  }
}

void BM_LinesOnly(benchmark::State& state) { paint(state, false); }
void BM_FullDrawing(benchmark::State& state) { paint(state, true); }

// What a motion event of a rectangle drag costs: the widget's paint with the
// drawing already cached, the rectangle drawn on top.
void BM_RepaintCached(benchmark::State& state) {
  PlotArea ax;
  ax.resize(WIDTH, HEIGHT);
  ax.set_content(make_content(true, 40.0));
  QImage image(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
  ax.add_overlay([](QPainter& painter) {
    painter.setPen(QPen(Qt::magenta, 2.0, Qt::DashLine));
    painter.drawRect(QRectF(300, 200, 400, 300));
  });
  ax.render(&image);  // fills the cache
  for (auto _ : state) ax.render(&image);
}

// The generated drawing of 1 M entities, read once, shown in a panel of the
// main window's preview size.
struct Generated {
  QTemporaryDir dir;
  std::ostringstream warnings;
  std::unique_ptr<SettingsStore> settings;
  AppState state;
  std::unique_ptr<DxfCanvasPanel> panel;

  Generated() {
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("1m.dxf")).toStdString();
    bench::DrawingShape shape;
    shape.target_entities = 1'000'000;
    shape.target_bytes = SIZE_MAX;
    std::ofstream(path, std::ios::binary) << bench::generate_drawing(shape);
    state.texts = parse_dxf(path);
    state.segments = parse_geometry(path);
    settings = std::make_unique<SettingsStore>(
        QDir(dir.path()).filePath(QStringLiteral("bom_settings.json")), warnings);
    panel = std::make_unique<DxfCanvasPanel>(state, *settings);
    panel->ax->resize(PREVIEW_WIDTH, PREVIEW_HEIGHT);
    panel->render_texts(state.texts);
  }
  // The preview's plot area in a 1200 x 800 window.
  static constexpr int PREVIEW_WIDTH = 620, PREVIEW_HEIGHT = 600;
};

Generated& generated() {
  static Generated drawing;
  return drawing;
}

void BM_Generated_RenderTexts(benchmark::State& state) {
  Generated& g = generated();
  state.counters["texts"] = static_cast<double>(g.state.texts.size());
  state.counters["segments"] = static_cast<double>(g.state.segments.size());
  for (auto _ : state) g.panel->render_texts(g.state.texts);
}

// state.range(0): zoomed in this many times about the centre; state.range(1):
// 0 paints the lines, 1 the dots and texts.
void BM_Generated_Paint(benchmark::State& state) {
  PlotArea& ax = *generated().panel->ax;
  ax.set_view(ax.home());
  const RectBounds home = ax.view();
  const double zoom = static_cast<double>(state.range(0));
  const double cx = (home.x_min + home.x_max) / 2, cy = (home.y_min + home.y_max) / 2;
  const double hw = (home.x_max - home.x_min) / (2 * zoom);
  const double hh = (home.y_max - home.y_min) / (2 * zoom);
  ax.set_view({cx - hw, cy - hh, cx + hw, cy + hh});
  QImage image(ax.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    state.range(1) == 0 ? ax.paint_lines(image) : ax.paint_marks(image);
  }
}

// A wheel step and the repaint that follows it, with the full picture
// painted once the view rests (not measured).
void BM_Generated_WheelStep(benchmark::State& state) {
  PlotArea& ax = *generated().panel->ax;
  ax.set_view(ax.home());
  QImage image(ax.size(), QImage::Format_ARGB32_Premultiplied);
  ax.render(&image);
  int step = 0;
  for (auto _ : state) {
    const RectBounds view = ax.view();
    const double s = ++step % 2 ? 1 / 1.2 : 1.2;
    const double cx = (view.x_min + view.x_max) / 2, cy = (view.y_min + view.y_max) / 2;
    ax.set_view({cx + (view.x_min - cx) * s, cy + (view.y_min - cy) * s, cx + (view.x_max - cx) * s,
                 cy + (view.y_max - cy) * s});
    ax.render(&image);
  }
}

// Unticking and ticking "線分表示" at the fitted view, with its repaint.
void BM_Generated_ToggleLines(benchmark::State& state) {
  Generated& g = generated();
  PlotArea& ax = *g.panel->ax;
  ax.set_view(ax.home());
  QImage image(ax.size(), QImage::Format_ARGB32_Premultiplied);
  ax.render(&image);
  bool show = true;
  for (auto _ : state) {
    show = !show;
    g.panel->set_show_lines(show);
    ax.render(&image);
  }
  if (!show) g.panel->set_show_lines(true);
}

BENCHMARK(BM_LinesOnly)->ArgsProduct({{1, 10}, {2, 40}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullDrawing)->ArgsProduct({{1, 10}, {40}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated_RenderTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated_Paint)->ArgsProduct({{1, 4, 16, 64}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated_WheelStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated_ToggleLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
