// The road through one drawing: open or drop it, detect its parts list.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>

#include "app/main_window.h"
#include "app/natural_order.h"
#include "app/prompts.h"
#include "app/ui_text.h"
#include "engine/errors.h"
#include "engine/header_detection.h"

namespace ostrel {
namespace {

bool is_dxf_name(const QString& path) {
  return path.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive);
}

// The dropped .dxf files; only when there are none, the .dxf files directly
// inside dropped folders.
QStringList dxf_files_of_drop(const QStringList& dropped) {
  QStringList files;
  for (const QString& path : dropped) {
    if (is_dxf_name(path)) files.append(path);
  }
  if (!files.isEmpty()) return files;
  for (const QString& path : dropped) {
    const QDir folder(path);
    if (!QFileInfo(path).isDir()) continue;
    // A folder that cannot be listed gives no entries.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      if (is_dxf_name(name)) files.append(folder.filePath(name));
    }
  }
  return files;
}

}  // namespace

void OstrelApp::_on_open() {
  _guarded([this] {
    const QStringList chosen = prompts_.choose_open_files(this, ui_text::open_dialog_title(),
                                                          ui_text::open_dialog_filters());
    if (chosen.size() == 1) {
      _open_file(chosen.front());
    } else if (chosen.size() > 1) {
      prompts_.show_info(this, ui_text::batch_title(),
                         ui_text::batch_not_ready(natural_sorted(chosen)));
    }
  });
}

void OstrelApp::_on_drop_files(const QStringList& file_list) {
  _guarded([this, &file_list] {
    if (QApplication::activeModalWidget()) return;
    const QStringList files = natural_sorted(dxf_files_of_drop(file_list));
    if (files.isEmpty()) {
      _set_status(ui_text::no_dxf_found());
    } else if (files.size() == 1) {
      _open_file(files.front());
    } else {
      prompts_.show_info(this, ui_text::batch_title(), ui_text::batch_not_ready(files));
    }
  });
}

void OstrelApp::_open_file(const QString& filepath) {
  _guarded([this, &filepath] {
    AppState opened;
    try {
      opened.texts = parse_dxf(filepath.toStdString());
    } catch (const std::exception& failure) {
      prompts_.show_error(this, ui_text::error_title(),
                          ui_text::dxf_read_failed(QString::fromUtf8(failure.what())));
      return;
    }
    try {
      opened.segments = parse_geometry(filepath.toStdString());
    } catch (const std::exception&) {
      // A drawing whose lines cannot be read is handled without lines.
    }
    opened.filepath = filepath;
    opened.font_scale = state.font_scale;
    state = std::move(opened);

    _update_title_bar(QStringLiteral(" - ") + QFileInfo(filepath).fileName());
    for (QPushButton* button : {btn_detect, btn_range_select, btn_reset_rect}) {
      button->setEnabled(true);
    }
    for (QPushButton* button : {btn_extract, btn_save, btn_clear_extract}) {
      button->setEnabled(false);
    }
    _set_status(ui_text::texts_loaded(static_cast<qsizetype>(state.texts.size())));
    _on_detect();
  });
}

void OstrelApp::_on_detect() {
  _guarded([this] {
    if (state.texts.empty()) return;
    HeaderDetection found;
    try {
      found = detect_bom_headers(state.texts);
    } catch (const ValueError& failure) {
      prompts_.show_warning(this, ui_text::detection_failed_title(),
                            QString::fromUtf8(failure.what()));
      return;
    }
    QStringList names;
    for (const ColumnDef& column : found.columns) names.append(QString::fromStdString(column.name));
    state.columns = std::move(found.columns);
    state.header_y = found.header_y;
    state.header_texts = std::move(found.header_texts);

    for (QPushButton* button : {btn_extract, btn_range_select, btn_reset_rect}) {
      button->setEnabled(true);
    }
    _set_status(ui_text::header_detected(names.size(), names.join(QStringLiteral(", "))));
  });
}

// Extracting, saving and selecting a range work on the preview panels and
// arrive with them; until then the keys reach these and nothing happens.
void OstrelApp::_on_extract() {}

void OstrelApp::_on_save() {}

void OstrelApp::_on_range_select() {}

void OstrelApp::_on_reset_rect() {
  _guarded([this] {
    if (!state.columns.empty()) _on_detect();
  });
}

void OstrelApp::_on_clear_extract() {
  _guarded([this] {
    state.rows.clear();
    btn_save->setEnabled(false);
    btn_clear_extract->setEnabled(false);
    _set_status(ui_text::extraction_cleared());
  });
}

}  // namespace ostrel
