// The navigation toolbar of the drawing preview: home, back and forward
// through the views its own pan and zoom left, the pan and zoom modes, and
// saving the figure as an image.
#pragma once

#include <QPointF>
#include <QToolBar>
#include <functional>
#include <optional>
#include <vector>

#include "app/app_state.h"

class QAction;
class QPainter;

namespace ostrel {

class PlotArea;
struct CanvasMouseEvent;

class JpNavigationToolbar : public QToolBar {
 public:
  enum class Mode { none, pan, zoom };

  // ax: the plot area it navigates; figure: the widget saved as the image.
  JpNavigationToolbar(PlotArea* ax, QWidget* figure, QWidget* parent = nullptr);

  Mode mode() const { return mode_; }
  // Turns a mode on, or off when it is already on; the other mode goes off.
  void toggle_mode(Mode mode);

  // Back to the whole drawing (the plot area's home), from any view; the
  // history then stands at its first view, which is the home.
  void home();
  // One step back and forward among the views the toolbar's own pan and
  // zoom left; the wheel and the middle button do not enter the history.
  void back();
  void forward();
  // Forgets every view; a new drawing starts a new history.
  void clear_history();
  // Asks for a file name and writes the figure there.
  void save_figure();

  // The file name for the image, empty when cancelled; and the report of an
  // image that could not be written, with the reason. Qt dialogs unless
  // replaced.
  std::function<QString(QWidget* parent)> choose_image_path;
  std::function<void(QWidget* parent, const QString& path, const QString& reason)>
      report_save_failure;

  QAction* action_home;
  QAction* action_back;
  QAction* action_forward;
  QAction* action_pan;
  QAction* action_zoom;
  QAction* action_save;

 private:
  void on_canvas_event(const CanvasMouseEvent& event);
  void drag_pan(QPointF pixel);
  void drag_zoom(QPointF pixel);
  void finish_zoom_rect(QPointF pixel);
  void push_current();
  void show_history_view();
  void update_buttons();
  void paint_zoom_rect(QPainter& painter) const;

  PlotArea* ax_;
  QWidget* figure_;
  Mode mode_ = Mode::none;
  std::vector<RectBounds> views_;  // starts with the home once a view is pushed
  std::size_t position_ = 0;       // index into views_ of the view shown
  // The drag of the current mode: its button, press pixel and view.
  Qt::MouseButton drag_button_ = Qt::NoButton;
  QPointF drag_start_pixel_;
  RectBounds drag_start_view_;
  QPointF drag_pixel_;
};

}  // namespace ostrel
