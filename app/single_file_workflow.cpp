// The road through one drawing: open or drop it, detect its parts list,
// adjust the rectangle, extract the rows and save them as CSV.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "app/bom_area.h"
#include "app/input_blocker.h"
#include "app/main_window.h"
#include "app/natural_order.h"
#include "app/panels/bom_table_panel.h"
#include "app/panels/column_selector.h"
#include "app/panels/dxf_canvas_panel.h"
#include "app/prompts.h"
#include "app/settings_store.h"
#include "app/shown_drawing.h"
#include "app/ui_text.h"
#include "engine/csv_output.h"
#include "engine/extraction.h"
#include "engine/row_order.h"

namespace ostrel {
namespace {

constexpr int HINT_MIN_WIDTH = 340;
constexpr int HINT_OFFSET = 50;  // from the main window's top-left corner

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

QLabel* hint_label(const QString& text, int point_size) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setPointSize(point_size);
  label->setFont(font);
  return label;
}

// The window beside the file chooser that explains multiple selection. It
// stays on top, and closing it only hides it, so its tick can still be read.
// It has no parent window: the chooser blocks the main window and every
// window that belongs to it.
class OpenHint {
 public:
  explicit OpenHint(QWidget* main_window)
      : window_(std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)) {
    window_->setObjectName(QStringLiteral("open_hint"));
    window_->setWindowTitle(ui_text::open_hint_title());
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(0);
    layout->addWidget(hint_label(ui_text::open_hint_lead(), 10));
    layout->addSpacing(4);
    for (const QString& point : ui_text::open_hint_points())
      layout->addWidget(hint_label(point, 9));
    layout->addSpacing(8 + 4);
    do_not_show_ = new QCheckBox(ui_text::open_hint_do_not_show());
    layout->addWidget(do_not_show_);

    const QSize asked = window_->sizeHint();
    window_->resize(std::max(HINT_MIN_WIDTH, asked.width()), asked.height());
    window_->move(main_window->pos() + QPoint(HINT_OFFSET, HINT_OFFSET));
    window_->show();
  }

  bool do_not_show_again() const { return do_not_show_->isChecked(); }

 private:
  std::unique_ptr<QWidget> window_;
  QCheckBox* do_not_show_;
};

QString stem_of(const QString& path) { return QFileInfo(path).completeBaseName(); }

std::string drawing_number_of(const QString& path) {
  return extract_drawing_number(path.toStdString());
}

// The table over all texts of the drawing, or over those in `rect`, kept in
// `kept` and reused while the rectangle and the reading are the ones it was
// found with.
const TableExtraction& kept_extraction(std::optional<KeptExtraction>& kept, const TextList& texts,
                                       SegmentView segments, const std::optional<RectBounds>& rect,
                                       const ExtractionOptions& options) {
  if (kept && kept->rect == rect && kept->options == options) return kept->table;
  kept.emplace();
  kept->rect = rect;
  kept->options = options;
  if (rect) kept->texts = texts_in_rect(texts, *rect);
  const std::span<const DxfText> targets = rect ? kept->texts : texts;
  kept->table = extract_table(targets, segments, options);
  return kept->table;
}

}  // namespace

void OstrelApp::_on_open() {
  _guarded([this] {
    if (_batch.active()) return;  // "開く" is off while a confirming batch runs
    std::optional<OpenHint> hint;
    if (settings_.get_show_open_help()) hint.emplace(this);
    const QStringList chosen = prompts_.choose_open_files(
        this, ui_text::open_dialog_title(), ui_text::open_dialog_filters(), _last_folder());
    if (hint && hint->do_not_show_again()) {
      settings_.set_show_open_help(false);
      settings_.save_settings();
    }
    hint.reset();

    if (chosen.size() == 1) {
      _open_file(chosen.front());
    } else if (chosen.size() > 1) {
      _open_batch_dialog(natural_sorted(chosen));
    }
  });
}

QString OstrelApp::_last_folder() const {
  const std::vector<std::string>& recent = settings_.get_recent_files();
  return recent.empty() ? QString()
                        : QFileInfo(QString::fromStdString(recent.front())).absolutePath();
}

void OstrelApp::_fill_recent_menu(QMenu* menu) {
  menu->clear();
  for (const std::string& recent : settings_.get_recent_files()) {
    const QString path = QString::fromStdString(recent);
    QAction* action = menu->addAction(QFileInfo(path).fileName());
    action->setToolTip(QDir::toNativeSeparators(path));
    connect(action, &QAction::triggered, this, [this, path] {
      if (!_batch.active()) _open_file(path);
    });
  }
  if (menu->isEmpty()) menu->addAction(ui_text::no_recent_files())->setEnabled(false);
}

