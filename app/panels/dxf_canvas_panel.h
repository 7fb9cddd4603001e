// The drawing preview: a navigation toolbar above the figure, whose plot
// area shows the drawing in drawing units.
#pragma once

#include <QWidget>

class QHBoxLayout;

namespace ostrel {

class DxfCanvasPanel : public QWidget {
 public:
  explicit DxfCanvasPanel(QWidget* parent = nullptr);

  // The row of toolbar items; the main window appends its own controls.
  QHBoxLayout* toolbar_layout() const { return toolbar_layout_; }

  // Colours of the figure around the plot area and of the plot area.
  void set_background(const QColor& figure, const QColor& plot_area);

 private:
  QHBoxLayout* toolbar_layout_;
  QWidget* figure_;
  QWidget* plot_area_;
};

}  // namespace ostrel
