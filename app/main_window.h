// The main window: toolbar, batch bar slot, the panes of the drawing preview,
// output preview and column settings, and the status bar.
#pragma once

#include <QDateTime>
#include <QEventLoop>
#include <QMainWindow>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "app/batch_session.h"
#include "app/file_drop.h"
#include "app/ui_text.h"
#include "engine/extraction.h"

class QAction;
class QCheckBox;
class QEvent;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class QSplitter;
class QToolButton;

namespace ostrel {

class BomTablePanel;
class ColumnSelector;
class DxfCanvasPanel;
class Prompts;
class SettingsStore;
struct SaveFailure;
struct BatchExportReport;
struct ExportTarget;

class OstrelApp : public QMainWindow {
 public:
  // Loads the settings, builds and shows the window, and schedules the first
  // action: opening initial_file when there is one, then asking for the
  // customer template (unless ask_customer is false, as tests of other
  // workflows want). Does not run the loop.
  OstrelApp(SettingsStore& settings, Prompts& prompts, const QString& initial_file = {},
            bool ask_customer = true);

  // Stops following the focus before the widgets go.
  ~OstrelApp() override { disconnect(_focus_follower); }

  // Runs the event loop until the window is closed, then turns dropping off.
  void run();

  // Handlers and helpers named with a leading underscore keep the design's names.
  void _set_status(const QString& msg);
  // The title names the drawing shown (drawing_suffix, empty for none) and
  // then the active customer.
  void _set_drawing_title(const QString& drawing_suffix);
  void _update_title_bar();

  // Toolbar handlers. Each tests its own preconditions, as the keys reach
  // them whatever the state of the buttons.
  void _on_open();
  void _open_file(const QString& filepath);
  void _on_detect();
  void _on_extract();
  void _on_save();
  void _on_range_select();
  void _on_reset_rect();
  void _on_clear_extract();
  // Empties the stored rows and the output preview; CSV保存 and 抽出消去 go off.
  void _clear_rows();
  // No drawing open: empty preview, output preview and title, and every
  // button that acts on a drawing off.
  void _close_drawing();
  void _on_drop_files(const QStringList& file_list);
  // The folder of the drawing opened last; empty when there is none.
  QString _last_folder() const;
  // The menu of 最近使ったファイル, filled from the settings as it opens.
  void _fill_recent_menu(QMenu* menu);
  void _on_columns_changed();
  void _redraw_canvas();
  void _on_toggle_lines();
  void _on_toggle_theme();
  // The layout-aware reading on or off: saved, and a drawing that is open is
  // read again in the new mode.
  void _on_toggle_layout(bool on);
  void _on_font_up();
  void _on_font_down();
  void _on_tips_reset();
  void _show_tips_tooltip(QEvent* event);
  void _hide_tips_tooltip(QEvent* event);
  void _show_about();
  void _on_close();
  // The first save of the session that did not reach the settings file: the
  // status bar and one box say so, with the folder.
  void _on_settings_not_saved(const SaveFailure& failure);

  // The keyword dictionary editor, modal; the call returns at once.
  void _on_keyword_edit();
  // The customer template choice; returns when it has been closed and the
  // choice applied.
  void _on_customer_template();
  void _show_customer_select();
  // The editor of a new template (name none) or of an existing one, modal
  // over parent; returns at once. on_done runs after a successful save.
  void _edit_customer_template_dialog(QWidget* parent, const std::optional<QString>& name,
                                      const std::function<void()>& on_done);

  // The batch (several files opened or dropped at once). The start dialog
  // returns at once and runs the chosen mode after "実行".
  void _open_batch_dialog(const QStringList& file_list);
  void _run_batch_auto(const QStringList& file_list, const QString& output_dir_hint);
  void _run_batch_confirm(const QStringList& file_list, const QString& output_dir_hint);
  // Reads every file on worker threads with a progress dialog; the entries in
  // list order, only those scanned when the user stopped the scan.
  std::vector<BatchFileEntry> _scan_files(const QStringList& file_list);
  // The confirming mode: the entry at index (past the last: the batch ends).
  void _batch_show_file(int index);
  void _batch_confirm_ok();
  void _batch_confirm_skip();
  void _batch_go_back();
  void _batch_cancel();
  void _batch_accept(BatchFileStatus status);
  // Re-extracts the shown entry inside the rectangle on the canvas and asks
  // to accept it as corrected ("修正→OK").
  void _batch_correct_ok();
  void _show_batch_confirm_dialog(const QString& info_text, const std::function<void()>& on_yes);
  void _batch_reset_for_template_change();
  // Ends the confirming mode and writes what was accepted.
  void _batch_finish();
  const BatchSession& batch() const { return _batch; }
  // The time the merged file is named by; the system clock unless replaced.
  void set_clock(std::function<QDateTime()> clock);
  // How opening a drawing reads it, on a worker thread: extract_drawing
  // unless replaced (tests hold a read so as to look at the window meanwhile).
  using DrawingReader =
      std::function<DrawingExtraction(const std::string& filepath, const ExtractionOptions&)>;
  void set_drawing_reader(DrawingReader reader);

