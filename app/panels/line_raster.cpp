#include "app/panels/line_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>

namespace ostrel {
namespace {

constexpr std::size_t MIN_LINES_PER_THREAD = 50'000;
constexpr int MAX_THREADS = 8;

// Clips the segment to the area (Liang-Barsky); false when nothing of it is
// inside.
bool clip(double& x1, double& y1, double& x2, double& y2, const QRectF& area) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  const std::array<std::pair<double, double>, 4> sides = {{{-dx, x1 - area.left()},
                                                           {dx, area.right() - x1},
                                                           {-dy, y1 - area.top()},
                                                           {dy, area.bottom() - y1}}};
  for (const auto& [p, q] : sides) {
    if (p == 0.0) {
      if (q < 0.0) return false;
    } else {
      const double t = q / p;
      if (p < 0.0) {
        if (t > t1) return false;
        if (t > t0) t0 = t;
      } else {
        if (t < t0) return false;
        if (t < t1) t1 = t;
      }
    }
  }
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 += t0 * dx;
  y1 += t0 * dy;
  return true;
}

// Counts the pixels of one clipped segment, one per step along its major
// axis u, with v the other axis; x_major says which of x and y u is.
template <bool x_major>
void count_segment(std::uint8_t* counts, int w, double u1, double v1, double u2, double v2) {
  if (u1 > u2) {
    std::swap(u1, u2);
    std::swap(v1, v2);
  }
  const int first = static_cast<int>(u1), last = static_cast<int>(u2);
  const int n = last - first;
  // v at the pixel centres of the first and last step, kept within the
  // segment so that no step leaves the image.
  const double slope = u2 > u1 ? (v2 - v1) / (u2 - u1) : 0.0;
  const double v_low = std::min(v1, v2), v_high = std::max(v1, v2);
  const double v_first = std::clamp(v1 + (first + 0.5 - u1) * slope, v_low, v_high);
  const double v_last = std::clamp(v1 + (last + 0.5 - u1) * slope, v_low, v_high);
  const auto bump = [](std::uint8_t& count) { count += count != 255; };
  const std::size_t stride = x_major ? 1 : static_cast<std::size_t>(w);
  const auto at = [&](int u, int v) -> std::uint8_t& {
    return x_major ? counts[static_cast<std::size_t>(v) * w + u]
                   : counts[static_cast<std::size_t>(u) * w + v];
  };
  if (static_cast<int>(v_first) == static_cast<int>(v_last)) {
    // Rule lines mostly run along a row or a column.
    std::uint8_t* run = &at(first, static_cast<int>(v_first));
    for (int i = 0; i <= n; ++i) bump(run[i * stride]);
    return;
  }
  // v in 16.16 fixed point; the truncated step never overshoots v_last.
  std::int32_t v = static_cast<std::int32_t>(v_first * 65536.0);
  const std::int32_t step = static_cast<std::int32_t>((v_last - v_first) / n * 65536.0);
  for (int i = 0; i <= n; ++i, v += step) bump(at(first + i, v >> 16));
}

// Counts the segments' pixels in the rows [top, bottom).
void count_band(std::uint8_t* counts, int w, int top, int bottom, const std::vector<QLineF>& lines,
                const PixelMap& map) {
  // Clipping stops just short of the far borders, so every point has a pixel.
  const QRectF area(QPointF(0.0, top), QPointF(w - 1e-6, bottom - 1e-6));
  const double x_max = area.right(), y_min = area.top(), y_max = area.bottom();
  for (const QLineF& line : lines) {
    double x1 = line.x1() * map.sx + map.bx, y1 = line.y1() * map.sy + map.by;
    double x2 = line.x2() * map.sx + map.bx, y2 = line.y2() * map.sy + map.by;
    if ((x1 < 0.0 && x2 < 0.0) || (x1 > x_max && x2 > x_max) || (y1 < y_min && y2 < y_min) ||
        (y1 > y_max && y2 > y_max)) {
      continue;
    }
    const bool inside = x1 >= 0.0 && x1 <= x_max && x2 >= 0.0 && x2 <= x_max && y1 >= y_min &&
                        y1 <= y_max && y2 >= y_min && y2 <= y_max;
    if (!inside && !(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) &&
                     std::isfinite(y2) && clip(x1, y1, x2, y2, area))) {
      continue;
    }
    if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
      count_segment<true>(counts, w, x1, y1, x2, y2);
    } else {
      count_segment<false>(counts, w, y1, x1, y2, x2);
    }
  }
}

