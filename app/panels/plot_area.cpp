#include "app/panels/plot_area.h"

#include "app/panels/line_raster.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>

namespace ostrel {
namespace {

constexpr double FIT_MARGIN = 0.05;  // of the extent, on each side
constexpr double LINE_OPACITY = 0.5;
constexpr double DOT_DIAMETER_PT = 2.0;  // a marker area of 4 square points
constexpr double DOT_OPACITY = 0.3;
constexpr double TEXT_OPACITY = 0.85;
// Slower full paints are stretched while zooming and panning, and redone once
// the view has rested for REFINE_DELAY_MS.
constexpr qint64 SLOW_PAINT_MS = 40;
constexpr int REFINE_DELAY_MS = 200;

QColor with_alpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

bool same_view(const RectBounds& a, const RectBounds& b) {
  return a.x_min == b.x_min && a.y_min == b.y_min && a.x_max == b.x_max && a.y_max == b.y_max;
}

}  // namespace

PlotArea::PlotArea(QWidget* parent) : QWidget(parent), slow_paint_ms_(SLOW_PAINT_MS) {
  setAutoFillBackground(true);
  refine_timer_.setSingleShot(true);
  refine_timer_.setInterval(REFINE_DELAY_MS);
  connect(&refine_timer_, &QTimer::timeout, this, [this] {
    layer_ = QImage();
    update();
  });
}

const QFont& PlotArea::drawing_font() {
  static const QFont font = [] {
    QFont f;
    f.setFamilies({QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                   QStringLiteral("Noto Sans CJK JP")});
    return f;
  }();
  return font;
}

void PlotArea::subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }

void PlotArea::add_overlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

void PlotArea::set_content(PlotContent content) {
  content_ = std::move(content);
  double x_min = std::numeric_limits<double>::infinity(), y_min = x_min;
  double x_max = -x_min, y_max = -x_min;
  const auto extend = [&](QPointF p) {
    x_min = std::min(x_min, p.x());
    x_max = std::max(x_max, p.x());
    y_min = std::min(y_min, p.y());
    y_max = std::max(y_max, p.y());
  };
  for (QPointF dot : content_.dots) extend(dot);
  for (const QLineF& line : content_.lines) {
    extend(line.p1());
    extend(line.p2());
  }
  if (x_min > x_max) {
    limits_ = {0.0, 0.0, 1.0, 1.0};
  } else {
    // A single point gets a unit around it; a flat extent is widened by the
    // equal scaling.
    const bool point = x_min == x_max && y_min == y_max;
    const double pad_x = point ? 1.0 : (x_max - x_min) * FIT_MARGIN;
    const double pad_y = point ? 1.0 : (y_max - y_min) * FIT_MARGIN;
    limits_ = {x_min - pad_x, y_min - pad_y, x_max + pad_x, y_max + pad_y};
  }
  layer_ = QImage();
  repaint();
}

PlotArea::Transform PlotArea::transform() const {
  const double w = std::max(width(), 1);
  const double h = std::max(height(), 1);
  const double dx = limits_.x_max - limits_.x_min;
  const double dy = limits_.y_max - limits_.y_min;
  const double inf = std::numeric_limits<double>::infinity();
  const double scale = std::min(dx > 0.0 ? w / dx : inf, dy > 0.0 ? h / dy : inf);
  return {scale, (limits_.x_min + limits_.x_max - w / scale) / 2.0,
          (limits_.y_min + limits_.y_max - h / scale) / 2.0};
}

RectBounds PlotArea::view() const {
  const Transform t = transform();
  return {t.x0, t.y0, t.x0 + std::max(width(), 1) / t.scale,
          t.y0 + std::max(height(), 1) / t.scale};
}

void PlotArea::set_view(const RectBounds& limits) {
  const bool usable = std::isfinite(limits.x_min) && std::isfinite(limits.x_max) &&
                      std::isfinite(limits.y_min) && std::isfinite(limits.y_max) &&
                      limits.x_max > limits.x_min && limits.y_max > limits.y_min;
  if (!usable) return;
  limits_ = limits;
  update();
}

QPointF PlotArea::to_pixel(QPointF data) const {
  const Transform t = transform();
  return {(data.x() - t.x0) * t.scale, height() - (data.y() - t.y0) * t.scale};
}

QPointF PlotArea::to_data(QPointF pixel) const {
  const Transform t = transform();
  return {t.x0 + pixel.x() / t.scale, t.y0 + (height() - pixel.y()) / t.scale};
}

