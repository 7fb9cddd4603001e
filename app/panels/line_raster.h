// Many line segments (or dots) drawn in a single pass: each pixel counts the
// segments that cross it, one device pixel wide, and the count turns into
// the colour that as many translucent strokes over each other would leave.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <vector>

namespace ostrel {

// Maps a drawing point to device pixels: (x * sx + bx, y * sy + by).
struct PixelMap {
  double sx, bx, sy, by;
};

// Draws the segments over what image, an ARGB32 premultiplied image, holds,
// each segment with colour at opacity.
// Parts outside the image are clipped; segments with a coordinate that is
// not finite after the mapping are skipped. Many segments are counted on
// several threads, one band of rows each.
void draw_counted_lines(QImage& image, const std::vector<QLineF>& lines, const PixelMap& map,
                        const QColor& color, double opacity);

// Draws a square of `side` device pixels centred on each point, the same way.
void draw_counted_squares(QImage& image, const std::vector<QPointF>& centres, const PixelMap& map,
                          double side, const QColor& color, double opacity);

}  // namespace ostrel
