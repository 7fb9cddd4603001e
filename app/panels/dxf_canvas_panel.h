// The drawing preview: a navigation toolbar above the figure, whose plot
// area shows the drawing in drawing units with the BOM rectangle on top.
#pragma once

#include <QPointF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/app_state.h"

class QHBoxLayout;

namespace ostrel {

class BomRectSelector;
class JpNavigationToolbar;
class PlotArea;
class RubberBandSelector;
class SettingsStore;
struct CanvasMouseEvent;

class DxfCanvasPanel : public QWidget {
 public:
  // state: the main window's drawing state; render_texts reads its segments
  // and font_scale, and the rectangle the user draws, moves or resizes is
  // written to its rect_bounds. Colours come from settings' current theme.
  // Both must outlive the panel.
  DxfCanvasPanel(AppState& state, const SettingsStore& settings, QWidget* parent = nullptr);
  ~DxfCanvasPanel() override;

  // Draws a drawing afresh and fits the view to its dots and lines: every
  // text at its effective position, header_texts (the same records or equal
  // positions to 2 decimals) in the header colour, the rule lines when lines
  // are shown (also for a drawing without texts). Ends a pending range selection and removes the
  // BOM rectangle; the caller shows it again when it has one.
  void render_texts(std::span<const DxfText> texts,
                    const std::vector<const DxfText*>& header_texts = {});

  // Shows the BOM rectangle at these bounds, replacing any shown one. On the
  // fitted view (right after render_texts) the view is fitted again so that
  // the rectangle's edges can be grabbed, and a rectangle too small to find
  // is zoomed to; ホーム shows the whole drawing with the rectangle.
  void show_bom_rect(const RectBounds& bounds);
  // The shown rectangle with the user's moves and resizes; none without one.
  std::optional<RectBounds> get_rect_bounds() const;
  void clear_rect();

  // Removes the BOM rectangle and lets the user drag a new one with the left
  // button; a band of zero width or height leaves the selection pending.
  void start_range_select();
  bool range_select_active() const { return _range_select_active; }

  // The main window's "線分表示" toggle: the drawing's lines appear or go at
  // once, while the view, the texts and the rectangle stay where they are;
  // render_texts draws them only while it is on.
  void set_show_lines(bool show);

  // Colours of the figure around the plot area and of the plot area.
  void set_background(const QColor& figure, const QColor& plot_area);

  // The row of toolbar items; the main window appends its own controls.
  QHBoxLayout* toolbar_layout() const { return toolbar_layout_; }

  // Called after state.rect_bounds was written: on_rect_changed when a move
  // or resize ended, on_range_selected when a band was drawn. May be empty.
  std::function<void()> on_rect_changed;
  std::function<void()> on_range_selected;

  QWidget* fig;  // the figure around the plot area
  PlotArea* ax;  // the plot area, also the canvas that takes the pointer
  JpNavigationToolbar* toolbar;
  BomRectSelector* rect_selector;

 private:
  void _on_range_selected(QPointF press, QPointF release);
  void _on_rect_changed();
  void _on_scroll_zoom(const CanvasMouseEvent& event);
  void _on_middle_press(const CanvasMouseEvent& event);
  void _on_middle_release(const CanvasMouseEvent& event);
  void _on_middle_motion(const CanvasMouseEvent& event);
  void _drop_rect_drawer();
  void _set_rect(const RectBounds& bounds);
  void _bring_into_view(const RectBounds& bounds);

  AppState& state_;
  const SettingsStore& settings_;
  bool show_lines_ = true;
  QHBoxLayout* toolbar_layout_;
  bool _range_select_active = false;
  std::unique_ptr<RubberBandSelector> _rect_drawer;
  std::optional<QPointF> _pan_start;
};

}  // namespace ostrel