void PlotArea::paint_content(QImage& layer) const {
  const Transform t = transform();
  const double w = width(), h = height();
  const double ratio = layer.devicePixelRatio();
  draw_counted_lines(
      layer, content_.lines,
      {t.scale * ratio, -t.x0 * t.scale * ratio, -t.scale * ratio, (h + t.y0 * t.scale) * ratio},
      content_.line_color, LINE_OPACITY);

  QPainter painter(&layer);
  const double px_per_pt = layer.logicalDpiY() / 72.0;
  if (!content_.dots.empty()) {
    std::vector<QPointF> pixels;
    pixels.reserve(content_.dots.size());
    for (QPointF dot : content_.dots) {
      const QPointF p((dot.x() - t.x0) * t.scale, h - (dot.y() - t.y0) * t.scale);
      if (p.x() >= -2.0 && p.x() <= w + 2.0 && p.y() >= -2.0 && p.y() <= h + 2.0) {
        pixels.push_back(p);
      }
    }
    QPen pen(with_alpha(content_.dot_color, DOT_OPACITY), DOT_DIAMETER_PT * px_per_pt);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
  }

  // One font and its metrics per size; texts keep their list order.
  struct SizedFont {
    QFont font;
    double descent, height, pixel_size;
  };
  std::map<double, SizedFont> fonts;
  const QColor header = with_alpha(content_.header_color, TEXT_OPACITY);
  const QColor data = with_alpha(content_.data_color, TEXT_OPACITY);
  const SizedFont* current = nullptr;
  std::optional<bool> current_header;
  for (const CanvasText& text : content_.texts) {
    const QPointF p((text.pos.x() - t.x0) * t.scale, h - (text.pos.y() - t.y0) * t.scale);
    auto found = fonts.find(text.point_size);
    if (found == fonts.end()) {
      QFont font = drawing_font();
      font.setPointSizeF(text.point_size);
      const QFontMetricsF metrics(font, painter.device());
      found = fonts
                  .emplace(text.point_size, SizedFont{font, metrics.descent(), metrics.height(),
                                                      text.point_size * px_per_pt})
                  .first;
    }
    const SizedFont& sized = found->second;
    // No glyph is wider than its pixel size, so this bounds the text's box.
    const double max_width = text.text.size() * sized.pixel_size;
    if (p.x() > w || p.x() + max_width < 0.0 || p.y() < 0.0 || p.y() - sized.height > h) continue;
    if (current != &sized) {
      painter.setFont(sized.font);
      current = &sized;
    }
    if (current_header != text.header) {
      painter.setPen(text.header ? header : data);
      current_header = text.header;
    }
    painter.drawText(QPointF(p.x(), p.y() - sized.descent), text.text);
  }
}

void PlotArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool empty = content_.lines.empty() && content_.dots.empty() && content_.texts.empty();
  if (!empty) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const bool fresh = !layer_.isNull() && layer_.size() == pixels;
    if (fresh && !same_view(layer_view_, view()) && last_paint_ms_ > slow_paint_ms_) {
      // Stretch the last picture to where its view now lies; refine later.
      const QRectF target(to_pixel({layer_view_.x_min, layer_view_.y_max}),
                          to_pixel({layer_view_.x_max, layer_view_.y_min}));
      painter.drawImage(target, layer_);
      refine_timer_.start();
    } else {
      if (!fresh || !same_view(layer_view_, view())) {
        QElapsedTimer clock;
        clock.start();
        layer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(ratio);
        layer_.fill(Qt::transparent);
        paint_content(layer_);
        layer_view_ = view();
        last_paint_ms_ = clock.elapsed();
      }
      painter.drawImage(QPointF(0.0, 0.0), layer_);
    }
  }
  for (const Overlay& overlay : overlays_) {
    painter.save();
    overlay(painter);
    painter.restore();
  }
}

void PlotArea::resizeEvent(QResizeEvent* event) {
  layer_ = QImage();
  QWidget::resizeEvent(event);
}

CanvasMouseEvent PlotArea::make_event(CanvasMouseEvent::Kind kind, Qt::MouseButton button,
                                      QPointF pixel) const {
  CanvasMouseEvent event{kind, button, pixel, std::nullopt, 0};
  if (QRectF(rect()).contains(pixel)) event.data = to_data(pixel);
  return event;
}

void PlotArea::dispatch(const CanvasMouseEvent& event) {
  for (std::size_t i = 0; i < handlers_.size(); ++i) {
    try {
      handlers_[i](event);
    } catch (const std::exception& failure) {
      qWarning("plot area event handler failed: %s", failure.what());
    } catch (...) {
      qWarning("plot area event handler failed");
    }
  }
}

void PlotArea::mousePressEvent(QMouseEvent* event) {
  dispatch(make_event(CanvasMouseEvent::press, event->button(), event->position()));
}

void PlotArea::mouseReleaseEvent(QMouseEvent* event) {
  dispatch(make_event(CanvasMouseEvent::release, event->button(), event->position()));
}

void PlotArea::mouseMoveEvent(QMouseEvent* event) {
  dispatch(make_event(CanvasMouseEvent::motion, Qt::NoButton, event->position()));
}

void PlotArea::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  CanvasMouseEvent scroll = make_event(CanvasMouseEvent::scroll, Qt::NoButton, event->position());
  scroll.steps = delta > 0 ? 1 : -1;
  dispatch(scroll);
}

}  // namespace ostrel
