#include "app/panels/dxf_canvas_panel.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace ostrel {
namespace {

void fill(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

DxfCanvasPanel::DxfCanvasPanel(QWidget* parent)
    : QWidget(parent), figure_(new QWidget(this)), plot_area_(new QWidget(figure_)) {
  figure_->setObjectName(QStringLiteral("figure"));
  plot_area_->setObjectName(QStringLiteral("plot_area"));
  auto* toolbar = new QWidget(this);
  toolbar_layout_ = new QHBoxLayout(toolbar);
  toolbar_layout_->setContentsMargins(0, 0, 0, 0);

  auto* figure_layout = new QVBoxLayout(figure_);
  figure_layout->setContentsMargins(24, 16, 16, 24);
  figure_layout->addWidget(plot_area_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(toolbar);
  layout->addWidget(figure_, 1);
}

void DxfCanvasPanel::set_background(const QColor& figure, const QColor& plot_area) {
  fill(figure_, figure);
  fill(plot_area_, plot_area);
}

}  // namespace ostrel
