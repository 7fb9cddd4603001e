// The band the user drags with the left button to draw a new BOM rectangle.
#pragma once

#include <QColor>
#include <QPointF>
#include <optional>
#include <utility>

class QPainter;

namespace ostrel {

class PlotArea;
struct CanvasMouseEvent;

class RubberBandSelector {
 public:
  RubberBandSelector(PlotArea* ax, const QColor& edge, const QColor& face);

  // Feeds one pointer event of the plot area. Answers the data points of the
  // press and of the release when a band drawn with the left button ends;
  // a release outside the plot area counts at its nearest border.
  std::optional<std::pair<QPointF, QPointF>> handle(const CanvasMouseEvent& event);

  // Draws the band while it is being dragged.
  void paint(QPainter& painter) const;

 private:
  PlotArea* ax_;
  QColor edge_, face_;
  std::optional<QPointF> press_data_;  // where the band began, while it is dragged
  QPointF current_pixel_;
};

}  // namespace ostrel
