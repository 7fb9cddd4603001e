// The plot area keeps zoom and pan quick on drawings that paint slowly.
#include <QImage>
#include <QtTest>

#include "app/panels/plot_area.h"

namespace ostrel {

// Dark pixels across the middle row of the widget's picture.
int dark_columns(PlotArea& area) {
  const QImage image = area.grab().toImage();
  int count = 0;
  for (int x = 0; x < image.width(); ++x)
    if (qGray(image.pixel(x, image.height() / 2)) < 200) ++count;
  return count;
}

// Two black lines, x = 0 from y = -10 to 10 and a speck at (-10, 0), in a
// shown plot area of 200 x 200 pixels fitted to them.
void show_lines(PlotArea& area) {
  area.resize(200, 200);
  area.show();
  area.set_content({{QLineF(0, -10, 0, 10), QLineF(-10, 0, -10, 0.001)},
                    {},
                    {},
                    Qt::black,
                    Qt::black,
                    Qt::black,
                    Qt::black});
}

class PlotAreaTest : public QObject {
  Q_OBJECT

 private slots:
  void a_slow_drawing_is_stretched_while_zooming_then_painted_properly() {
    PlotArea area;
    show_lines(area);
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.set_slow_paint_ms(-1);  // every paint counts as slow
    dark_columns(area);

    // Zoomed in tenfold: the old picture's one-pixel line is stretched at
    // once, and drawn one pixel wide again when the view has rested.
    area.set_view({-1.0, -1.0, 1.0, 1.0});
    QVERIFY(dark_columns(area) >= 5);
    QTest::qWait(400);
    QCOMPARE(dark_columns(area), 1);
  }

  // A text is drawn by the size the drawing gives it at this zoom: below a
  // pixel not at all, below a legible size as one stroke, else in full.
  void texts_by_their_size_in_the_drawing() {
    PlotArea area;
    area.resize(200, 200);
    // 110 drawing units (the line and the margin) across 200 pixels.
    PlotContent content{
        {QLineF(0, 0, 100, 100)}, {}, {}, Qt::white, Qt::black, Qt::black, Qt::black};
    const auto inked_rows = [&](double height) {
      content.texts = {{QPointF(40, 50), QStringLiteral("WWWW"), 12.0, false, height}};
      area.set_content(content);
      QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
      layer.fill(Qt::transparent);
      area.paint_marks(layer);
      int rows = 0;
      for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
          if (qAlpha(layer.pixel(x, y)) > 0) {
            ++rows;
            break;
          }
        }
      }
      return rows;
    };
    QCOMPARE(inked_rows(0.25), 0);
    QCOMPARE(inked_rows(0.75), 1);
    QVERIFY(inked_rows(5.0) >= 8);
  }

  void a_quick_drawing_is_painted_properly_at_once() {
    PlotArea area;
    show_lines(area);
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.set_view({-1.0, -1.0, 1.0, 1.0});
    QCOMPARE(dark_columns(area), 1);
  }
};

}  // namespace ostrel

QTEST_MAIN(ostrel::PlotAreaTest)
#include "plot_area_test.moc"
