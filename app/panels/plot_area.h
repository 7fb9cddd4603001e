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
#include <memory>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "app/panels/line_raster.h"

namespace ostrel {

class TextSprites;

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

// Whether two views are the same, exactly.
bool same_view(const RectBounds& a, const RectBounds& b);

// One text item, anchored at its left bottom corner. It is drawn at its
// point size; height, its size in the drawing, decides whether it is drawn
// at all at the current zoom (see PlotArea::paint_content).
struct CanvasText {
  QPointF pos;  // drawing units
  QString text;
  double point_size;
  bool header;
  double height;  // drawing units; 0 when the drawing gives none: always drawn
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
  ~PlotArea() override;

  // Every handler receives every event, in the order of subscription, and
  // looks only at what concerns it. Nothing a handler throws leaves the
  // plot area.
  void subscribe(Handler handler);
  // Painted above the content in the order added, at every repaint.
  void add_overlay(Overlay overlay);

  // Replaces the content and fits the view to the dots and lines with a
  // margin of 5 % of their extent on each side; that view becomes the home.
  // Repaints at once.
  void set_content(PlotContent content);
  const PlotContent& content() const { return content_; }
  // Replaces only the lines, shown; the view, the home and the texts stay.
  void set_lines(std::vector<QLineF> lines);
  // Hides the lines or shows them again, keeping their picture meanwhile.
  void set_lines_shown(bool shown);
  bool lines_shown() const { return lines_shown_; }

  // The view limits in drawing units as the widget shows them: the asked
  // limits grown on one axis around their centre so both scale alike.
  RectBounds view() const;
  // Asks for these limits, clamped against the home (view_limits.h); the
  // next repaint shows them. Degenerate limits are ignored.
  void set_view(const RectBounds& limits);
  // The limits of the whole drawing, as set_content fitted them or as
  // set_home replaced them.
  const RectBounds& home() const { return home_; }
  // Whether the view asked for last is the home.
  bool at_home() const;
  // Makes these limits the home and shows them.
  void set_home(const RectBounds& limits);
  // Called after every change of the view.
  void on_view_changed(std::function<void()> listener);

  // Content whose full paint took longer than this many milliseconds follows
  // view changes with its last picture stretched into place until the view
  // rests; then it is painted properly.
  void set_slow_paint_ms(qint64 milliseconds) { slow_paint_ms_ = milliseconds; }

  // Pixels relative to the plot area's top left corner.
  QPointF to_pixel(QPointF data) const;
  QPointF to_data(QPointF pixel) const;

  // Paints the content at the current view into layer, a transparent ARGB32
  // premultiplied image of the plot area's size (in device pixels): the
  // lines, then the dots and texts (paint_marks).
  void paint_content(QImage& layer) const;
  void paint_lines(QImage& layer) const;
  // Dots, then texts by the size the drawing gives them at this zoom: below
  // a pixel only the dot shows; below a legible size a stroke as long as the
  // text; above it the text itself, at its point size, from a cache.
  void paint_marks(QImage& layer) const;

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
  PixelMap data_to_device(double device_pixel_ratio) const;
  void dispatch(const CanvasMouseEvent& event);
  CanvasMouseEvent make_event(CanvasMouseEvent::Kind kind, Qt::MouseButton button,
                              QPointF pixel) const;

  // A picture of part of the content, painted at `view`; null when stale.
  struct Layer {
    QImage image;
    RectBounds view;
    qint64 paint_ms = 0;  // how long its last full paint took
  };
  void paint_layer(QPainter& painter, Layer& layer, void (PlotArea::*paint)(QImage&) const);

  PlotContent content_;
  RectBounds limits_{0.0, 0.0, 1.0, 1.0};
  RectBounds home_ = limits_;
  std::vector<Handler> handlers_;
  std::vector<Overlay> overlays_;
  std::vector<std::function<void()>> view_listeners_;
  // Lines apart from the texts, so that either can change alone.
  Layer lines_layer_, marks_layer_;
  bool lines_shown_ = true;
  std::unique_ptr<TextSprites> sprites_;  // the texts as drawn, for this content
  qint64 slow_paint_ms_;
  QTimer refine_timer_;
};

}  // namespace ostrel
