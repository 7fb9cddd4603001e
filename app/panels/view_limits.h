// The arithmetic of the preview's view: panning, zooming about a point, and
// the clamp that keeps every view usable. The wheel, the middle button and
// the navigation toolbar all move the view through these.
#pragma once

#include <QPointF>

#include "app/app_state.h"

namespace ostrel {

// Zooming out stops at this many times the whole drawing's size, zooming in
// at this share of it, so that the drawing is never lost in a dot nor the
// view in the rounding of its coordinates.
inline constexpr double MAX_ZOOM_OUT = 100.0;
inline constexpr double MAX_ZOOM_IN = 1e6;

// The view moved by (dx, dy) drawing units.
RectBounds panned(const RectBounds& view, double dx, double dy);

// The view scaled by `scale` about p: p stays where it is on the screen, a
// scale below 1 zooms in.
RectBounds zoomed_about(const RectBounds& view, QPointF p, double scale);

// The view kept usable against home, the view of the whole drawing: no more
// than MAX_ZOOM_OUT times home's size nor less than 1 / MAX_ZOOM_IN of it
// (both axes scaled alike about the view's centre), and its centre over
// home, so some of the drawing stays in sight. A home without area leaves
// the view as it is.
RectBounds clamped(const RectBounds& view, const RectBounds& home);

}  // namespace ostrel
