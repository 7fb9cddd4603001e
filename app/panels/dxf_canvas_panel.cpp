/*
 * Shows the drawing in a plot area and turns pointer events into zooming, panning and the choice
 * of the BOM rectangle. One subscription receives the canvas events: the wheel and the middle
 * button work in every toolbar mode, the selection band only when no mode is on. A range selection
 * starts in start_range_select, which creates _rect_drawer, and ends in _on_range_selected.
 * Rectangles that the user draws or edits are written to state_.rect_bounds before the matching
 * callback runs, while render_texts, show_bom_rect and clear_rect leave that field alone.
 */
#include "app/panels/dxf_canvas_panel.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>
#include <set>
#include <string_view>

#include "app/panels/bom_rect_selector.h"
#include "app/panels/jp_navigation_toolbar.h"
#include "app/panels/plot_area.h"
#include "app/panels/rubber_band_selector.h"
#include "app/panels/view_limits.h"
#include "app/settings_store.h"

namespace ostrel {
namespace {

constexpr double ZOOM_FACTOR = 1.2;
// The fitted view leaves this much room beyond each edge of the rectangle,
// so that every edge can be grabbed.
constexpr double RECT_ROOM_PX = 3 * BomRectSelector::EDGE_TOL;
// A rectangle smaller than this on screen is zoomed to, shown at 1 /
// RECT_CONTEXT of the view with the drawing around it.
constexpr double FINDABLE_RECT_PX = 40.0;
constexpr double RECT_CONTEXT = 4.0;
// Limits for a text's height times font_scale: 2.5 * 2 stays 5, while 100 * 2 is cut to 12.
constexpr double MIN_POINT_SIZE = 4.0;
constexpr double MAX_POINT_SIZE = 12.0;
// Share of the figure's width and height left free on each side of the plot area.
constexpr double FIGURE_BORDER = 0.01;

void fill(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  // A plain widget does not paint its palette's window colour without this.
  widget->setAutoFillBackground(true);
}

// The figure keeps its plot area at 1 % to 99 % of its width and height.
class Figure : public QWidget {
 public:
  explicit Figure(QWidget* parent) : QWidget(parent) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    const QSize size = event->size();
    const int left = static_cast<int>(std::lround(size.width() * FIGURE_BORDER));
    const int top = static_cast<int>(std::lround(size.height() * FIGURE_BORDER));
    // Direct children only, so widgets inside the plot area keep their own geometry. At 800 x 600
    // the child is placed at (8, 6) with 784 x 588.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      child->setGeometry(left, top, size.width() - 2 * left, size.height() - 2 * top);
    }
  }
};

// Rounds half to even at 2 decimals, so that positions equal as the drawing
// shows them compare equal.
double round2(double value) { return std::nearbyint(value * 100.0) / 100.0; }

std::vector<QLineF> lines_of(const SegmentList& segments) {
  std::vector<QLineF> lines;
  lines.reserve(segments.size());
  segments.for_each([&](const Segment& s) { lines.emplace_back(s.x1, s.y1, s.x2, s.y2); });
  return lines;
}

}  // namespace

DxfCanvasPanel::DxfCanvasPanel(AppState& state, const SettingsStore& settings, QWidget* parent)
    : QWidget(parent), state_(state), settings_(settings) {
  fig = new Figure(this);
  fig->setObjectName(QStringLiteral("figure"));
  fig->setMinimumSize(100, 100);
  ax = new PlotArea(fig);
  ax->setObjectName(QStringLiteral("plot_area"));

  auto* strip = new QWidget(this);
  toolbar_layout_ = new QHBoxLayout(strip);
  toolbar_layout_->setContentsMargins(0, 0, 0, 0);
  toolbar = new JpNavigationToolbar(ax, fig, strip);
  toolbar_layout_->addWidget(toolbar);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(strip);
  layout->addWidget(fig, 1);

  rect_selector = new BomRectSelector(ax, toolbar, [this] { _on_rect_changed(); });
  ax->subscribe([this](const CanvasMouseEvent& event) {
    switch (event.kind) {
      case CanvasMouseEvent::scroll:
        _on_scroll_zoom(event);
        break;
      case CanvasMouseEvent::press:
        _on_middle_press(event);
        break;
      case CanvasMouseEvent::release:
        _on_middle_release(event);
        break;
      case CanvasMouseEvent::motion:
        _on_middle_motion(event);
        break;
    }
    // While pan or zoom is on, the left drag belongs to the toolbar. The finished band is held by
    // value, so _on_range_selected may destroy the drawer that produced it.
    if (_rect_drawer && toolbar->mode() == JpNavigationToolbar::Mode::none) {
      if (const auto band = _rect_drawer->handle(event)) {
        _on_range_selected(band->first, band->second);
      }
    }
  });
  // Registered once for the panel's life; it looks up the drawer at each paint, so drawers can
  // come and go.
  ax->add_overlay([this](QPainter& painter) {
    if (_rect_drawer) _rect_drawer->paint(painter);
  });
}

