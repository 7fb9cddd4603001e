/*
 * Builds the main window, connects its buttons, keys and drops to handlers, and keeps the
 * settings, the state and the drawing preview in step. Construction loads the settings first,
 * since the widgets are built from them, then lays out the rows, shows the window and shares out
 * the panes. A first action is left to a timer, so it starts once events are being processed.
 * Handlers here typically change a setting, save it and redraw, inside _guarded, which turns an
 * exception into an error box. run() holds the event loop until closing the window quits it.
 */
#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/keyword_editor_dialog.h"
#include "app/font_scale.h"
#include "app/panels/bom_table_panel.h"
#include "app/panels/column_selector.h"
#include "app/panels/dxf_canvas_panel.h"
#include "app/prompts.h"
#include "app/settings_store.h"
#include "app/sized_button.h"
#include "app/ui_text.h"
#include "engine/errors.h"
#include "engine/keyword_dictionary.h"

namespace ostrel {
namespace {

constexpr int INITIAL_WIDTH = 1200;
constexpr int TOOLBAR_SPACING = 6;  // pixels between the toolbar's items
constexpr int INITIAL_HEIGHT = 800;
// Both delays are counted from the constructor; the timers fire once an event loop runs.
constexpr int FIRST_ACTION_DELAY_MS = 100;    // with a drawing to open
constexpr int CUSTOMER_FIRST_DELAY_MS = 200;  // without one

// The shares of a splitter's length its two panes get, first to second: on
// the first layout and, as stretch factors, on every resize after it.
struct PaneShares {
  int first, second;
};
// Only the ratio counts: 11 to 9 gives the preview 55 percent of the length.
constexpr PaneShares MAIN_SHARES{11, 9};  // drawing preview : right column
constexpr PaneShares RIGHT_SHARES{3, 1};  // output preview : column settings

// A labelled frame with its own background and label colour, holding one
// panel 4 pixels inside its border.
QGroupBox* make_frame(const QString& label, const QString& object_name, const char* background,
                      const char* label_color, QWidget* panel) {
  auto* frame = new QGroupBox(label);
  frame->setObjectName(object_name);
  // The selectors name the frame by its object name, so the style does not spread to group boxes
  // inside the panel. Two frames therefore need different object names.
  frame->setStyleSheet(
      QStringLiteral("QGroupBox#%1 { background-color: %2; border: 2px groove #a0a0a0;"
                     " margin-top: 0.6em; padding-top: 0.5em; font-weight: bold; font-size: 9pt; }"
                     " QGroupBox#%1::title { subcontrol-origin: margin; left: 8px; color: %3;"
                     " background-color: %2; }")
          .arg(object_name, QLatin1String(background), QLatin1String(label_color)));
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(4, 4, 4, 4);
  // The layout makes the frame the parent of the panel, which is then destroyed with it.
  layout->addWidget(panel);
  return frame;
}

void keep_shares(QSplitter* splitter, PaneShares shares) {
  // Stretch factors govern how later size changes are divided; the first sizes come from
  // share_out.
  splitter->setStretchFactor(0, shares.first);
  splitter->setStretchFactor(1, shares.second);
}

// Gives the two panes of a laid-out splitter their shares of its length, as
// far as each pane's smallest size allows.
void share_out(QSplitter* splitter, PaneShares shares) {
  const bool horizontal = splitter->orientation() == Qt::Horizontal;
  // The larger of the layout's smallest size and an explicitly set minimum. This also replaces an
  // invalid hint of -1 by the minimum.
  const auto least = [horizontal](QWidget* pane) {
    const QSize size = pane->minimumSizeHint().expandedTo(pane->minimumSize());
    return horizontal ? size.width() : size.height();
  };
  // The sizes given to setSizes cover the panes without the handle, so its width is taken off
  // first.
  const int length =
      (horizontal ? splitter->width() : splitter->height()) - splitter->handleWidth();
  // With a length of 1200 and shares 11 to 9 the first pane gets 660 and the second 540. If the
  // second needs 600, the first is cut to 600. When both minimums do not fit, the first pane keeps
  // its own, because the max is applied last.
  const int first_length = std::max(least(splitter->widget(0)),
                                    std::min(length * shares.first / (shares.first + shares.second),
                                             length - least(splitter->widget(1))));
  splitter->setSizes({first_length, length - first_length});
}

}  // namespace

OstrelApp::OstrelApp(SettingsStore& settings, Prompts& prompts, const QString& initial_file,
                     bool ask_customer)
    : settings_(settings), prompts_(prompts) {
  // This must come before the widgets are built: the title, the layout action, the column selector
  // and the canvas colours are taken from the settings.
  settings_.load_settings();
  // The settings belong to the caller and can outlive the window, so the notice holds a guarded
  // pointer and does nothing once the window is gone.
  settings_.set_save_failure_notice(
      [window = QPointer<OstrelApp>(this)](const SaveFailure& failure) {
        if (window) window->_on_settings_not_saved(failure);
      });
  state.font_scale = settings_.get_font_scale();

  _update_title_bar();
  resize(INITIAL_WIDTH, INITIAL_HEIGHT);

  auto* central = new QWidget(this);
  auto* rows = new QVBoxLayout(central);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->addWidget(_build_toolbar());
  rows->addWidget(_build_batch_bar());
  // The stretch of 1 gives this row the extra height; the bars above and below keep theirs.
  rows->addWidget(_build_main_area(), 1);
  rows->addWidget(_build_status_bar());
  setCentralWidget(central);
  _bind_keys();
  // A drawn range can be extracted, as Ctrl+E does, also when no header was
  // detected over the whole drawing.
  canvas_panel->on_range_selected = [this] { btn_extract->setEnabled(true); };
  _apply_theme_to_canvas();

  _drop_cleanup = _enable_drop(this, [this](const QStringList& paths) { _on_drop_files(paths); });

  // The timers have the window as context, so a pending action is cancelled if the window is
  // destroyed first. The path is captured by value, as the parameter is gone by then. With a
  // drawing, the customer question comes after _open_file has returned.
  if (!initial_file.isEmpty()) {
    QTimer::singleShot(FIRST_ACTION_DELAY_MS, this, [this, initial_file, ask_customer] {
      _open_file(initial_file);
      if (ask_customer) _on_customer_template();
    });
  } else if (ask_customer) {
    QTimer::singleShot(CUSTOMER_FIRST_DELAY_MS, this, [this] { _on_customer_template(); });
  }
  show();
  // The panes are shared out once the window has its size; later resizes
  // keep the shares.
  layout()->activate();
  share_out(_main_paned, MAIN_SHARES);
  // The cast holds because _build_main_area adds the right-hand splitter as the second widget,
  // index 1.
  share_out(static_cast<QSplitter*>(_main_paned->widget(1)), RIGHT_SHARES);
  if (const auto& unreadable = settings_.unreadable_settings())
    prompts_.show_warning(
        this, ui_text::warning_title(),
        ui_text::settings_kept_aside(QDir::toNativeSeparators(settings_.settings_file()),
                                     QDir::toNativeSeparators(unreadable->kept_as)));
}

void OstrelApp::_on_settings_not_saved(const SaveFailure& failure) {
  const QString file = QDir::toNativeSeparators(settings_.settings_file());
  const QString folder =
      QDir::toNativeSeparators(QFileInfo(settings_.settings_file()).absolutePath());
  _set_status(ui_text::settings_not_saved_status(folder));
  prompts_.show_warning(this, ui_text::warning_title(),
                        ui_text::settings_not_saved(file, folder, failure.read_only));
}

// A QToolBar, so that on a narrow screen the buttons that do not fit go
// into its extension menu (») instead of widening the window.
QWidget* OstrelApp::_build_toolbar() {
  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("toolbar"));
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  toolbar->layout()->setSpacing(TOOLBAR_SPACING);
  toolbar->layout()->setContentsMargins(4, 2, 4, 2);
  // Creates a button, stores it in the given member and connects it. The click handler captures
  // the member function pointer by value, because this lambda's own parameters are gone when a
  // click arrives.
  const auto add_button = [&](QPushButton*& member, const QString& text, int chars,
                              void (OstrelApp::*handler)()) {
    member = make_button(toolbar, text, chars);
    connect(member, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    toolbar->addWidget(member);
  };

  add_button(btn_open, ui_text::open(), 8, &OstrelApp::_on_open);
  btn_recent = new QToolButton(toolbar);
  btn_recent->setText(ui_text::recent_files());
  btn_recent->setToolTip(ui_text::recent_files());
  btn_recent->setPopupMode(QToolButton::InstantPopup);
  btn_recent->setArrowType(Qt::DownArrow);
  auto* recent_menu = new QMenu(btn_recent);
  // The entries are filled in at each opening, so the menu follows changes made to the list since
  // the last one.
  connect(recent_menu, &QMenu::aboutToShow, this, [this, recent_menu] {
    _guarded([this, recent_menu] { _fill_recent_menu(recent_menu); });
  });
  btn_recent->setMenu(recent_menu);
  toolbar->addWidget(btn_recent);
  add_button(btn_detect, ui_text::detect(), 8, &OstrelApp::_on_detect);
  add_button(btn_extract, ui_text::extract(), 8, &OstrelApp::_on_extract);
  add_button(btn_save, ui_text::save_csv(), 8, &OstrelApp::_on_save);
  toolbar->addSeparator();
  add_button(btn_range_select, ui_text::range_select(), 10, &OstrelApp::_on_range_select);
  add_button(btn_reset_rect, ui_text::reset_rect(), 10, &OstrelApp::_on_reset_rect);
  add_button(btn_clear_extract, ui_text::clear_extract(), 10, &OstrelApp::_on_clear_extract);
  toolbar->addSeparator();
  add_button(btn_keyword_edit, ui_text::keyword_edit(), 0, &OstrelApp::_on_keyword_edit);
  add_button(btn_customer, ui_text::customer_template(), 0, &OstrelApp::_on_customer_template);
  toolbar->addSeparator();
  chk_show_lines = new QCheckBox(ui_text::show_lines(), toolbar);
  // Ticked before the signal is connected: the handler uses canvas_panel, which does not exist
  // until _build_main_area runs.
  chk_show_lines->setChecked(true);
  connect(chk_show_lines, &QCheckBox::toggled, this, [this] { _on_toggle_lines(); });
  toolbar->addWidget(chk_show_lines);
  act_layout = new QAction(ui_text::layout_analysis(), toolbar);
  act_layout->setCheckable(true);
  // Also set before connecting, so that restoring the saved value does not save it again or run
  // the handler.
  act_layout->setChecked(settings_.get_layout_analysis());
  connect(act_layout, &QAction::toggled, this, [this](bool on) { _on_toggle_layout(on); });
  toolbar->addAction(act_layout);
  add_button(btn_theme, ui_text::theme(), 3, &OstrelApp::_on_toggle_theme);
  add_button(btn_tips_reset, ui_text::tips_reset(), 3, &OstrelApp::_on_tips_reset);
  // Lets eventFilter see the mouse enter and leave this button, which drives its tooltip.
  btn_tips_reset->installEventFilter(this);
  // An empty widget that takes the spare width and so pushes the about button to the right end.
  auto* stretch = new QWidget(toolbar);
  stretch->setObjectName(QStringLiteral("toolbar_stretch"));
  stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolbar->addWidget(stretch);
  add_button(btn_about, ui_text::about_button(), 2, &OstrelApp::_show_about);

  // These start disabled because no drawing is open yet. The keyboard shortcuts do not go through
  // the buttons, so disabling them does not stop Ctrl+S, Ctrl+D or Ctrl+E.
  for (QPushButton* button :
       {btn_detect, btn_extract, btn_save, btn_range_select, btn_reset_rect, btn_clear_extract}) {
    button->setEnabled(false);
  }
  return toolbar;
}

QWidget* OstrelApp::_build_main_area() {
  canvas_panel = new DxfCanvasPanel(state, settings_);
  _append_font_controls(canvas_panel->toolbar_layout());

  _main_paned = new QSplitter(Qt::Horizontal);
  _main_paned->setObjectName(QStringLiteral("main_paned"));
  // The panels and frames are created without a parent; make_frame and the splitter's addWidget
  // give them one, which then owns them.
  _main_paned->addWidget(make_frame(ui_text::drawing_preview_frame(),
                                    QStringLiteral("drawing_preview_frame"), "#d0e2fc", "#1a5276",
                                    canvas_panel));
  auto* right = new QSplitter(Qt::Vertical);
  right->setObjectName(QStringLiteral("right_paned"));
  table_panel = new BomTablePanel;
  col_selector = new ColumnSelector(
      nullptr, settings_, [this] { _on_columns_changed(); }, settings_.get_column_order(),
      settings_.get_column_visible());
  right->addWidget(make_frame(ui_text::output_preview_frame(),
                              QStringLiteral("output_preview_frame"), "#c8e6c9", "#1b5e20",
                              table_panel));
  right->addWidget(make_frame(ui_text::column_settings_frame(),
                              QStringLiteral("column_settings_frame"), "#ffe0b2", "#6d4c00",
                              col_selector));
  keep_shares(right, RIGHT_SHARES);
  _main_paned->addWidget(right);
  keep_shares(_main_paned, MAIN_SHARES);

  auto* area = new QWidget(this);
  auto* layout = new QHBoxLayout(area);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(_main_paned);
  return area;
}

void OstrelApp::_append_font_controls(QHBoxLayout* toolbar) {
  auto* bar = new QFrame;
  bar->setFrameShape(QFrame::VLine);
  bar->setFrameShadow(QFrame::Sunken);
  // The line sits in a holder of its own so that margins can be set around it without changing the
  // toolbar's layout.
  auto* holder = new QWidget;
  auto* holder_layout = new QHBoxLayout(holder);
  holder_layout->setContentsMargins(4, 2, 4, 2);
  holder_layout->addWidget(bar);
  toolbar->addWidget(holder);

  auto* label = new QLabel(ui_text::font_size());
  toolbar->addSpacing(4);
  toolbar->addWidget(label);
  toolbar->addSpacing(2);
  btn_font_down = make_button(nullptr, ui_text::font_down(), 2);
  btn_font_up = make_button(nullptr, ui_text::font_up(), 2);
  connect(btn_font_down, &QPushButton::clicked, this, [this] { _on_font_down(); });
  connect(btn_font_up, &QPushButton::clicked, this, [this] { _on_font_up(); });
  for (QPushButton* button : {btn_font_down, btn_font_up}) {
    toolbar->addSpacing(1);
    toolbar->addWidget(button);
    toolbar->addSpacing(1);
  }
  // The stretch at the end keeps the controls together at the left when the row is wider than they
  // need.
  toolbar->addStretch(1);
}

QWidget* OstrelApp::_build_status_bar() {
  auto* bar = new QWidget(this);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(4, 2, 4, 2);
  status_var = new QLabel(bar);
  status_var->setObjectName(QStringLiteral("status"));
  status_var->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_var->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // File names reach this label; as plain text, a name that looks like markup is shown literally.
  status_var->setTextFormat(Qt::PlainText);
  layout->addWidget(status_var);
  return bar;
}

void OstrelApp::_bind_keys() {
  // The shortcuts call the same handlers as the toolbar buttons, but whether or not the button is
  // enabled, so a handler has to check for itself that it can act.
  const std::pair<QKeyCombination, void (OstrelApp::*)()> bindings[] = {
      {Qt::CTRL | Qt::Key_O, &OstrelApp::_on_open},
      {Qt::CTRL | Qt::Key_S, &OstrelApp::_on_save},
      {Qt::CTRL | Qt::Key_D, &OstrelApp::_on_detect},
      {Qt::CTRL | Qt::Key_E, &OstrelApp::_on_extract},
  };
  for (const auto& [keys, handler] : bindings) {
    auto* shortcut = new QShortcut(QKeySequence(keys), this);
    connect(shortcut, &QShortcut::activated, this, [this, handler] { (this->*handler)(); });
  }
}

void OstrelApp::run() {
  // This is the window's own loop, ended by _on_close. Dropping is turned off after it, while the
  // window still exists.
  event_loop_.exec();
  if (_drop_cleanup) _drop_cleanup();
}

void OstrelApp::_set_status(const QString& msg) {
  // With a drawing open, the message is combined with the file's name without its folder.
  status_var->setText(state.filepath.isEmpty()
                          ? msg
                          : ui_text::status_with_file(QFileInfo(state.filepath).fileName(), msg));
}

void OstrelApp::_set_drawing_title(const QString& drawing_suffix) {
  // The suffix is stored because the title is also rebuilt when no new suffix is given, and must
  // then still name the drawing.
  _drawing_title = drawing_suffix;
  _update_title_bar();
}

void OstrelApp::_update_title_bar() {
  // Read afresh at each update, so after a change of customer another call is enough to bring the
  // title up to date.
  const std::optional<std::string>& customer = settings_.get_active_customer();
  setWindowTitle(ui_text::window_title(
      _drawing_title +
      (customer ? ui_text::customer_title_suffix(QString::fromStdString(*customer)) : QString())));
}

void OstrelApp::_apply_theme_to_canvas() {
  const auto color = [this](const char* key) {
    return QColor(QString::fromUtf8(settings_.theme_color(key)));
  };
  canvas_panel->set_background(color("fig_bg"), color("ax_bg"));
}

void OstrelApp::_redraw_canvas() {
  // Without texts and segments there is nothing to draw, so callers need not check whether a
  // drawing is open.
  if (state.texts.empty() && state.segments.empty()) return;
  canvas_panel->render_texts(state.texts, state.header_texts);
  // The rectangle goes on after the texts, and only when one is set.
  if (state.rect_bounds) canvas_panel->show_bom_rect(*state.rect_bounds);
}

// The lines come and go over the drawing as it is shown: the view, the
// texts and the rectangle stay where they were.
void OstrelApp::_on_toggle_lines() {
  _guarded([this] { canvas_panel->set_show_lines(chk_show_lines->isChecked()); });
}

void OstrelApp::_on_toggle_theme() {
  _guarded([this] {
    // Any theme other than light switches to light, so an unexpected stored name also leads back
    // to a known one.
    settings_.set_theme(settings_.get_theme() == "light" ? "dark" : "light");
    settings_.save_settings();
    // The new colours are set before the redraw, so that the drawing is rendered with them in
    // place.
    _apply_theme_to_canvas();
    _redraw_canvas();
  });
}

ExtractionOptions OstrelApp::_reading_options() const {
  ExtractionOptions options;
  options.keywords = settings_.get_keywords();
  // With the layout action off, the options keep their default for the layout.
  if (settings_.get_layout_analysis()) options.layout = LayoutStrategies();
  options.for_preview = true;  // the preview shows what the layout-aware reading read
  return options;
}

// A drawing that is open is read again in the new mode, as opening it would.
void OstrelApp::_on_toggle_layout(bool on) {
  _guarded([this, on] {
    // The mode is stored before the drawing is opened again, because _reading_options takes it
    // from the settings and not from the action.
    settings_.set_layout_analysis(on);
    settings_.save_settings();
    if (!state.filepath.isEmpty()) _open_file(state.filepath);  // _open_file copies the path
  });
}

void OstrelApp::_on_font_up() { _change_font_scale(+1); }

void OstrelApp::_on_font_down() { _change_font_scale(-1); }

void OstrelApp::_change_font_scale(int direction) {
  _guarded([this, direction] {
    // From 0.6 a step up gives 0.7. At 2.0 a step up stays at 2.0, and the redraw and the save
    // still run.
    state.font_scale = step_font_scale(state.font_scale, direction);
    // The scale is kept twice: in the state for the running window and in the settings for the
    // next start, where the constructor copies it back.
    settings_.set_font_scale(state.font_scale);
    _redraw_canvas();
    settings_.save_settings();
  });
}

void OstrelApp::_on_tips_reset() {
  _guarded([this] {
    settings_.set_show_open_help(true);
    settings_.save_settings();
    // Reached only if nothing before it threw, so the confirmation is not shown after an
    // exception; _guarded reports that instead.
    prompts_.show_info(this, ui_text::tips_reset_title(), ui_text::tips_reset_done());
  });
}

bool OstrelApp::eventFilter(QObject* watched, QEvent* event) {
  // The events are only observed: the base class decides the result, so the button still gets its
  // own enter and leave handling.
  if (watched == btn_tips_reset) {
    if (event->type() == QEvent::Enter) _show_tips_tooltip(event);
    if (event->type() == QEvent::Leave) _hide_tips_tooltip(event);
  }
  return QMainWindow::eventFilter(watched, event);
}

void OstrelApp::_show_tips_tooltip(QEvent*) {
  // A second enter without a leave between them keeps the label already shown and does not create
  // another.
  if (_tips_tooltip) return;
  // The window flags make the label a top-level window although this window owns it. Its position
  // is therefore in screen coordinates, mapped from the button's lower right corner.
  _tips_tooltip = new QLabel(ui_text::tips_tooltip(), this, Qt::ToolTip | Qt::FramelessWindowHint);
  _tips_tooltip->setObjectName(QStringLiteral("tips_tooltip"));
  _tips_tooltip->setStyleSheet(
      QStringLiteral("QLabel { background-color: #ffffe0; color: black; border: 1px solid black;"
                     " padding: 2px 6px; font-size: 9pt; }"));
  _tips_tooltip->adjustSize();
  _tips_tooltip->move(
      btn_tips_reset->mapToGlobal(QPoint(btn_tips_reset->width(), btn_tips_reset->height())));
  _tips_tooltip->show();
}

void OstrelApp::_hide_tips_tooltip(QEvent*) {
  // Deleting null does nothing, so this may be called with no tooltip showing, as _on_close does.
  // Resetting the pointer is what allows the next one to be created.
  delete _tips_tooltip;
  _tips_tooltip = nullptr;
}

void OstrelApp::_show_about() {
  _guarded([this] {
    // The count is taken from the built-in dictionary and not from the user's edited keywords.
    const auto builtin = static_cast<qsizetype>(builtin_keyword_dictionary()->keywords().size());
    prompts_.show_info(this, ui_text::about_title(), ui_text::about_text(builtin));
  });
}

void OstrelApp::_on_keyword_edit() {
  _guarded([this] {
    // The constructor shows the dialog itself, and the editor works on its own copy of the
    // keywords, so the settings change only through the commit function.
    auto* editor =
        new KeywordEditorDialog(this, prompts_, settings_.get_keywords()->keywords(),
                                [this](const OrderedMap<std::string>& keywords) {
                                  // The commit runs when the user presses OK, long after the outer
                                  // _guarded has returned, so it needs a guard of its own.
                                  // Capturing the keywords by reference is fine, as the guard runs
                                  // its body at once.
                                  _guarded([this, &keywords] {
                                    settings_.set_keywords(make_keyword_dictionary(keywords));
                                    settings_.save_settings();
                                  });
                                });
    // Nobody waits for the dialog or keeps a pointer to it, so it has to delete itself when
    // closed.
    editor->setAttribute(Qt::WA_DeleteOnClose);
  });
}

void OstrelApp::closeEvent(QCloseEvent* event) {
  _on_close();
  event->accept();
}

// Nothing is saved or asked here: every setting was saved when it changed.
// Accepting the close event then takes the window down.
void OstrelApp::_on_close() {
  // The tooltip is a separate top-level window and is removed here so that it does not stay on the
  // screen after this one.
  _hide_tips_tooltip(nullptr);
  // Makes run() return; quitting does nothing if the loop is not running.
  event_loop_.quit();
}

void OstrelApp::_guarded(const std::function<void()>& body) {
  // The body runs synchronously, so it may capture the caller's locals by reference. Whatever it
  // did before throwing stays done; there is no rollback.
  try {
    body();
  } catch (const std::exception& failure) {
    _report_failure(failure);
  } catch (...) {
    // Something thrown that is not a std::exception carries no text, so a general one stands in
    // for it.
    _report_failure(std::runtime_error("unknown failure"));
  }
}

void OstrelApp::_report_failure(const std::exception& failure) {
  // A ValueError's text is already the message meant for the user.
  const QString text = QString::fromUtf8(failure.what());
  // The dynamic type decides, as the failure arrives as a reference to the base class. Other
  // exceptions have their text wrapped in the message for unexpected errors.
  const bool for_user = dynamic_cast<const ValueError*>(&failure) != nullptr;
  // This runs inside a catch handler of _guarded, where a further exception would pass on to the
  // event loop.
  try {
    prompts_.show_error(this, ui_text::error_title(),
                        for_user ? text : ui_text::unexpected_error(text));
  } catch (...) {
    // Nothing is left to report with; the window stays usable.
  }
}

}  // namespace ostrel
