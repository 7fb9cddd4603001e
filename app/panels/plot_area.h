// The plot area of the drawing preview: one data-to-pixel transform with equal
// scaling on both axes and Y upwards, the drawing painted once into a cached
// layer, overlays above it, and pointer events handed out in data units.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/app_state.h"

namespace ostrel {

// A pointer event of the plot area. data is the pointer in drawing units,
// none while the pointer is outside the plot area (during a drag).
struct CanvasMouseEvent {
  enum Kind { press, release, motion, scroll };
  Kind kind;
  Qt::MouseButton button = Qt::NoButton;  // pressed or released; none for motion
  QPointF pixel;
  std::optional<QPointF> data;
  int steps = 0;  // scroll: +1 for a turn of the wheel up, -1 down
};

// One text item, anchored at its left bottom corner.
struct CanvasText {
  QPointF pos;  // drawing units
  QString text;
  double point_size;
  bool header;
};

// What the plot area shows below its overlays, in stacking order: the line
// collection, the dots, the texts in list order.
struct PlotContent {
  std::vector<QLineF> lines;  // drawing units
  std::vector<QPointF> dots;
  std::vector<CanvasText> texts;
  QColor line_color, dot_color, header_color, data_color;
};

class PlotArea : public QWidget {
 public:
  using Handler = std::function<void(const CanvasMouseEvent&)>;
  using Overlay = std::function<void(QPainter&)>;

  explicit PlotArea(QWidget* parent = nullptr);

  // Every handler receives every event, in the order of subscription, and
  // looks only at what concerns it. Nothing a handler throws leaves the
  // plot area.
  void subscribe(Handler handler);
  // Painted above the content in the order added, at every repaint.
  void add_overlay(Overlay overlay);

  // Replaces the content and fits the view to the dots and lines with a
  // margin of 5 % of their extent on each side. Repaints at once.
  void set_content(PlotContent content);
  const PlotContent& content() const { return content_; }

  // The view limits in drawing units as the widget shows them: the asked
  // limits grown on one axis around their centre so both scale alike.
  RectBounds view() const;
  // Asks for these limits; the next repaint shows them. Degenerate limits
  // are ignored.
  void set_view(const RectBounds& limits);

  // Content whose full paint took longer than this many milliseconds follows
  // view changes with its last picture stretched into place until the view
  // rests; then it is painted properly.
  void set_slow_paint_ms(qint64 milliseconds) { slow_paint_ms_ = milliseconds; }

  // Pixels relative to the plot area's top left corner.
  QPointF to_pixel(QPointF data) const;
  QPointF to_data(QPointF pixel) const;

  // Paints the content at the current view into layer, a transparent ARGB32
  // premultiplied image of the plot area's size (in device pixels).
  void paint_content(QImage& layer) const;

  // The drawing family, "MS Gothic" with Japanese fallbacks.
  static const QFont& drawing_font();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct Transform {
    double scale;   // pixels per drawing unit
    double x0, y0;  // drawing point at the bottom left corner
  };
  Transform transform() const;
  void dispatch(const CanvasMouseEvent& event);
  CanvasMouseEvent make_event(CanvasMouseEvent::Kind kind, Qt::MouseButton button,
                              QPointF pixel) const;

  PlotContent content_;
  RectBounds limits_{0.0, 0.0, 1.0, 1.0};
  std::vector<Handler> handlers_;
  std::vector<Overlay> overlays_;
  QImage layer_;  // the content at layer_view_, or null when stale
  RectBounds layer_view_;
  qint64 last_paint_ms_ = 0;  // how long the last full paint of the content took
  qint64 slow_paint_ms_;
  QTimer refine_timer_;
};

}  // namespace ostrel
