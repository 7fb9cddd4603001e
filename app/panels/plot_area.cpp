/*
 * Shows a drawing in a widget and turns pointer input into events in drawing units. A change of
 * content or view ends in a repaint, where the lines and the marks each go through a cached
 * picture that is reused, stretched or painted anew, and the overlays are drawn on top. Painting,
 * the cache check and the pointer mapping all derive from one transform, computed afresh from the
 * asked limits and the widget size, so they agree with each other. Content has to be set before
 * texts can be drawn, since that step also creates the sprite cache.
 */
#include "app/panels/plot_area.h"

#include "app/panels/line_raster.h"
#include "app/panels/text_sprites.h"
#include "app/panels/view_limits.h"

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

namespace ostrel {
namespace {

constexpr double FIT_MARGIN = 0.05;  // of the extent, on each side
constexpr double LINE_OPACITY = 0.5;
constexpr double DOT_DIAMETER_PT = 2.0;  // a marker area of 4 square points
constexpr double DOT_OPACITY = 0.3;
constexpr double TEXT_OPACITY = 0.85;
// A text whose height in the drawing spans less than MIN_TEXT_PX pixels is
// left to its dot; below LEGIBLE_TEXT_PX it is a stroke as long as the text
// would be at that size, TEXT_EM_WIDTH of its height per character.
constexpr double MIN_TEXT_PX = 1.0;
constexpr double LEGIBLE_TEXT_PX = 2.5;
constexpr double TEXT_EM_WIDTH = 0.8;
// Slower full paints are stretched while zooming and panning, and redone once
// the view has rested for REFINE_DELAY_MS.
constexpr qint64 SLOW_PAINT_MS = 40;
constexpr int REFINE_DELAY_MS = 200;

QColor with_alpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

}  // namespace

bool same_view(const RectBounds& a, const RectBounds& b) {
  return a.x_min == b.x_min && a.y_min == b.y_min && a.x_max == b.x_max && a.y_max == b.y_max;
}

bool PlotArea::at_home() const { return same_view(limits_, home_); }

PlotArea::PlotArea(QWidget* parent) : QWidget(parent), slow_paint_ms_(SLOW_PAINT_MS) {
  setAutoFillBackground(true);
  // Single shot, and started again by each stretched paint, so the timeout comes only once the
  // view has stopped changing for the whole interval.
  refine_timer_.setSingleShot(true);
  refine_timer_.setInterval(REFINE_DELAY_MS);
  connect(&refine_timer_, &QTimer::timeout, this, [this] {
    for (Layer* layer : {&lines_layer_, &marks_layer_}) {
      // A null image makes the next paint_layer take its full paint branch. A layer already
      // painted at the current view keeps its picture.
      if (!same_view(layer->view, view())) layer->image = QImage();
    }
    update();
  });
}

// Built at the first call and not at program start, because a QFont needs the application object
// to exist.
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

PlotArea::~PlotArea() = default;

void PlotArea::set_content(PlotContent content) {
  content_ = std::move(content);
  // The bounds start inverted, so the first point sets all four. Without dots or lines they stay
  // inverted and the unit square below is kept; texts do not count towards the fit.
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
  RectBounds fitted{0.0, 0.0, 1.0, 1.0};
  if (x_min <= x_max) {
    // A single point gets a unit around it; a flat extent is widened by the
    // equal scaling.
    const bool point = x_min == x_max && y_min == y_max;
    // An extent from 0 to 100 gets a pad of 5 and is shown from -5 to 105.
    const double pad_x = point ? 1.0 : (x_max - x_min) * FIT_MARGIN;
    const double pad_y = point ? 1.0 : (y_max - y_min) * FIT_MARGIN;
    fitted = {x_min - pad_x, y_min - pad_y, x_max + pad_x, y_max + pad_y};
  }
  // The sprites are made with the content's two text colours, so they are replaced together with
  // it.
  sprites_ =
      std::make_unique<TextSprites>(drawing_font(), with_alpha(content_.header_color, TEXT_OPACITY),
                                    with_alpha(content_.data_color, TEXT_OPACITY));
  lines_layer_ = marks_layer_ = Layer();
  lines_shown_ = true;
  // Assigned directly and not through set_view, which would clamp the new view against the home of
  // the previous drawing.
  home_ = limits_ = fitted;
  for (const auto& listener : view_listeners_) listener();
  repaint();
}

void PlotArea::set_lines(std::vector<QLineF> lines) {
  content_.lines = std::move(lines);
  // Only the lines' picture is dropped; the marks' picture stays valid because neither the view
  // nor the texts change.
  lines_layer_ = Layer();
  lines_shown_ = true;
  update();
}

void PlotArea::set_lines_shown(bool shown) {
  lines_shown_ = shown;
  update();
}

void PlotArea::set_home(const RectBounds& limits) {
  // The home goes first because set_view clamps against it.
  home_ = limits;
  set_view(limits);
}

void PlotArea::on_view_changed(std::function<void()> listener) {
  view_listeners_.push_back(std::move(listener));
}

// The smaller of the two scales wins, so the limits fit on both axes, and the spare room is split
// evenly. Limits of 0 to 10 on both axes in a widget of 200 by 100 give min(20, 10) = 10 pixels
// per unit and x0 = (0 + 10 - 20) / 2 = -5, so x runs from -5 to 15.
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
  limits_ = clamped(limits, home_);
  // This only schedules a paint, so the listeners below run before the new view is on the screen.
  update();
  for (const auto& listener : view_listeners_) listener();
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
  paint_lines(layer);
  paint_marks(layer);
}