// Defined here because the unique_ptr needs the complete RubberBandSelector to delete it.
DxfCanvasPanel::~DxfCanvasPanel() = default;

void DxfCanvasPanel::set_background(const QColor& figure, const QColor& plot_area) {
  fill(fig, figure);
  fill(ax, plot_area);
}

void DxfCanvasPanel::render_texts(std::span<const DxfText> texts,
                                  const std::vector<const DxfText*>& header_texts) {
  // The pending selection, the rectangle and the view history belong to the previous content and
  // go before the new content is set.
  _drop_rect_drawer();
  _range_select_active = false;
  rect_selector->clear();
  toolbar->clear_history();

  const auto color = [this](std::string_view key) {
    return QColor(QString::fromUtf8(settings_.theme_color(key)));
  };
  PlotContent content;
  content.line_color = color("line");
  content.dot_color = color("data_dot");
  content.header_color = color("header");
  content.data_color = color("data");
  // A drawing without single-line texts still shows its lines.
  if (show_lines_) content.lines = lines_of(state_.segments);
  if (!texts.empty()) {
    std::set<std::pair<double, double>> header_positions;
    for (const DxfText* header : header_texts) {
      // Headers are recognised by rounded position, not by pointer: 12.341 and 12.339 both become
      // 12.34 and match. A data text at the same rounded position as a header is coloured as one
      // too.
      header_positions.emplace(round2(header->effective_x()), round2(header->effective_y()));
    }
    content.texts.reserve(texts.size());
    content.dots.reserve(texts.size());
    for (const DxfText& text : texts) {
      const QPointF pos(text.effective_x(), text.effective_y());
      const bool header = header_positions.contains({round2(pos.x()), round2(pos.y())});
      const double size =
          std::clamp(text.height * state_.font_scale, MIN_POINT_SIZE, MAX_POINT_SIZE);
      content.texts.push_back(
          {pos, QString::fromUtf8(text.text.data(), static_cast<qsizetype>(text.text.size())), size,
           header, text.height});
      content.dots.push_back(pos);
    }
  }
  ax->set_content(std::move(content));
}

void DxfCanvasPanel::set_show_lines(bool show) {
  // Stored before the early return, so the next render_texts follows the switch even when nothing
  // is drawn now.
  show_lines_ = show;
  if (ax->content().texts.empty() && state_.segments.empty()) return;
  // Lines that were off at render time were not built and are made now; later switches only show
  // or hide them.
  if (show && ax->content().lines.empty()) {
    ax->set_lines(lines_of(state_.segments));
  } else {
    ax->set_lines_shown(show);
  }
}

void DxfCanvasPanel::show_bom_rect(const RectBounds& bounds) {
  _set_rect(bounds);
  // A view that the user has zoomed or panned is left as it is.
  if (ax->at_home()) _bring_into_view(bounds);
}

void DxfCanvasPanel::_set_rect(const RectBounds& bounds) {
  rect_selector->set_rect(bounds, QColor(QString::fromUtf8(settings_.theme_color("rect_edge"))),
                          QColor(QString::fromUtf8(settings_.theme_color("rect_face"))));
}

