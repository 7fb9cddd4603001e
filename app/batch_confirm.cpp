// The confirming batch: every scanned drawing shown in the window in turn,
// accepted, skipped, corrected or gone back to with the batch bar or the keys.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "app/batch_entry.h"
#include "app/bom_area.h"
#include "app/main_window.h"
#include "app/panels/bom_table_panel.h"
#include "app/panels/dxf_canvas_panel.h"
#include "app/prompts.h"
#include "app/settings_store.h"
#include "app/ui_text.h"

namespace ostrel {
namespace {

bool is_arrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

QPushButton* bar_button(QWidget* bar, const QString& text) {
  auto* button = new QPushButton(text, bar);
  button->setFocusPolicy(Qt::NoFocus);  // the keys of the batch stay with the window
  return button;
}

// The header texts of the entry's table as pointers into `texts`, a copy of
// the entry's texts. Headers found in a corrected rectangle point into the
// rectangle's copies; they are looked up by value.
std::vector<const DxfText*> header_texts_into(const TextList& texts, const BatchFileEntry& entry) {
  std::vector<const DxfText*> mapped;
  if (!entry.table.frame) return mapped;
  const DxfText* first = entry.texts.data();
  for (const DxfText* header : entry.table.frame->header_texts) {
    if (header >= first && header < first + entry.texts.size()) {
      // The copy keeps the order of the entry's texts, so an offset in one is an index in the
      // other: a header at first + 7 maps to texts[7].
      mapped.push_back(&texts[static_cast<std::size_t>(header - first)]);
      continue;
    }
    // The first text equal in both coordinates and content wins; a header without such a text is
    // dropped, so the result can be shorter than the frame's list.
    for (const DxfText& text : texts)
      if (text.x == header->x && text.y == header->y && text.text == header->text) {
        mapped.push_back(&text);
        break;
      }
  }
  return mapped;
}

}  // namespace

// The bar stays hidden until a confirming batch starts. Its buttons call the same handlers as the
// keys of _bind_batch_keys, so both ways of deciding a drawing go through the same checks.
QWidget* OstrelApp::_build_batch_bar() {
  _batch_bar = new QWidget(this);
  _batch_bar->setObjectName(QStringLiteral("batch_bar"));
  auto* margins = new QHBoxLayout(_batch_bar);
  margins->setContentsMargins(4, 2, 4, 2);
  auto* strip = new QFrame(_batch_bar);
  strip->setFrameStyle(QFrame::Box | QFrame::Sunken);  // a groove
  strip->setLineWidth(1);
  strip->setMidLineWidth(0);
  margins->addWidget(strip);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(4);

  batch_info_var = new QLabel(strip);
  QFont font = batch_info_var->font();
  font.setPointSize(10);
  font.setBold(true);
  batch_info_var->setFont(font);
  row->addSpacing(8);
  row->addWidget(batch_info_var);
  row->addSpacing(8);
  row->addStretch(1);
  btn_batch_cancel = bar_button(strip, ui_text::batch_cancel_button());
  btn_batch_ok = bar_button(strip, ui_text::batch_ok_button());
  btn_batch_skip = bar_button(strip, ui_text::batch_skip_button());
  btn_batch_back = bar_button(strip, ui_text::batch_back_button());
  btn_batch_correct = bar_button(strip, ui_text::batch_modify_button());
  const std::pair<QPushButton*, void (OstrelApp::*)()> buttons[] = {
      {btn_batch_cancel, &OstrelApp::_batch_cancel},
      {btn_batch_ok, &OstrelApp::_batch_confirm_ok},
      {btn_batch_skip, &OstrelApp::_batch_confirm_skip},
      {btn_batch_back, &OstrelApp::_batch_go_back},
      {btn_batch_correct, &OstrelApp::_batch_correct_ok},
  };
  for (const auto& [button, handler] : buttons) {
    row->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  }
  _batch_bar->hide();
  return _batch_bar;
}

// The shortcuts last as long as the batch: _end_batch_mode deletes them, so that outside a batch
// these keys decide nothing.
void OstrelApp::_bind_batch_keys() {
  // Up and Down both accept, Right skips and Left goes back. The keypad counts as a modifier in
  // Qt, so its Enter, 0, minus and plus have entries of their own beside the main keys.
  const std::pair<QKeyCombination, void (OstrelApp::*)()> bindings[] = {
      {Qt::Key_Return, &OstrelApp::_batch_confirm_ok},
      {Qt::KeypadModifier | Qt::Key_Enter, &OstrelApp::_batch_confirm_ok},
      {Qt::Key_Up, &OstrelApp::_batch_confirm_ok},
      {Qt::Key_Down, &OstrelApp::_batch_confirm_ok},
      {Qt::Key_0, &OstrelApp::_batch_confirm_skip},
      {Qt::KeypadModifier | Qt::Key_0, &OstrelApp::_batch_confirm_skip},
      {Qt::Key_Right, &OstrelApp::_batch_confirm_skip},
      {Qt::Key_Minus, &OstrelApp::_batch_go_back},
      {Qt::KeypadModifier | Qt::Key_Minus, &OstrelApp::_batch_go_back},
      {Qt::Key_Left, &OstrelApp::_batch_go_back},
      {Qt::Key_Plus, &OstrelApp::_batch_correct_ok},
      {Qt::KeypadModifier | Qt::Key_Plus, &OstrelApp::_batch_correct_ok},
  };
  for (const auto& [keys, handler] : bindings) {
    auto* shortcut = new QShortcut(QKeySequence(keys), this);
    // They answer while this window is the active one, wherever in it the focus lies, which is why
    // the batch calls activateWindow after its questions.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, handler] { (this->*handler)(); });
    _batch_keys.push_back(shortcut);
  }
  _focus_follower = connect(qApp, &QApplication::focusChanged, this,
                            [this](QWidget*, QWidget* now) { _follow_preview_focus(now); });
  // The signal reports changes only, so the focus as it is now has to be applied by hand;
  // otherwise the arrows would decide drawings if the preview already had it.
  _follow_preview_focus(QApplication::focusWidget());
}

// The arrows scroll the output preview while it has the focus (its columns
// run past the window): there they decide no drawing.
void OstrelApp::_follow_preview_focus(QWidget* focus) {
  const bool in_preview = focus && table_panel->isAncestorOf(focus);
  for (QShortcut* shortcut : _batch_keys)
    if (is_arrow(shortcut->key()[0].key())) shortcut->setEnabled(!in_preview);
}

void OstrelApp::_end_batch_mode() {
  // The drawing last shown belonged to the batch, not to the window.
  _close_drawing();
  _batch_bar->hide();
  // Cut before the shortcuts are deleted, because a focus change arriving in between would walk
  // pointers to deleted objects.
  disconnect(_focus_follower);
  for (QShortcut* shortcut : _batch_keys) delete shortcut;
  _batch_keys.clear();
  btn_open->setEnabled(true);
  btn_recent->setEnabled(true);
  act_layout->setEnabled(true);
  _batch.end();
}

// Scans first and switches the window to the batch only when there is something to show. A second
// call while a batch is active, or an empty list, does nothing.
void OstrelApp::_run_batch_confirm(const QStringList& file_list, const QString& output_dir_hint) {
  _guarded([this, &file_list, &output_dir_hint] {
    if (_batch.active() || file_list.isEmpty()) return;
    _set_status(ui_text::batch_scanning_confirm());
    std::vector<BatchFileEntry> entries = _scan_files(file_list);
    if (entries.empty()) {
      _set_status(ui_text::idle_status());
      return;
    }
    _batch.start(std::move(entries), output_dir_hint.isEmpty()
                                         ? QFileInfo(file_list.front()).absolutePath()
                                         : output_dir_hint);
    _batch_bar->show();
    _bind_batch_keys();
    // The batch keeps the reading it was scanned in.
    btn_open->setEnabled(false);
    btn_recent->setEnabled(false);
    act_layout->setEnabled(false);
    activateWindow();  // the keys of the batch go to the window
    _batch_show_file(0);
  });
}

// The steps of the batch meet here: start and restart pass 0, while accept, skip and back pass the
// session's new index, and the window is built afresh from that entry.
void OstrelApp::_batch_show_file(int index) {
  _guarded([this, index] {
    _batch.show(index);
    // With 3 drawings the indices to show are 0 to 2; index 3 means that all have been passed and
    // leads to _batch_finish.
    if (_batch.past_end()) {
      _batch_finish();
      return;
    }
    BatchFileEntry& entry = _batch.current();
    const int position = index + 1;
    const int total = _batch.size();
    btn_batch_back->setEnabled(index > 0);
    batch_info_var->setText(ui_text::batch_bar_text(entry.filename, position, total));

    // An unreadable entry has no texts: the drawing before it goes all the same.
    AppState shown;
    shown.filepath = entry.filepath;
    // Copied, not moved: the entry needs its texts and lines again when the user comes back to it
    // or a template change detects anew.
    shown.texts = entry.texts;
    shown.segments = entry.segments;
    shown.font_scale = settings_.get_font_scale();
    state = std::move(shown);
    _set_drawing_title(ui_text::batch_title_suffix(entry.filename, entry.layout, position, total));
    canvas_panel->clear_rect();
    // The status has to be Detected right now; an entry still marked Skipped, Confirmed or
    // Modified would be shown without its table. Columns imply a frame, which the dereference
    // below relies on.
    const bool detected = entry.status == BatchFileStatus::Detected && entry.has_columns();
    // Mapped after the move, into state.texts itself, so the pointers hold for as long as this
    // drawing is shown.
    if (detected) state.header_texts = header_texts_into(state.texts, entry);
    canvas_panel->render_texts(state.texts, state.header_texts);
    table_panel->clear();

    if (entry.status == BatchFileStatus::Error) {
      _set_status(ui_text::batch_error_status(position, total, entry.error_message));
      batch_info_var->setText(
          ui_text::batch_bar_error_text(entry.filename, position, total, entry.error_message));
      btn_range_select->setEnabled(false);
      btn_reset_rect->setEnabled(false);
      // Leaves before the end of the function, which would switch the range button on again.
      return;
    }

    if (detected) {
      const TableFrame& frame = *entry.table.frame;
      // Worked out anew on every showing and kept in the entry, replacing a rectangle stored there
      // before; it can come out empty, and then none is drawn.
      entry.rect_bounds = detect_bom_rect(entry.segments, entry.table);
      state.rect_bounds = entry.rect_bounds;
      state.columns = frame.columns;
      state.header_y = frame.header_y;
      if (entry.rect_bounds) canvas_panel->show_bom_rect(*entry.rect_bounds);
      if (entry.has_rows()) {
        state.rows = entry.table.rows;
        _fill_output_preview();
      }
      _set_status(ui_text::batch_detected_status(position, total, entry.part_count()));
    } else {
      _set_status(ui_text::batch_no_header_status(position, total));
    }
    btn_range_select->setEnabled(true);
    btn_reset_rect->setEnabled(detected);  // the reset goes back to a detected rectangle
  });
}

void OstrelApp::_batch_confirm_ok() {
  _guarded([this] {
    if (!_batch.active()) return;
    switch (_batch.ok()) {
      case BatchSession::OkStep::Nothing:
        return;
      case BatchSession::OkStep::MovedOn:
        _batch_show_file(_batch.index());
        return;
      case BatchSession::OkStep::AskConfirmation: {
        const BatchFileEntry& entry = _batch.current();
        // Filled from the entry before the question, so the rows in view are the ones whose number
        // the dialog gives.
        state.rows = entry.table.rows;
        _fill_output_preview();
        _show_batch_confirm_dialog(ui_text::batch_confirm_text(entry.filename, entry.part_count()),
                                   [this] { _batch_accept(BatchFileStatus::Confirmed); });
        return;
      }
    }
  });
}

void OstrelApp::_batch_accept(BatchFileStatus status) {
  _batch.accept(status);
  _batch_show_file(_batch.index());
}

void OstrelApp::_show_batch_confirm_dialog(const QString& info_text,
                                           const std::function<void()>& on_yes) {
  const bool yes = prompts_.confirm_batch_file(this, info_text);
  activateWindow();  // the keys of the batch go to the window again
  // Runs last, since accepting already shows the next drawing. After a no nothing more happens and
  // the batch stays where it is.
  if (yes) on_yes();
}

void OstrelApp::_batch_confirm_skip() {
  _guarded([this] {
    if (!_batch.active()) return;
    _batch.skip();
    _batch_show_file(_batch.index());
  });
}

void OstrelApp::_batch_go_back() {
  _guarded([this] {
    if (_batch.active() && _batch.back()) _batch_show_file(_batch.index());
  });
}

void OstrelApp::_batch_cancel() {
  _guarded([this] {
    if (!_batch.active()) return;
    switch (prompts_.ask_choice(this, ui_text::confirm_title(), ui_text::batch_cancel_question(),
                                ui_text::batch_cancel_choices())) {
      case 0:
        _batch_finish();
        return;
      case 1:
        // Drops the batch without going through _batch_finish. The status is set last so that
        // nothing done on the way writes over it.
        _end_batch_mode();
        _set_status(ui_text::batch_cancelled_status());
        return;
      default:
        activateWindow();  // the keys of the batch go to the window again
    }
  });
}

void OstrelApp::_batch_correct_ok() {
  _guarded([this] {
    if (!_batch.active()) return;
    BatchFileEntry& entry = _batch.current();
    // A value is the reason why the rectangle gave no header; no value means one was found. The
    // entry taken above is the one corrected, so its table now holds the new result.
    if (const std::optional<QString> no_header =
            _batch.correct(canvas_panel->get_rect_bounds(), _reading_options())) {
      prompts_.show_info(this, ui_text::result_title(), ui_text::batch_no_bom_in_range(*no_header));
      return;
    }
    if (!entry.has_rows()) {
      prompts_.show_info(this, ui_text::result_title(), ui_text::batch_no_rows_in_range());
      return;
    }
    state.rows = entry.table.rows;
    _fill_output_preview();
    // The status Modified is given in the callback, so a no leaves the corrected rows in the entry
    // without accepting them.
    _show_batch_confirm_dialog(
        ui_text::batch_modified_confirm_text(entry.filename, entry.part_count()),
        [this] { _batch_accept(BatchFileStatus::Modified); });
  });
}

// The drawings are detected again with the reading options as they are after the change, and the
// confirming starts over at the first one.
void OstrelApp::_batch_reset_for_template_change() {
  _guarded([this] {
    if (!_batch.active()) return;
    prompts_.show_info(this, ui_text::template_changed_title(),
                       ui_text::template_changed_restart());
    _batch.restart(_reading_options());
    _batch_show_file(0);
  });
}

}  // namespace ostrel
