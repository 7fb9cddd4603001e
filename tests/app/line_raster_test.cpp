/*
 * Draws line segments into small transparent images and checks the alpha of chosen pixels, so
 * coverage and blending are tested apart from colour. The cases cover crossing strokes, clipping
 * and skipped segments, and a count large enough for threaded drawing.
 */
#include "app/panels/line_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrel {
namespace {

constexpr PixelMap IDENTITY{1.0, 0.0, 1.0, 0.0};

QImage blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // QImage leaves new pixels uninitialised, so the checks for alpha 0 depend on this fill.
  image.fill(Qt::transparent);
  return image;
}

int alpha(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

TEST(DrawCountedLines, EachStrokeAddsItsOpacityOverTheOthers) {
  QImage image = blank(20, 10);
  draw_counted_lines(image, {QLineF(2.5, 5.5, 12.5, 5.5), QLineF(7.5, 0.5, 7.5, 9.5)}, IDENTITY,
                     Qt::red, 0.5);
  for (int x = 0; x < 20; ++x) {
    SCOPED_TRACE(x);
    // One stroke at opacity 0.5 gives 0.5 × 255, about 128. Where both cross at x = 7, 1 − 0.5 ×
    // 0.5 = 0.75 gives about 191.
    const int expected = x == 7 ? 191 : (x >= 2 && x <= 12 ? 128 : 0);
    EXPECT_NEAR(alpha(image, x, 5), expected, 1);
  }
  EXPECT_NEAR(alpha(image, 7, 0), 128, 1);
  EXPECT_EQ(alpha(image, 8, 0), 0);
}

TEST(DrawCountedLines, ClipsAtTheBordersAndSkipsUnplaceableSegments) {
  QImage image = blank(10, 10);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  draw_counted_lines(image,
                     {QLineF(-50.0, -50.0, 60.0, 60.0), QLineF(nan, 1.0, 5.0, 5.0),
                      QLineF(1e300, 1.0, -1e300, 1.0), QLineF(20.0, 0.0, 30.0, 9.0)},
                     IDENTITY, Qt::black, 1.0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(alpha(image, i, i), 255) << i;
  EXPECT_EQ(alpha(image, 0, 9), 0);
}

// Enough segments to be split over threads by bands of rows: every row of
// every band is drawn.
TEST(DrawCountedLines, ManySegmentsCoverEveryRow) {
  QImage image = blank(16, 97);
  std::vector<QLineF> lines;
  for (int i = 0; i < 60'000; ++i) lines.emplace_back(i % 16 + 0.5, 0.0, i % 16 + 0.5, 96.9);
  // Each column gets 60,000 / 16 = 3,750 strokes, and 1 − 0.7^3750 is full opacity after rounding.
  draw_counted_lines(image, lines, IDENTITY, Qt::blue, 0.3);
  for (int y = 0; y < 97; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(alpha(image, x, y), 255) << x << "," << y;
  }
}

}  // namespace
}  // namespace ostrel