// Premultiplied `over` drawn over `under`.
QRgb blend_over(QRgb over, QRgb under) {
  const int keep = 255 - qAlpha(over);
  const auto channel = [keep](int o, int u) { return o + (u * keep + 127) / 255; };
  return qRgba(channel(qRed(over), qRed(under)), channel(qGreen(over), qGreen(under)),
               channel(qBlue(over), qBlue(under)), channel(qAlpha(over), qAlpha(under)));
}

// Turns the counts into colour over what the image holds: n strokes at
// opacity a leave 1 - (1 - a)^n of the colour.
void shade(QImage& image, const std::vector<std::uint8_t>& counts, const QColor& color,
           double opacity) {
  std::array<QRgb, 256> shades;
  for (int n = 0; n < 256; ++n) {
    QColor shade = color;
    shade.setAlphaF(static_cast<float>(1.0 - std::pow(1.0 - opacity, n)));
    shades[n] = qPremultiply(shade.rgba());
  }
  const int w = image.width();
  for (int row = 0; row < image.height(); ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
    const std::uint8_t* row_counts = counts.data() + static_cast<std::size_t>(row) * w;
    for (int column = 0; column < w; ++column) {
      if (row_counts[column] == 0) continue;
      const QRgb over = shades[row_counts[column]];
      const QRgb under = pixels[column];
      pixels[column] = under == 0 ? over : blend_over(over, under);
    }
  }
}

}  // namespace

void draw_counted_lines(QImage& image, const std::vector<QLineF>& lines, const PixelMap& map,
                        const QColor& color, double opacity) {
  const int w = image.width(), h = image.height();
  if (w == 0 || h == 0 || lines.empty()) return;
  std::vector<std::uint8_t> counts(static_cast<std::size_t>(w) * h);
  // Bands of rows on their own threads: each reads every segment and writes
  // only its rows. A few segments are not worth a thread.
  const int bands = lines.size() < MIN_LINES_PER_THREAD
                        ? 1
                        : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                     std::min(MAX_THREADS, h));
  {
    std::vector<std::jthread> threads;
    for (int band = 1; band < bands; ++band) {
      threads.emplace_back(count_band, counts.data(), w, h * band / bands, h * (band + 1) / bands,
                           std::cref(lines), std::cref(map));
    }
    count_band(counts.data(), w, 0, h / bands, lines, map);
  }
  shade(image, counts, color, opacity);
}

void draw_counted_squares(QImage& image, const std::vector<QPointF>& centres, const PixelMap& map,
                          double side, const QColor& color, double opacity) {
  const int w = image.width(), h = image.height();
  if (w == 0 || h == 0 || centres.empty()) return;
  std::vector<std::uint8_t> counts(static_cast<std::size_t>(w) * h);
  const int n = std::max(1, static_cast<int>(std::lround(side)));
  for (QPointF centre : centres) {
    const double x = centre.x() * map.sx + map.bx, y = centre.y() * map.sy + map.by;
    if (!(x > -side && x < w + side && y > -side && y < h + side)) continue;  // also NaN
    const int left = static_cast<int>(std::floor(x - n / 2.0 + 0.5));
    const int top = static_cast<int>(std::floor(y - n / 2.0 + 0.5));
    for (int row = std::max(top, 0); row < std::min(top + n, h); ++row) {
      std::uint8_t* run = counts.data() + static_cast<std::size_t>(row) * w;
      for (int column = std::max(left, 0); column < std::min(left + n, w); ++column) {
        run[column] += run[column] != 255;
      }
    }
  }
  shade(image, counts, color, opacity);
}

}  // namespace ostrel
