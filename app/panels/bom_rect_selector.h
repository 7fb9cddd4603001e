// The BOM rectangle on the plot area: the user moves it by its inside and
// resizes it by one edge at a time.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

#include "app/app_state.h"

class QPainter;

namespace ostrel {

class JpNavigationToolbar;
class PlotArea;
struct CanvasMouseEvent;

// Owned by the plot area it works on.
class BomRectSelector : public QObject {
 public:
  // Grab distance of an edge, in pixels.
  static constexpr double EDGE_TOL = 8.0;

  enum class Edge { left, right, top, bottom };
  // The corner and size of the rectangle, in drawing units.
  struct Shape {
    double x, y, width, height;
  };

  // Subscribes to the plot area's pointer events and paints itself above the
  // drawing. toolbar is read for its pan and zoom modes only; on_changed is
  // called once after each finished move or resize and may be empty.
  BomRectSelector(PlotArea* ax, const JpNavigationToolbar* toolbar,
                  std::function<void()> on_changed);

  // Replaces the rectangle. Colours are taken at each call.
  void set_rect(const RectBounds& bounds, const QColor& edge, const QColor& face);
  // Normalised bounds; none without a rectangle.
  std::optional<RectBounds> get_bounds() const;
  void clear();

 private:
  enum class Hit { none, left, right, top, bottom, inside };

  bool _toolbar_active() const;
  Hit _hit_test(const CanvasMouseEvent& event) const;
  void _on_press(const CanvasMouseEvent& event);
  void _on_motion(const CanvasMouseEvent& event);
  void _on_release(const CanvasMouseEvent& event);
  void paint(QPainter& painter) const;

  PlotArea* ax_;
  const JpNavigationToolbar* toolbar_;
  std::function<void()> on_changed_;
  std::optional<Shape> rect_;
  QColor edge_, face_;
  bool _dragging = false;
  std::optional<Edge> _resize_edge;
  std::optional<QPointF> _drag_origin;
  std::optional<Shape> _orig_bounds;
};

}  // namespace ostrel
