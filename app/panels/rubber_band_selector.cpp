/*
 * Turns a left-button drag over the plot area into a pair of data points and draws the dashed band
 * meanwhile. A set press_data_ means that a drag is running: the press sets it, motions and paint
 * depend on it, and the release clears it.
 */
#include "app/panels/rubber_band_selector.h"

#include <QPainter>
#include <algorithm>

#include "app/panels/plot_area.h"

namespace ostrel {
namespace {

constexpr double OPACITY = 0.3;
constexpr double LINE_WIDTH_PT = 2.0;

}  // namespace

RubberBandSelector::RubberBandSelector(PlotArea* ax, const QColor& edge, const QColor& face)
    : ax_(ax), edge_(edge), face_(face) {}

std::optional<std::pair<QPointF, QPointF>> RubberBandSelector::handle(
    const CanvasMouseEvent& event) {
  switch (event.kind) {
    case CanvasMouseEvent::press:
      if (event.button == Qt::LeftButton && event.data) {
        // The start is kept in data coordinates and converted again at each paint, so it stays on
        // its drawing point if the view moves.
        press_data_ = event.data;
        current_pixel_ = event.pixel;
      }
      break;
    case CanvasMouseEvent::motion:
      if (press_data_) {
        current_pixel_ = event.pixel;
        ax_->update();
      }
      break;
    case CanvasMouseEvent::release:
      if (press_data_ && event.button == Qt::LeftButton) {
        const QPointF press = *press_data_;
        press_data_.reset();
        ax_->update();
        // On an area 400 wide, a release at x = 430 counts as 400.
        const QPointF pixel(std::clamp(event.pixel.x(), 0.0, static_cast<double>(ax_->width())),
                            std::clamp(event.pixel.y(), 0.0, static_cast<double>(ax_->height())));
        return std::pair(press, ax_->to_data(pixel));
      }
      break;
    case CanvasMouseEvent::scroll:
      break;
  }
  return std::nullopt;
}

void RubberBandSelector::paint(QPainter& painter) const {
  if (!press_data_) return;
  QColor edge = edge_, face = face_;
  edge.setAlphaF(OPACITY);
  face.setAlphaF(OPACITY);
  // Points to pixels: at 96 dpi, 2 * 96 / 72 gives 2.67.
  painter.setPen(QPen(edge, LINE_WIDTH_PT * painter.device()->logicalDpiY() / 72.0, Qt::DashLine));
  painter.setBrush(face);
  // normalized() turns drags up or left into a positive size.
  painter.drawRect(QRectF(ax_->to_pixel(*press_data_), current_pixel_).normalized());
}

}  // namespace ostrel
