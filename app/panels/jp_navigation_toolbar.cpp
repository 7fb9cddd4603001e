/*
 * Moves the view of a plot area by buttons and by mouse drags, keeps a history of views and saves
 * the figure as an image. views_ holds the history and position_ the entry that back and forward
 * start from; entry 0 stands for the home view. In pan or zoom mode a press records the current
 * view and starts a drag, motion follows it, and the release of the same button ends it and
 * records the result. drag_button_ tells whether a drag is running. View changes come back through
 * on_view_changed, which sets the buttons.
 */
#include "app/panels/jp_navigation_toolbar.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/panels/plot_area.h"
#include "app/panels/view_limits.h"
#include "app/ui_text.h"
#include "engine/whole_file.h"

namespace ostrel {
namespace {

// A zoom-to-rectangle drag shorter than this on either axis is a click.
constexpr double MIN_ZOOM_DRAG_PX = 5.0;
constexpr int ICON_SIZE = 24;

// The styles bring no icons for panning and zooming; these are drawn.
QIcon drawn_icon(JpNavigationToolbar::Mode mode, const QColor& color) {
  QPixmap pixmap(ICON_SIZE, ICON_SIZE);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const double c = ICON_SIZE / 2.0;
  if (mode == JpNavigationToolbar::Mode::pan) {
    // Four arrows from the centre.
    for (int quarter = 0; quarter < 4; ++quarter) {
      // Saved and restored on each turn, so that every arrow starts from the unrotated centre.
      painter.save();
      painter.translate(c, c);
      painter.rotate(90.0 * quarter);
      painter.drawLine(QPointF(0, 0), QPointF(0, -9));
      painter.drawPolyline(QPolygonF({QPointF(-3, -6), QPointF(0, -9), QPointF(3, -6)}));
      painter.restore();
    }
  } else {
    // A magnifying glass.
    painter.drawEllipse(QPointF(c - 2, c - 2), 7.0, 7.0);
    painter.drawLine(QPointF(c + 3, c + 3), QPointF(c + 9, c + 9));
  }
  return QIcon(pixmap);
}

}  // namespace

JpNavigationToolbar::JpNavigationToolbar(PlotArea* ax, QWidget* figure, QWidget* parent)
    : QToolBar(parent), ax_(ax), figure_(figure) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Icons are drawn at 24 pixels and shown at 16.
  setIconSize(QSize(ICON_SIZE, ICON_SIZE) * 2 / 3);
  const QColor icon_color = palette().color(QPalette::ButtonText);

  const auto add = [this](const QIcon& icon, const QString& text, const QString& tip) {
    QAction* action = addAction(icon, text);
    action->setToolTip(tip);
    return action;
  };
  action_home = add(style()->standardIcon(QStyle::SP_DirHomeIcon), ui_text::nav_home(),
                    ui_text::nav_home_tip());
  action_back = add(style()->standardIcon(QStyle::SP_ArrowBack), ui_text::nav_back(),
                    ui_text::nav_back_tip());
  action_forward = add(style()->standardIcon(QStyle::SP_ArrowForward), ui_text::nav_forward(),
                       ui_text::nav_forward_tip());
  addSeparator();
  action_pan = add(drawn_icon(Mode::pan, icon_color), ui_text::nav_pan(), ui_text::nav_pan_tip());
  action_zoom =
      add(drawn_icon(Mode::zoom, icon_color), ui_text::nav_zoom(), ui_text::nav_zoom_tip());
  addSeparator();
  action_save = add(style()->standardIcon(QStyle::SP_DialogSaveButton), ui_text::nav_save(),
                    ui_text::nav_save_tip());
  action_pan->setCheckable(true);
  action_zoom->setCheckable(true);

  connect(action_home, &QAction::triggered, this, [this] { home(); });
  connect(action_back, &QAction::triggered, this, [this] { back(); });
  connect(action_forward, &QAction::triggered, this, [this] { forward(); });
  connect(action_pan, &QAction::triggered, this, [this] { toggle_mode(Mode::pan); });
  connect(action_zoom, &QAction::triggered, this, [this] { toggle_mode(Mode::zoom); });
  connect(action_save, &QAction::triggered, this, [this] { save_figure(); });

  // save_figure reaches its dialogs only through these two members, so replacing them changes how
  // a path is asked for and how a failure is told.
  choose_image_path = [](QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, ui_text::nav_save_tip(),
                                        ui_text::image_default_name(),
                                        ui_text::image_filters().join(QStringLiteral(";;")));
  };
  report_save_failure = [](QWidget* parent, const QString& path, const QString& reason) {
    QMessageBox::warning(parent, ui_text::error_title(), ui_text::image_save_failed(path, reason));
  };

  ax_->subscribe([this](const CanvasMouseEvent& event) { on_canvas_event(event); });
  ax_->add_overlay([this](QPainter& painter) { paint_zoom_rect(painter); });
  ax_->on_view_changed([this] { update_buttons(); });
  // Sets the first state of the buttons, before any view change has been reported.
  update_buttons();
}