// The formula of to_pixel multiplied out into a factor and an offset per axis, times the device
// pixel ratio. With scale 10, y0 = 0, height 100 and ratio 2, y = 10 maps to 10 * -20 + 200 = 0,
// the top row.
PixelMap PlotArea::data_to_device(double ratio) const {
  const Transform t = transform();
  return {t.scale * ratio, -t.x0 * t.scale * ratio, -t.scale * ratio,
          (height() + t.y0 * t.scale) * ratio};
}

void PlotArea::paint_lines(QImage& layer) const {
  draw_counted_lines(layer, content_.lines, data_to_device(layer.devicePixelRatio()),
                     content_.line_color, LINE_OPACITY);
}

void PlotArea::paint_marks(QImage& layer) const {
  const Transform t = transform();
  const double w = width(), h = height();
  const auto pixel_of = [&](QPointF data) {
    return QPointF((data.x() - t.x0) * t.scale, h - (data.y() - t.y0) * t.scale);
  };
  const double ratio = layer.devicePixelRatio();
  draw_counted_squares(layer, content_.dots, data_to_device(ratio),
                       DOT_DIAMETER_PT * layer.logicalDpiY() / 72.0 * ratio, content_.dot_color,
                       DOT_OPACITY);

  // Strokes for the small texts first, in one pass per colour; the texts
  // drawn in full follow in list order.
  std::vector<QLineF> strokes[2];  // data, header
  std::vector<const CanvasText*> legible;
  for (const CanvasText& text : content_.texts) {
    // A text without a height in the drawing is always drawn in full.
    const double size_px =
        text.height > 0.0 ? text.height * t.scale : std::numeric_limits<double>::infinity();
    if (!(size_px >= MIN_TEXT_PX)) continue;  // negated: a NaN size is not drawn either
    const QPointF p = pixel_of(text.pos);
    // No glyph is wider than a square of the larger of both sizes, so this
    // bounds the text's box.
    const double reach =
        std::max(std::min(size_px, LEGIBLE_TEXT_PX), text.point_size * layer.logicalDpiY() / 72.0);
    // The anchor is the bottom left corner and pixels count downwards, so the box reaches up from
    // p.y() and to the right of p.x().
    if (p.x() > w || p.x() + text.text.size() * reach < 0.0 || p.y() < 0.0 || p.y() - reach > h) {
      continue;
    }
    if (size_px < LEGIBLE_TEXT_PX) {
      // The stroke runs at half the text's height. Ten characters at 2 pixels give a stroke 10 *
      // 0.8 * 2 = 16 pixels long, 1 pixel above the anchor.
      const double y = p.y() - size_px / 2.0;
      strokes[text.header].emplace_back(p.x(), y,
                                        p.x() + text.text.size() * TEXT_EM_WIDTH * size_px, y);
    } else {
      legible.push_back(&text);
    }
  }
  // The strokes are already in widget pixels with Y downwards, so only the device pixel ratio is
  // left to apply.
  const PixelMap to_device{ratio, 0.0, ratio, 0.0};
  draw_counted_lines(layer, strokes[0], to_device, content_.data_color, TEXT_OPACITY);
  draw_counted_lines(layer, strokes[1], to_device, content_.header_color, TEXT_OPACITY);

  // Opened only after the raster passes, which write to the image's memory directly. The painter
  // works in widget pixels, as the image carries its ratio.
  QPainter painter(&layer);
  for (const CanvasText* text : legible) {
    sprites_->draw(painter, text->text, text->point_size, text->header, pixel_of(text->pos));
  }
}