  AppState state;

  QPushButton* btn_open;
  QToolButton* btn_recent;  // its menu: 最近使ったファイル
  QPushButton* btn_detect;
  QPushButton* btn_extract;
  QPushButton* btn_save;
  QPushButton* btn_range_select;
  QPushButton* btn_reset_rect;
  QPushButton* btn_clear_extract;
  QPushButton* btn_keyword_edit;
  QPushButton* btn_customer;
  QCheckBox* chk_show_lines;  // its tick is the line display flag, on at start
  QAction* act_layout;        // checkable: the layout-aware reading, as the settings say
  QPushButton* btn_theme;
  QPushButton* btn_tips_reset;
  QPushButton* btn_about;
  QPushButton* btn_font_down;
  QPushButton* btn_font_up;
  QLabel* status_var;
  DxfCanvasPanel* canvas_panel;
  BomTablePanel* table_panel;
  ColumnSelector* col_selector;
  QLabel* batch_info_var;
  QPushButton* btn_batch_cancel;
  QPushButton* btn_batch_ok;
  QPushButton* btn_batch_skip;
  QPushButton* btn_batch_back;
  QPushButton* btn_batch_correct;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* _build_toolbar();
  QWidget* _build_main_area();
  QWidget* _build_status_bar();
  QWidget* _build_batch_bar();
  void _bind_batch_keys();
  // Turns the batch's arrow keys off while the focus is in the output preview.
  void _follow_preview_focus(QWidget* focus);
  // Closes the drawing shown, hides the bar, removes the batch keys, enables
  // "開く" and レイアウト解析, and turns the mode off.
  void _end_batch_mode();
  // Reads a drawing on a worker thread. Meanwhile the window repaints, its
  // status names the file, the cursor is busy and user input is dropped.
  DrawingExtraction _read_drawing(const QString& filepath, const ExtractionOptions& options);
  // How drawings are read: the user's keyword dictionary, and the
  // layout-aware reading when its action is on.
  ExtractionOptions _reading_options() const;
  // The folder chooser of the export, asked again while the chosen folder
  // cannot be written, so the decisions of the batch wait for a folder that
  // takes them; files of the same names there are asked about once. None
  // when the user gives up.
  std::optional<ExportTarget> _choose_export_target(const QString& title,
                                                    const QString& start_folder,
                                                    const std::vector<int>& to_write);
  BatchExportReport _export_batch(const std::vector<int>& to_write, const ExportTarget& target,
                                  const std::vector<std::string>& columns);
  // The account of the whole batch after an export (or before any).
  ui_text::BatchSummary _batch_summary(const BatchExportReport& report,
                                       const QString& folder) const;
  // Information, or a warning when a drawing or the merged file failed.
  void _show_batch_summary(const ui_text::BatchSummary& summary, const QString& text);
  void _bind_keys();
  void _append_font_controls(QHBoxLayout* toolbar);
  void _apply_theme_to_canvas();
  void _change_font_scale(int direction);
  // The stored rows in the ticked columns, under the active template's names.
  void _fill_output_preview();
  // Runs a handler body; nothing it throws reaches the event loop.
  void _guarded(const std::function<void()>& body);
  void _report_failure(const std::exception& failure);
  // Makes the choice the active customer, applies its column layout, saves
  // and titles the window.
  void _apply_customer_choice(const std::optional<std::string>& choice);
  // Runs once the active customer has changed to another one (or to none).
  void _on_customer_changed();

  SettingsStore& settings_;
  Prompts& prompts_;
  QEventLoop event_loop_;
  QWidget* _batch_bar;  // hidden while no confirming batch runs
  BatchSession _batch;
  std::vector<QShortcut*> _batch_keys;      // exactly the keys of the confirming mode
  QMetaObject::Connection _focus_follower;  // while they are bound
  std::function<QDateTime()> clock_ = &QDateTime::currentDateTime;
  DrawingReader drawing_reader_ = [](const std::string& filepath,
                                     const ExtractionOptions& options) {
    return extract_drawing(filepath, options);
  };
  bool _opening = false;   // a drawing is being read
  QSplitter* _main_paned;  // the batch bar goes directly above it
  QLabel* _tips_tooltip = nullptr;
  QString _drawing_title;  // the title's suffix for the drawing shown
  DropCleanup _drop_cleanup;
};

}  // namespace ostrel