void OstrelApp::_on_drop_files(const QStringList& file_list) {
  _guarded([this, &file_list] {
    if (QApplication::activeModalWidget() || _batch.active() || _opening) return;
    const QStringList files = natural_sorted(dxf_files_of_drop(file_list));
    if (files.isEmpty()) {
      _set_status(ui_text::no_dxf_found());
    } else if (files.size() == 1) {
      _open_file(files.front());
    } else {
      _open_batch_dialog(files);
    }
  });
}

void OstrelApp::_open_file(const QString& filepath) {
  _guarded([this, &filepath] {
    if (_opening) return;
    const QString path = filepath;  // may be the open drawing's, which the state replaces
    const ExtractionOptions options = _reading_options();
    DrawingExtraction drawing = _read_drawing(path, options);
    std::optional<QString> failure;
    ShownDrawing shown;
    if (drawing.read_failure) {
      failure = QString::fromStdString(*drawing.read_failure);
    } else {
      shown = take_shown_drawing(std::move(drawing));
      if (shown.texts.empty() && shown.segments.empty()) failure = ui_text::no_drawing_data();
    }
    if (failure) {
      prompts_.show_error(this, ui_text::error_title(), ui_text::dxf_read_failed(*failure));
      return;
    }
    AppState opened;
    opened.texts = std::move(shown.texts);
    opened.segments = std::move(shown.segments);
    // Moving the texts keeps them in place, so the table still points into them.
    opened.drawing_table.emplace();
    opened.drawing_table->options = options;
    opened.drawing_table->table = std::move(shown.table);
    opened.filepath = path;
    opened.font_scale = settings_.get_font_scale();
    state = std::move(opened);
    settings_.add_recent_file(QFileInfo(path).absoluteFilePath().toStdString());
    settings_.save_settings();

    _set_drawing_title(ui_text::file_title_suffix(QFileInfo(path).fileName(),
                                                  QString::fromStdString(shown.layout)));
    canvas_panel->clear_rect();
    // A header found on opening is drawn with the drawing by the detection
    // below; drawing a large drawing twice would double the wait.
    if (!state.drawing_table->table.frame) canvas_panel->render_texts(state.texts);
    table_panel->clear();
    // Detection and a range need texts; the reset needs a detected header.
    const bool has_texts = !state.texts.empty();
    btn_detect->setEnabled(has_texts);
    btn_range_select->setEnabled(has_texts);
    for (QPushButton* button : {btn_reset_rect, btn_extract, btn_save, btn_clear_extract}) {
      button->setEnabled(false);
    }
    _set_status(has_texts ? ui_text::texts_loaded(static_cast<qsizetype>(state.texts.size()))
                          : ui_text::no_single_line_texts());
    _on_detect();
  });
}