void PlotArea::paint_layer(QPainter& painter, Layer& layer,
                           void (PlotArea::*paint)(QImage&) const) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  const RectBounds shown = view();
  // The size check also catches a changed device pixel ratio, for instance on another screen,
  // where the old picture has the wrong resolution.
  const bool fresh = !layer.image.isNull() && layer.image.size() == pixels;
  if (fresh && same_view(layer.view, shown)) {
    painter.drawImage(QPointF(0.0, 0.0), layer.image);
  } else if (fresh && layer.paint_ms > slow_paint_ms_) {
    // Stretch the last picture to where its view now lies; refine later.
    const QRectF target(to_pixel({layer.view.x_min, layer.view.y_max}),
                        to_pixel({layer.view.x_max, layer.view.y_min}));
    // Y points upwards in the drawing, so the picture's top left corner is x_min with y_max. After
    // zooming in twofold the target is twice the widget's size and the widget clips it.
    painter.drawImage(target, layer.image);
    refine_timer_.start();
  } else {
    QElapsedTimer clock;
    clock.start();
    layer.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before painting, since the paint methods read the ratio from the image to map to device
    // pixels.
    layer.image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and the painting blends over what is there.
    layer.image.fill(Qt::transparent);
    (this->*paint)(layer.image);
    layer.view = shown;
    layer.paint_ms = clock.elapsed();
    painter.drawImage(QPointF(0.0, 0.0), layer.image);
  }
}

void PlotArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (lines_shown_ && !content_.lines.empty()) {
    paint_layer(painter, lines_layer_, &PlotArea::paint_lines);
  }
  if (!content_.dots.empty() || !content_.texts.empty()) {
    paint_layer(painter, marks_layer_, &PlotArea::paint_marks);
  }
  for (const Overlay& overlay : overlays_) {
    // Each overlay starts from the same painter state, whatever pen, clip or transform the one
    // before it left.
    painter.save();
    overlay(painter);
    painter.restore();
  }
}

void PlotArea::resizeEvent(QResizeEvent* event) {
  // The view depends on the widget's size, so both pictures are out of date.
  lines_layer_ = marks_layer_ = Layer();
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
    // The try sits inside the loop, so a handler that throws does not keep the event from those
    // after it.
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
  // Without mouse tracking, which the constructor does not turn on, Qt sends moves only while a
  // button is held.
  dispatch(make_event(CanvasMouseEvent::motion, Qt::NoButton, event->position()));
}

void PlotArea::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely horizontal turn has no vertical delta and is dropped. Otherwise only the sign counts:
  // a delta of 240 is one step, like 120.
  if (delta == 0) return;
  CanvasMouseEvent scroll = make_event(CanvasMouseEvent::scroll, Qt::NoButton, event->position());
  scroll.steps = delta > 0 ? 1 : -1;
  dispatch(scroll);
}

}  // namespace ostrel
