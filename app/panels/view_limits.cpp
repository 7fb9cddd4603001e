/*
 * Computes new view rectangles from old ones without keeping any state. clamped builds on the
 * other two: it first scales the view about its centre into the zoom limits, then shifts it until
 * that centre lies over home.
 */
#include "app/panels/view_limits.h"

#include <algorithm>

namespace ostrel {

RectBounds panned(const RectBounds& view, double dx, double dy) {
  return {view.x_min + dx, view.y_min + dy, view.x_max + dx, view.y_max + dy};
}

RectBounds zoomed_about(const RectBounds& view, QPointF p, double scale) {
  // Each edge's distance from p is scaled: for edges 0 and 10, p at 2 and scale 0.5, they become 1
  // and 6.
  return {p.x() + (view.x_min - p.x()) * scale, p.y() + (view.y_min - p.y()) * scale,
          p.x() + (view.x_max - p.x()) * scale, p.y() + (view.y_max - p.y()) * scale};
}

RectBounds clamped(const RectBounds& view, const RectBounds& home) {
  const double home_w = home.x_max - home.x_min, home_h = home.y_max - home.y_min;
  if (!(home_w > 0.0 && home_h > 0.0)) return view;  // also NaN
  const QPointF centre((view.x_min + view.x_max) / 2.0, (view.y_min + view.y_max) / 2.0);
  // The larger share decides, so that a view stretched on one axis is not
  // scaled past the limit on the other.
  const double share =
      std::max((view.x_max - view.x_min) / home_w, (view.y_max - view.y_min) / home_h);
  RectBounds kept = view;
  // A share of 250 gives the scale 100 / 250 = 0.4, which brings the larger axis to exactly 100
  // times home.
  if (share > MAX_ZOOM_OUT) kept = zoomed_about(view, centre, MAX_ZOOM_OUT / share);
  if (share < 1.0 / MAX_ZOOM_IN) kept = zoomed_about(view, centre, 1.0 / (MAX_ZOOM_IN * share));
  const double dx = std::clamp(centre.x(), home.x_min, home.x_max) - centre.x();
  const double dy = std::clamp(centre.y(), home.y_min, home.y_max) - centre.y();
  return panned(kept, dx, dy);
}

}  // namespace ostrel