void JpNavigationToolbar::toggle_mode(Mode mode) {
  // Choosing the active mode again turns it off; choosing the other one switches over.
  mode_ = mode_ == mode ? Mode::none : mode;
  // Sets both checks from mode_, so at most one is on. setChecked does not emit triggered, so this
  // does not call toggle_mode again.
  action_pan->setChecked(mode_ == Mode::pan);
  action_zoom->setChecked(mode_ == Mode::zoom);
  // A running drag is dropped because its motion and release would be read in the new mode; the
  // repaint removes a zoom rectangle left on screen.
  if (drag_button_ != Qt::NoButton) {
    drag_button_ = Qt::NoButton;
    ax_->update();
  }
}

void JpNavigationToolbar::home() {
  // The history stays, so forward still works after home. The position is set before the view,
  // because update_buttons reads it when the change is reported.
  position_ = 0;
  // Asks the plot area instead of using views_[0], as its home view can have changed since that
  // entry was stored.
  ax_->set_view(ax_->home());
}

void JpNavigationToolbar::back() {
  if (position_ == 0) return;
  --position_;
  show_history_view();
}

void JpNavigationToolbar::forward() {
  // Written as a sum because size() - 1 would wrap around for an empty history.
  if (position_ + 1 >= views_.size()) return;
  ++position_;
  show_history_view();
}

void JpNavigationToolbar::clear_history() {
  views_.clear();
  position_ = 0;
  update_buttons();
}

// position_ must name a stored view; back and forward check this before they call.
void JpNavigationToolbar::show_history_view() { ax_->set_view(views_[position_]); }

// Records the shown view unless the current entry already holds it. With home, A, B stored and A
// current, a push on an unchanged view drops B; after a drag to C the next push gives home, A, C.
// A view reached by other means, such as the wheel, gets its own entry at the next press, so back
// can return to it.
void JpNavigationToolbar::push_current() {
  const RectBounds shown = ax_->view();
  if (views_.empty()) views_.push_back(ax_->home());
  // Cuts off the entries that forward would have reached. It never lengthens the list, since an
  // empty history has position 0 and has just received its home entry.
  views_.resize(position_ + 1);
  // Entry 0 is compared through at_home, since the home view may have moved on from the stored
  // bounds.
  const bool known = position_ == 0 ? ax_->at_home() : same_view(views_.back(), shown);
  if (!known) views_.push_back(shown);
  position_ = views_.size() - 1;
  update_buttons();
}

void JpNavigationToolbar::update_buttons() {
  action_home->setEnabled(!ax_->at_home());
  action_back->setEnabled(position_ > 0);
  action_forward->setEnabled(position_ + 1 < views_.size());
}

void JpNavigationToolbar::save_figure() {
  QString path = choose_image_path(this);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  // The suffix also chooses the image format below: "plan" becomes "plan.png" and is written as
  // PNG.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
  // Encoded in memory, then written whole: a failure leaves no partial file.
  QBuffer encoded;
  encoded.open(QIODevice::WriteOnly);
  QImageWriter writer(&encoded, QFileInfo(path).suffix().toLatin1());
  // grab paints the figure with its child widgets, so overlays on the plot area are part of the
  // picture.
  if (!writer.write(figure_->grab().toImage())) {
    report_save_failure(this, path, ui_text::image_format_unsupported());
    return;
  }
  try {
    // Passed as UTF-16, so that characters outside the local code page survive in the file name.
    write_file_whole(std::filesystem::path(path.toStdU16String()),
                     std::string_view(encoded.data().constData(),
                                      static_cast<std::size_t>(encoded.data().size())));
  } catch (const std::system_error& failure) {
    report_save_failure(this, path, ui_text::system_reason(failure.code()));
  }
}