DrawingExtraction OstrelApp::_read_drawing(const QString& filepath,
                                           const ExtractionOptions& options) {
  struct BusyState {
    OstrelApp& window;
    const QString shown_status;
    InputBlocker blocker;
    BusyState(OstrelApp& app, const QString& file)
        : window(app), shown_status(app.status_var->text()) {
      window._opening = true;
      window.status_var->setText(ui_text::opening_file(QFileInfo(file).fileName()));
      QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~BusyState() {
      QApplication::restoreOverrideCursor();
      window.status_var->setText(shown_status);
      window._opening = false;
    }
  } busy(*this, filepath);

  std::optional<DrawingExtraction> drawing;
  std::exception_ptr failure;
  QEventLoop waiting;
  {
    std::jthread worker([&, path = filepath.toStdString()] {
      try {
        drawing.emplace(drawing_reader_(path, options));
      } catch (...) {
        failure = std::current_exception();
      }
      QMetaObject::invokeMethod(
          &waiting, [&waiting] { waiting.quit(); }, Qt::QueuedConnection);
    });
    waiting.exec();
  }
  if (failure) std::rethrow_exception(failure);
  return std::move(*drawing);
}

void OstrelApp::set_drawing_reader(DrawingReader reader) { drawing_reader_ = std::move(reader); }

void OstrelApp::_on_detect() {
  _guarded([this] {
    if (state.texts.empty()) return;
    // In layout mode the texts shown are the layout-aware read's, more than
    // its fallback to the default reading sees on opening (MTEXT title blocks
    // among them): a table to find anew (the dictionary changed) comes from
    // reading the drawing again, as opening it does.
    const ExtractionOptions options = _reading_options();
    if (options.layout && state.drawing_table && state.drawing_table->options != options) {
      _open_file(state.filepath);  // _open_file copies the path
      return;
    }
    const TableExtraction& found =
        kept_extraction(state.drawing_table, state.texts, state.segments, std::nullopt, options);
    if (!found.frame) {
      prompts_.show_warning(this, ui_text::detection_failed_title(),
                            QString::fromStdString(found.no_header));
      return;
    }
    const TableFrame& frame = *found.frame;
    QStringList names;
    for (const ColumnDef& column : frame.columns) names.append(QString::fromStdString(column.name));
    state.columns = frame.columns;
    state.header_y = frame.header_y;
    state.header_texts = frame.header_texts;

    state.rect_bounds = detect_bom_rect(state.segments, found);
    canvas_panel->render_texts(state.texts, state.header_texts);
    if (state.rect_bounds) canvas_panel->show_bom_rect(*state.rect_bounds);
    for (QPushButton* button : {btn_extract, btn_range_select, btn_reset_rect}) {
      button->setEnabled(true);
    }
    _set_status(ui_text::header_detected(names.size(), names.join(QStringLiteral(", "))));
  });
}

void OstrelApp::_on_extract() {
  _guarded([this] {
    if (state.texts.empty()) return;
    // Without a rectangle the targets are all texts: the table found on opening.
    const std::optional<RectBounds> rect = canvas_panel->get_rect_bounds();
    if (rect) state.rect_bounds = rect;
    const TableExtraction& found =
        kept_extraction(rect ? state.rect_table : state.drawing_table, state.texts, state.segments,
                        rect, _reading_options());
    if (!found.frame || found.rows.empty()) {
      // What was extracted before belongs to another rectangle: it goes, and
      // CSV保存 with it.
      _clear_rows();
      if (!found.frame) {
        prompts_.show_info(this, ui_text::result_title(),
                           ui_text::no_bom_in_range(QString::fromStdString(found.no_header),
                                                    settings_.get_layout_analysis()));
        _set_status(ui_text::no_bom_in_range_status());
      } else {
        prompts_.show_info(this, ui_text::result_title(), ui_text::no_rows_found());
        _set_status(ui_text::no_rows_status());
      }
      return;
    }
    state.rows = found.rows;
    _fill_output_preview();
    btn_save->setEnabled(true);
    btn_clear_extract->setEnabled(true);
    _set_status(ui_text::rows_extracted(static_cast<qsizetype>(state.rows.size())));
  });
}

void OstrelApp::_fill_output_preview() {
  table_panel->update_data(state.rows, col_selector->get_selected_columns(),
                           drawing_number_of(state.filepath), settings_.get_header_display_names());
}

void OstrelApp::_on_save() {
  _guarded([this] {
    if (state.rows.empty()) return;
    const std::vector<std::string> columns = col_selector->get_selected_columns();
    if (columns.empty()) {
      prompts_.show_warning(this, ui_text::warning_title(), ui_text::no_column_selected());
      return;
    }
    const QString path = prompts_.choose_save_file(
        this, ui_text::save_dialog_title(), QStringLiteral("csv"), ui_text::save_dialog_filters(),
        QFileInfo(state.filepath)
            .dir()
            .filePath(ui_text::proposed_csv_name(stem_of(state.filepath))));
    if (path.isEmpty()) return;
    try {
      write_csv(state.rows, std::filesystem::path(path.toStdU16String()), columns,
                drawing_number_of(state.filepath));
    } catch (const std::system_error& failure) {
      // The file may be open in another program; the rows stay for another try.
      prompts_.show_error(this, ui_text::error_title(),
                          ui_text::csv_save_failed(QDir::toNativeSeparators(path),
                                                   ui_text::system_reason(failure.code())));
      _set_status(ui_text::csv_save_failed_status(QFileInfo(path).fileName()));
      return;
    }
    prompts_.show_info(this, ui_text::done_title(),
                       ui_text::csv_saved(QDir::toNativeSeparators(path)));
    _set_status(ui_text::csv_saved_status(QFileInfo(path).fileName()));
  });
}

void OstrelApp::_on_range_select() {
  _guarded([this] {
    if (state.texts.empty()) return;
    canvas_panel->start_range_select();
    _set_status(ui_text::range_select_started());
  });
}

void OstrelApp::_on_reset_rect() {
  _guarded([this] {
    if (!state.columns.empty()) _on_detect();
  });
}

void OstrelApp::_on_clear_extract() {
  _guarded([this] {
    _clear_rows();
    _set_status(ui_text::extraction_cleared());
  });
}

void OstrelApp::_clear_rows() {
  state.rows.clear();
  table_panel->clear();
  btn_save->setEnabled(false);
  btn_clear_extract->setEnabled(false);
}

void OstrelApp::_close_drawing() {
  AppState closed;
  closed.font_scale = settings_.get_font_scale();
  state = std::move(closed);
  canvas_panel->clear_rect();
  canvas_panel->render_texts(state.texts);
  _clear_rows();
  for (QPushButton* button : {btn_detect, btn_extract, btn_range_select, btn_reset_rect})
    button->setEnabled(false);
  _set_drawing_title({});
}

void OstrelApp::_on_columns_changed() {
  _guarded([this] {
    if (!state.rows.empty()) _fill_output_preview();
  });
}

}  // namespace ostrel
