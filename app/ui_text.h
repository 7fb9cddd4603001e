// Every text the desktop application shows or prints, in one place.
#pragma once

#include <QString>
#include <QStringList>
#include <system_error>

namespace ostrel::ui_text {

// "Ostrel"
QString app_name();
// "Ostrel v1.1.0" followed by suffix.
QString window_title(const QString& suffix = {});

QString already_running();

// Standard output lines about the settings file.
QString settings_read_failed(const QString& path, const QString& error);
QString settings_save_failed(const QString& path, const QString& error);
// The boxes about the settings file: one that could not be read at start,
// kept aside as kept_as (empty: left in place), and the first failed save of
// a session with the status text that goes with it.
QString settings_kept_aside(const QString& path, const QString& kept_as);
QString settings_not_saved(const QString& path, const QString& folder, bool read_only);
QString settings_not_saved_status(const QString& folder);

// The toolbar.
QString open();
// The menu beside "開く", and its line while it has no drawing.
QString recent_files();
QString no_recent_files();
QString detect();
QString extract();
QString save_csv();
QString range_select();
QString reset_rect();
QString clear_extract();
QString keyword_edit();
QString customer_template();
QString show_lines();
QString layout_analysis();
QString theme();
QString tips_reset();
QString about_button();

// The frames of the main area and the font-size controls.
QString drawing_preview_frame();
QString output_preview_frame();
QString column_settings_frame();
QString font_size();
QString font_down();
QString font_up();

QString tips_tooltip();
QString tips_reset_title();
QString tips_reset_done();

QString about_title();
QString about_text(qsizetype builtin_keywords);

// The status bar while a drawing is open: "{file name} | {message}".
QString status_with_file(const QString& file_name, const QString& message);

QString error_title();
QString unexpected_error(const QString& error);
// Why the system refused a file operation, in words a user acts on.
QString system_reason(const std::error_code& code);

// The single-file workflow.
QString open_dialog_title();
QStringList open_dialog_filters();
QString dxf_read_failed(const QString& error);
// The reason given with dxf_read_failed for a file that holds neither texts
// nor lines (an empty file, a file that is not DXF).
QString no_drawing_data();
QString opening_file(const QString& file);
QString texts_loaded(qsizetype count);
// The window title's suffix for an open drawing; `layout` names the other
// paper-space layout shown, empty for the drawing's own sheet.
QString file_title_suffix(const QString& file, const QString& layout);
// A drawing with lines but no single-line texts (its texts are all MTEXT or attributes).
QString no_single_line_texts();
QString detection_failed_title();
QString header_detected(qsizetype count, const QString& names);
QString extraction_cleared();
QString no_dxf_found();
QString batch_title();
QString open_hint_title();
QString open_hint_lead();
QStringList open_hint_points();
QString open_hint_do_not_show();
QString result_title();
// With what to do: the range, 辞書編集, and レイアウト解析 when it is off.
QString no_bom_in_range(const QString& error, bool layout_on);
QString no_bom_in_range_status();
QString no_rows_found();
QString no_rows_status();
QString rows_extracted(qsizetype count);
QString warning_title();
QString no_column_selected();
QString save_dialog_title();
QStringList save_dialog_filters();
// The proposed file name: the drawing's name without its last extension.
QString proposed_csv_name(const QString& drawing_stem);
QString done_title();
QString csv_saved(const QString& path);
QString csv_saved_status(const QString& file_name);
QString csv_save_failed(const QString& path, const QString& reason);
QString csv_save_failed_status(const QString& file_name);
QString range_select_started();

// The column selector.
QString column_selector_title();
QString column_heading_shown();
QString column_heading_name();
QString column_on_mark();
QString column_off_mark();
QString move_up();
QString move_down();
QString toggle_column();

// The drawing preview's navigation toolbar: item names and tooltips, and
// saving the figure as an image.
QString nav_home();
QString nav_home_tip();
QString nav_back();
QString nav_back_tip();
QString nav_forward();
QString nav_forward_tip();
QString nav_pan();
QString nav_pan_tip();
QString nav_zoom();
QString nav_zoom_tip();
QString nav_save();
QString nav_save_tip();
QString image_default_name();
QStringList image_filters();
QString image_format_unsupported();
QString image_save_failed(const QString& path, const QString& reason);

// Buttons and boxes the dialogs share.
QString add();
QString delete_();
QString help();
QString ok();
QString confirm_title();
QString input_error_title();

// The keyword dictionary editor.
QString keyword_editor_title();
QString keyword_editor_lead();
QString japanese_page();
QString english_page();
QString keyword_heading();
QString category_heading();
// A sorted column's heading: the heading followed by " ▲" or " ▼".
QString sorted_heading(const QString& heading, bool ascending);
QString reset_keywords();
QString reset_keywords_question();
QString keyword_help();
QString add_keyword_title();
QString add_keyword_label();
QString add_category_label();
QString add_keyword_incomplete();
QString replace_keyword_question(const QString& keyword, const QString& current,
                                 const QString& chosen);
QString discard_keywords_question();

// The customer templates.
QString customer_select_title();
QString customer_select_lead();
QString no_customer();
QString edit();
QString selection_error_title();
QString select_customer_to_edit();
QString select_customer_to_delete();
QString delete_customer_question(const QString& customer);
QString customer_help();
// The window title's suffix while a customer is active.
QString customer_title_suffix(const QString& customer);
QString new_template_title();
QString edit_template_title(const QString& customer);
QString customer_name_label();
QString display_names_label();
QString category_label(const QString& category);
QString template_columns_note();
QString cancel();
QString save();
QString customer_name_missing();
QString overwrite_customer_question(const QString& customer);

// The batch: its start dialog.
QString batch_file_count(qsizetype count);
QString batch_file_count_over(qsizetype count, int limit);
QString batch_location(const QString& folder);
QString batch_mode_group();
QString batch_mode_confirm();
QString batch_mode_auto();
QString run();

// The batch: scan, export and summaries.
QString idle_status();
QString batch_scanning_auto();
QString batch_scanning_confirm();
QString batch_scan_progress(const QString& file, int position, int total);
QString batch_export_progress(const QString& file, int position, int total);
QString stop();
QString batch_scan_cancelled(int scanned, int total);
QString batch_nothing_writable(int total, int no_header, int errors);
QString batch_folder_title();
QString batch_folder_title(int exportable);
QString batch_result_title();
// The question after a chosen output folder turned out not to take files.
QString batch_folder_failed_title();
// The question about CSV files of the same names in the chosen folder, and
// its answers: replace them all, keep both, choose another folder.
QString batch_existing_title();
QString batch_existing_files(const QStringList& names);
QStringList batch_existing_choices();
QString batch_folder_unwritable(const QString& folder, const QString& reason);
QString batch_done_status(int success);
QString batch_renamed_line(const QString& file, const QString& csv_name);
// How a drawing not written is listed: "{file}: {state}", then " ({message})"
// when there is one; the states a drawing read but not written gets.
QString batch_not_written_line(const QString& file, const QString& state, const QString& message);
QString batch_no_rows_state();
QString batch_not_written_state();
// What the summaries report: every drawing in exactly one count.
struct BatchSummary {
  int total = 0;
  int written = 0;
  int skipped = 0;
  int errors = 0;
  QStringList not_written;  // batch_not_written_line of each, in batch order
  QString merged_name;      // empty when no merged file was written
  QString merged_error;     // why the merged file could not be written
  QStringList renamed;
  bool stopped = false;  // the export was stopped before its end
  QString folder;
};
QString batch_summary(const BatchSummary& summary);
// Nothing to write: after the automatic mode's scan, at the end of the
// confirming mode.
QString batch_nothing_writable(const BatchSummary& summary);
QString batch_confirm_nothing(const BatchSummary& summary);

// The merged file's own texts.
QString merged_title_record();
QString merged_totals(int total, int written, int skipped, int errors);
QString merged_not_written_record();
QString merged_output_heading();
QString merged_written_mark();

// The confirming batch.
QString batch_cancel_button();
QString batch_ok_button();
QString batch_skip_button();
QString batch_back_button();
QString batch_modify_button();
QString batch_bar_text(const QString& file, int position, int total);
QString batch_bar_error_text(const QString& file, int position, int total, const QString& error);
// The status of the shown entry, after the file name the status bar gives.
QString batch_error_status(int position, int total, const QString& error);
QString batch_title_suffix(const QString& file, const QString& layout, int position, int total);
QString batch_detected_status(int position, int total, int count);
QString batch_no_header_status(int position, int total);
QString batch_confirm_text(const QString& file, int count);
QString batch_modified_confirm_text(const QString& file, int count);
QString batch_confirm_question();
QString yes();
QString no();
QString batch_cancel_question();
// The answers to it: write the confirmed drawings and end, end without
// writing, go on confirming.
QStringList batch_cancel_choices();
QString batch_cancelled_status();
QString template_changed_title();
QString template_changed_restart();
QString batch_no_text_data();
QString batch_no_bom_in_range(const QString& error);
QString batch_no_rows_in_range();

}  // namespace ostrel::ui_text