void JpNavigationToolbar::on_canvas_event(const CanvasMouseEvent& event) {
  if (mode_ == Mode::none) return;
  const bool usable_button = event.button == Qt::LeftButton || event.button == Qt::RightButton;
  switch (event.kind) {
    case CanvasMouseEvent::press:
      // A second button pressed during a drag is ignored, as is a press without a data point.
      if (drag_button_ != Qt::NoButton || !usable_button || !event.data) return;
      // Keeps the view from before the drag, so that back can undo it.
      push_current();
      drag_button_ = event.button;
      // Both pixels start equal, so a repaint before the first motion shows no rectangle from an
      // earlier drag.
      drag_start_pixel_ = drag_pixel_ = event.pixel;
      drag_start_view_ = ax_->view();
      break;
    case CanvasMouseEvent::motion:
      if (drag_button_ == Qt::NoButton) return;
      drag_pixel_ = event.pixel;
      if (mode_ == Mode::zoom) {
        ax_->update();
      } else if (drag_button_ == Qt::LeftButton) {
        // In pan mode the left button moves the view and the right button scales it.
        drag_pan(event.pixel);
      } else {
        drag_zoom(event.pixel);
      }
      break;
    case CanvasMouseEvent::release:
      if (event.button != drag_button_) return;
      // Runs while drag_button_ is still set, because it tells zooming in from zooming out by it.
      if (mode_ == Mode::zoom) finish_zoom_rect(event.pixel);
      // Pushed once at the release, so a whole drag is one step in the history. finish_zoom_rect
      // pushes for itself, and only when it has zoomed.
      if (mode_ == Mode::pan) push_current();
      drag_button_ = Qt::NoButton;
      ax_->update();
      break;
    case CanvasMouseEvent::scroll:
      break;
  }
}

// The drawing point under the press follows the pointer.
void JpNavigationToolbar::drag_pan(QPointF pixel) {
  // Pixels per drawing unit: 500 pixels for 1000 units give 0.5, so a drag of 50 pixels to the
  // right shifts the view by -100. Each motion starts from the view at the press, so rounding does
  // not add up.
  const double scale = ax_->width() / (drag_start_view_.x_max - drag_start_view_.x_min);
  const QPointF moved = (pixel - drag_start_pixel_) / scale;
  ax_->set_view(panned(drag_start_view_, -moved.x(), moved.y()));
}

// Dragging right or up zooms in about the press point, left or down out: a
// drag across the whole plot area is a factor of 10.
void JpNavigationToolbar::drag_zoom(QPointF pixel) {
  const double dx = (pixel.x() - drag_start_pixel_.x()) / std::max(ax_->width(), 1);
  const double dy = (drag_start_pixel_.y() - pixel.y()) / std::max(ax_->height(), 1);
  const double w = drag_start_view_.x_max - drag_start_view_.x_min;
  const double h = drag_start_view_.y_max - drag_start_view_.y_min;
  // The press point in drawing units, taken from the starting view because the current one has
  // already been scaled. Pixel y counts from the top, hence the subtraction from y_max.
  const QPointF anchor(drag_start_view_.x_min + drag_start_pixel_.x() / ax_->width() * w,
                       drag_start_view_.y_max - drag_start_pixel_.y() / ax_->height() * h);
  // Half the plot area to the right and half up give 10^-0.5, about 0.32 of the starting view;
  // half right and half down cancel out.
  ax_->set_view(zoomed_about(drag_start_view_, anchor, std::pow(10.0, -(dx + dy) / 2.0)));
}

// The left button zooms into the dragged rectangle; the right button fits
// the whole view into it, zooming out.
void JpNavigationToolbar::finish_zoom_rect(QPointF pixel) {
  const QRectF dragged = QRectF(drag_start_pixel_, pixel).normalized();
  // Also keeps the divisors below away from zero.
  if (dragged.width() < MIN_ZOOM_DRAG_PX || dragged.height() < MIN_ZOOM_DRAG_PX) return;
  // The bottom left in pixels is the lower corner in drawing units, so a holds the minima and b
  // the maxima.
  const QPointF a = ax_->to_data(dragged.bottomLeft());
  const QPointF b = ax_->to_data(dragged.topRight());
  const RectBounds view = ax_->view();
  if (drag_button_ == Qt::LeftButton) {
    ax_->set_view({a.x(), a.y(), b.x(), b.y()});
  } else {
    // For a view of 0 to 100 and a drag over 25 to 75, fx is 2 and the new view is -50 to 150,
    // where the old one fills the middle half, just as the dragged rectangle did.
    const double fx = (view.x_max - view.x_min) / (b.x() - a.x());
    const double fy = (view.y_max - view.y_min) / (b.y() - a.y());
    ax_->set_view({view.x_min - (a.x() - view.x_min) * fx, view.y_min - (a.y() - view.y_min) * fy,
                   view.x_max + (view.x_max - b.x()) * fx, view.y_max + (view.y_max - b.y()) * fy});
  }
  push_current();
}

void JpNavigationToolbar::paint_zoom_rect(QPainter& painter) const {
  if (mode_ != Mode::zoom || drag_button_ == Qt::NoButton) return;
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1.0, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(drag_start_pixel_, drag_pixel_).normalized());
}

}  // namespace ostrel