void DxfCanvasPanel::_bring_into_view(const RectBounds& bounds) {
  const RectBounds view = ax->view();
  // Converts pixels to drawing units: 1000 units across 500 pixels make 2 units per pixel. The
  // lower bound of 1 avoids a division by zero while the plot area has no width.
  const double room = RECT_ROOM_PX * (view.x_max - view.x_min) / std::max(ax->width(), 1);
  const RectBounds home = ax->home();
  // The home view only grows here, so it keeps all it showed before and takes in the rectangle
  // with its room.
  ax->set_home(
      {std::min(home.x_min, bounds.x_min - room), std::min(home.y_min, bounds.y_min - room),
       std::max(home.x_max, bounds.x_max + room), std::max(home.y_max, bounds.y_max + room)});
  const QPointF low = ax->to_pixel({bounds.x_min, bounds.y_min});
  const QPointF high = ax->to_pixel({bounds.x_max, bounds.y_max});
  // Pixel y runs downwards, so the height is low minus high. The shorter side decides: 60 x 25
  // pixels is zoomed to, 60 x 40 is not.
  if (std::min(high.x() - low.x(), low.y() - high.y()) >= FINDABLE_RECT_PX) return;
  const QPointF centre((bounds.x_min + bounds.x_max) / 2, (bounds.y_min + bounds.y_max) / 2);
  ax->set_view(zoomed_about(bounds, centre, RECT_CONTEXT));
}

std::optional<RectBounds> DxfCanvasPanel::get_rect_bounds() const {
  return rect_selector->get_bounds();
}

void DxfCanvasPanel::clear_rect() { rect_selector->clear(); }

void DxfCanvasPanel::start_range_select() {
  // Toggling the current mode switches it off; with a mode on, the new drawer would receive no
  // events.
  if (toolbar->mode() != JpNavigationToolbar::Mode::none) toolbar->toggle_mode(toolbar->mode());
  _range_select_active = true;
  rect_selector->clear();
  _rect_drawer = std::make_unique<RubberBandSelector>(
      ax, QColor(QString::fromUtf8(settings_.theme_color("select_edge"))),
      QColor(QString::fromUtf8(settings_.theme_color("select_face"))));
}

void DxfCanvasPanel::_drop_rect_drawer() {
  if (!_rect_drawer) return;
  _rect_drawer.reset();
  // Repaints so that the last band disappears from the screen.
  ax->update();
}

void DxfCanvasPanel::_on_range_selected(QPointF press, QPointF release) {
  if (!_range_select_active) return;
  // Sorts the corners, so the drag may run in any direction: (10, 2) to (4, 8) gives x 4 to 10 and
  // y 2 to 8.
  const RectBounds bounds{std::min(press.x(), release.x()), std::min(press.y(), release.y()),
                          std::max(press.x(), release.x()), std::max(press.y(), release.y())};
  if (bounds.x_min == bounds.x_max || bounds.y_min == bounds.y_max) return;
  // The selection is over before the callback runs, so the callback sees it inactive and may start
  // another.
  _range_select_active = false;
  _drop_rect_drawer();
  _set_rect(bounds);
  state_.rect_bounds = bounds;
  if (on_range_selected) on_range_selected();
}

// Without a rectangle, state_.rect_bounds keeps its last value and nobody is told.
void DxfCanvasPanel::_on_rect_changed() {
  if (const auto bounds = rect_selector->get_bounds()) {
    state_.rect_bounds = bounds;
    if (on_rect_changed) on_rect_changed();
  }
}

void DxfCanvasPanel::_on_scroll_zoom(const CanvasMouseEvent& event) {
  if (!event.data || event.steps == 0) return;
  // Each event zooms by one factor however many steps it carries. Turning up shrinks a view 1200
  // units wide to 1000, about the point under the pointer.
  ax->set_view(
      zoomed_about(ax->view(), *event.data, event.steps > 0 ? 1.0 / ZOOM_FACTOR : ZOOM_FACTOR));
}

void DxfCanvasPanel::_on_middle_press(const CanvasMouseEvent& event) {
  if (event.button == Qt::MiddleButton && event.data) _pan_start = event.data;
}

void DxfCanvasPanel::_on_middle_release(const CanvasMouseEvent& event) {
  // Needs no data point, so a release outside the drawing also ends the pan.
  if (event.button == Qt::MiddleButton) _pan_start.reset();
}

void DxfCanvasPanel::_on_middle_motion(const CanvasMouseEvent& event) {
  if (!_pan_start || !event.data) return;
  // _pan_start stays fixed in drawing units. If the press was at x = 10 and the pointer is now
  // over 12, the view shifts by -2, which puts 10 under the pointer again.
  ax->set_view(
      panned(ax->view(), _pan_start->x() - event.data->x(), _pan_start->y() - event.data->y()));
}

}  // namespace ostrel
