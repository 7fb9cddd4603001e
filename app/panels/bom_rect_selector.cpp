/*
 * Lets the user move or resize a rectangle on a plot with the left mouse button. A press records
 * the part that was hit, the pointer's start and the starting shape; each motion computes the new
 * shape from that start, so rounding does not build up; the release drops this state and reports
 * the change. The shape is kept in data units and converted to pixels for painting. An active
 * toolbar mode blocks presses and motions, while a release still ends a drag already begun.
 */
#include "app/panels/bom_rect_selector.h"

#include <QPainter>
#include <cmath>

#include "app/panels/jp_navigation_toolbar.h"
#include "app/panels/plot_area.h"

namespace ostrel {
namespace {

constexpr double EDGE_WIDTH_PT = 2.0;
constexpr double OPACITY = 0.15;

}  // namespace

BomRectSelector::BomRectSelector(PlotArea* ax, const JpNavigationToolbar* toolbar,
                                 std::function<void()> on_changed)
    : QObject(ax), ax_(ax), toolbar_(toolbar), on_changed_(std::move(on_changed)) {
  ax_->subscribe([this](const CanvasMouseEvent& event) {
    switch (event.kind) {
      case CanvasMouseEvent::press:
        _on_press(event);
        break;
      case CanvasMouseEvent::motion:
        _on_motion(event);
        break;
      case CanvasMouseEvent::release:
        _on_release(event);
        break;
      case CanvasMouseEvent::scroll:
        break;
    }
  });
  ax_->add_overlay([this](QPainter& painter) { paint(painter); });
}

// Does not call on_changed_: that callback reports the user's drags, not changes made by code.
void BomRectSelector::set_rect(const RectBounds& bounds, const QColor& edge, const QColor& face) {
  rect_ =
      Shape{bounds.x_min, bounds.y_min, bounds.x_max - bounds.x_min, bounds.y_max - bounds.y_min};
  edge_ = edge;
  face_ = face;
  ax_->update();
}

std::optional<RectBounds> BomRectSelector::get_bounds() const {
  if (!rect_) return std::nullopt;
  const auto [x, y, w, h] = *rect_;
  // The stored width or height is negative if set_rect was given swapped bounds, so the corners
  // are ordered here.
  return RectBounds{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

void BomRectSelector::clear() {
  if (!rect_) return;
  rect_.reset();
  ax_->update();
}

bool BomRectSelector::_toolbar_active() const {
  return toolbar_->mode() != JpNavigationToolbar::Mode::none;
}

BomRectSelector::Hit BomRectSelector::_hit_test(const CanvasMouseEvent& event) const {
  if (!rect_ || !event.data) return Hit::none;
  const RectBounds b = *get_bounds();
  const QPointF p = *event.data;
  const QPointF pixel = ax_->to_pixel(p);
  // The tolerance is fixed in pixels and measured here in data units, so an edge is equally easy
  // to grab at any zoom. At 0.5 units per pixel, 8 pixels become 4 units.
  const double tol_x = std::abs(ax_->to_data(pixel + QPointF(EDGE_TOL, 0.0)).x() - p.x());
  const double tol_y = std::abs(ax_->to_data(pixel + QPointF(0.0, EDGE_TOL)).y() - p.y());
  const double x = p.x(), y = p.y();
  // Rejecting points beyond the widened box first keeps the edge tests below from matching on an
  // edge's extension past the corners.
  if (x < b.x_min - tol_x || x > b.x_max + tol_x || y < b.y_min - tol_y || y > b.y_max + tol_y) {
    return Hit::none;
  }
  // The first match wins: a corner counts as left or right, and a rectangle narrower than twice
  // tol_x has no inside to grab.
  if (std::abs(x - b.x_min) < tol_x) return Hit::left;
  if (std::abs(x - b.x_max) < tol_x) return Hit::right;
  if (std::abs(y - b.y_max) < tol_y) return Hit::top;
  if (std::abs(y - b.y_min) < tol_y) return Hit::bottom;
  if (b.x_min < x && x < b.x_max && b.y_min < y && y < b.y_max) return Hit::inside;
  return Hit::none;
}

void BomRectSelector::_on_press(const CanvasMouseEvent& event) {
  if (_toolbar_active() || event.button != Qt::LeftButton) return;
  const Hit hit = _hit_test(event);
  if (hit == Hit::none) return;
  // Set together with _orig_bounds, which _on_motion relies on when it dereferences that after
  // checking only _drag_origin. A hit implies that event.data holds a point.
  _drag_origin = event.data;
  _orig_bounds = rect_;
  switch (hit) {
    case Hit::inside:
      _dragging = true;
      break;
    case Hit::left:
      _resize_edge = Edge::left;
      break;
    case Hit::right:
      _resize_edge = Edge::right;
      break;
    case Hit::top:
      _resize_edge = Edge::top;
      break;
    case Hit::bottom:
      _resize_edge = Edge::bottom;
      break;
    case Hit::none:
      break;
  }
}

void BomRectSelector::_on_motion(const CanvasMouseEvent& event) {
  if (_toolbar_active() || !event.data || !_drag_origin || !rect_) return;
  const double dx = event.data->x() - _drag_origin->x();
  const double dy = event.data->y() - _drag_origin->y();
  const auto [ox, oy, ow, oh] = *_orig_bounds;
  Shape& r = *rect_;
  if (_dragging) {
    r.x = ox + dx;
    r.y = oy + dy;
  } else if (_resize_edge == Edge::left) {
    // The right edge stays put: from x 10 and width 20, dx 5 gives x 15 and width 15. With dx 25
    // the width would be -5, so the last valid shape is kept.
    if (ow - dx > 0.0) {
      r.x = ox + dx;
      r.width = ow - dx;
    }
  } else if (_resize_edge == Edge::right) {
    if (ow + dx > 0.0) r.width = ow + dx;
  } else if (_resize_edge == Edge::top) {
    if (oh + dy > 0.0) r.height = oh + dy;
  } else if (_resize_edge == Edge::bottom) {
    if (oh - dy > 0.0) {
      r.y = oy + dy;
      r.height = oh - dy;
    }
  }
  ax_->update();
}

void BomRectSelector::_on_release(const CanvasMouseEvent&) {
  if (!_dragging && !_resize_edge) return;
  _dragging = false;
  _resize_edge.reset();
  _drag_origin.reset();
  _orig_bounds.reset();
  // Called after the drag state is cleared, so a callback that sets a new rectangle does not meet
  // a drag still in progress.
  if (on_changed_) on_changed_();
}

void BomRectSelector::paint(QPainter& painter) const {
  if (!rect_) return;
  const RectBounds b = *get_bounds();
  // Data y grows upwards and painter y downwards, so the top-left pixel corner comes from y_max.
  const QRectF area = QRectF(ax_->to_pixel({b.x_min, b.y_max}), ax_->to_pixel({b.x_max, b.y_min}));
  QColor edge = edge_, face = face_;
  edge.setAlphaF(OPACITY);
  face.setAlphaF(OPACITY);
  // Points to pixels: at 96 dpi, 2 points are about 2.7 pixels.
  QPen pen(edge, EDGE_WIDTH_PT * painter.device()->logicalDpiY() / 72.0, Qt::DashLine);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen);
  painter.setBrush(face);
  painter.drawRect(area);
}

}  // namespace ostrel
