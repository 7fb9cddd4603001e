// Customer templates: choosing the active one, and adding, editing and
// deleting them. A template names the output preview's headings per category
// and carries the column selector's order and ticks.
#include <QPushButton>

#include "app/dialogs/customer_select_dialog.h"
#include "app/dialogs/customer_template_editor.h"
#include "app/main_window.h"
#include "app/panels/column_selector.h"
#include "app/prompts.h"
#include "app/settings_store.h"
#include "app/ui_text.h"
#include "engine/csv_output.h"

namespace ostrel {
namespace {

QStringList template_names(const SettingsStore& settings) {
  QStringList names;
  for (const std::string& name : settings.customer_template_names()) {
    names.append(QString::fromStdString(name));
  }
  return names;
}

// Null when no name is given or no template has that name, so callers test once for both.
const CustomerTemplate* find_template(const SettingsStore& settings,
                                      const std::optional<QString>& name) {
  return name ? settings.find_customer_template(name->toStdString()) : nullptr;
}

// The headings, with the column selector's whole order and its ticks.
CustomerTemplate make_template(OrderedMap<std::string> display_names, const ColumnChoice& columns) {
  // Columns that are off get a flag as well; without one, ColumnChoice::replace would turn them on
  // when given this map.
  OrderedMap<bool> visible;
  for (std::size_t i = 0; i < columns.column_order().size(); ++i) {
    visible.set(columns.column_order()[i], columns.is_visible(i));
  }
  return {std::move(display_names), columns.column_order(), std::move(visible)};
}

}  // namespace

void OstrelApp::_on_customer_template() {
  _guarded([this] { _show_customer_select(); });
}

// Shows the templates with the active one selected and applies the selection after the dialog
// closes. Adding, editing and deleting change the settings at once and then rebuild the list of
// names; switching to another customer waits for the close.
void OstrelApp::_show_customer_select() {
  const std::optional<std::string>& active = settings_.get_active_customer();
  CustomerSelectDialog dialog(
      this, template_names(settings_),
      active ? std::optional(QString::fromStdString(*active)) : std::nullopt);
  // Holds the dialog by reference, so it must not be called after this function has returned.
  const auto rebuild = [this, &dialog] { dialog.set_names(template_names(settings_)); };
  // The body is copied into the connection, since the lambda passed in is gone by the time of the
  // click.
  const auto on_click = [this](QPushButton* button, const std::function<void()>& body) {
    connect(button, &QPushButton::clicked, this, [this, body] { _guarded(body); });
  };

  on_click(dialog.btn_add, [this, &dialog, rebuild] {
    _edit_customer_template_dialog(&dialog, std::nullopt, rebuild);
  });
  on_click(dialog.btn_edit, [this, &dialog, rebuild] {
    // Covers both no selection and a selected name without a template.
    if (!find_template(settings_, dialog.selection())) {
      prompts_.show_warning(&dialog, ui_text::selection_error_title(),
                            ui_text::select_customer_to_edit());
      return;
    }
    _edit_customer_template_dialog(&dialog, dialog.selection(), rebuild);
  });
  on_click(dialog.btn_delete, [this, &dialog, rebuild] {
    if (!find_template(settings_, dialog.selection())) {
      prompts_.show_warning(&dialog, ui_text::selection_error_title(),
                            ui_text::select_customer_to_delete());
      return;
    }
    const QString customer = *dialog.selection();
    if (!prompts_.ask_yes_no(&dialog, ui_text::confirm_title(),
                             ui_text::delete_customer_question(customer))) {
      return;
    }
    const std::string name = customer.toStdString();
    settings_.erase_customer_template(name);
    // The settings must not be saved with an active customer whose template is gone.
    if (settings_.get_active_customer() == name) settings_.set_active_customer(std::nullopt);
    // Without this the erased name could still be the choice applied when the dialog closes.
    dialog.select(std::nullopt);
    settings_.save_settings();
    rebuild();
  });
  on_click(dialog.btn_help, [this, &dialog] {
    prompts_.show_info(&dialog, ui_text::help(), ui_text::customer_help());
  });

  // OK, Enter and the close box all end here with the choice on screen.
  dialog.exec();
  const std::optional<QString>& choice = dialog.selection();
  _apply_customer_choice(choice ? std::optional(choice->toStdString()) : std::nullopt);
}

// Makes the choice active and brings the column selector in line with it: the template's own order
// and ticks or, without a customer, the saved layout, with DEFAULT_COLUMNS standing in when no
// order is saved. The columns are applied even when the choice is the same as before, so a
// template with an order replaces column changes made since it was last applied.
void OstrelApp::_apply_customer_choice(const std::optional<std::string>& choice) {
  // Copied before the next line replaces it; the comparison near the end needs the old value.
  const std::optional<std::string> previous = settings_.get_active_customer();
  settings_.set_active_customer(choice);
  if (choice) {
    // A template without a column order leaves the columns as they are.
    const CustomerTemplate* chosen = settings_.find_customer_template(*choice);
    if (chosen && chosen->column_order) {
      col_selector->apply_template(*chosen->column_order, chosen->column_visible);
    }
  } else {
    // The saved layout is the one shown: the last template's, or the user's.
    col_selector->apply_template(settings_.get_column_order().value_or(std::vector<std::string>(
                                     DEFAULT_COLUMNS.begin(), DEFAULT_COLUMNS.end())),
                                 settings_.get_column_visible().value_or(OrderedMap<bool>()));
  }
  settings_.save_settings();
  // Closing the dialog with the same customer must not make a confirming batch start over.
  if (previous != choice) _on_customer_changed();
  _update_title_bar();
}

// The output preview takes the new customer's headings; a confirming batch
// starts over.
void OstrelApp::_on_customer_changed() {
  if (!state.rows.empty()) _fill_output_preview();
  if (_batch.active()) _batch_reset_for_template_change();
}

// Sets up an editor for a new template (no name) or the named one and returns without waiting for
// it. The save handler runs later, which is why it captures editor and on_done by value. It takes
// the headings from the editor but the column order and ticks from the selector as it stands at
// that moment, so editing a template also replaces its columns.
void OstrelApp::_edit_customer_template_dialog(QWidget* parent, const std::optional<QString>& name,
                                               const std::function<void()>& on_done) {
  const CustomerTemplate* record = find_template(settings_, name);
  auto* editor = new CustomerTemplateEditor(
      parent, name, record ? record->display_names : OrderedMap<std::string>());
  // No pointer to the editor is kept, so it has to delete itself on closing.
  editor->setAttribute(Qt::WA_DeleteOnClose);
  connect(editor->btn_save, &QPushButton::clicked, this, [this, editor, on_done] {
    _guarded([this, editor, on_done] {
      const QString customer = editor->name();
      if (customer.isEmpty()) {
        prompts_.show_warning(editor, ui_text::input_error_title(),
                              ui_text::customer_name_missing());
        return;
      }
      // An edited template is stored without a question; a new one asks before it takes a name
      // already in use.
      if (editor->is_new() && find_template(settings_, customer) &&
          !prompts_.ask_yes_no(editor, ui_text::confirm_title(),
                               ui_text::overwrite_customer_question(customer))) {
        return;
      }
      // A replaced template keeps its place; a new one goes last.
      settings_.set_customer_template(
          customer.toStdString(), make_template(editor->display_names(), col_selector->choice()));
      settings_.save_settings();
      // The deletion on close is deferred to the event loop, so this handler, started by the
      // editor's own button, can still finish.
      editor->close();
      on_done();
    });
  });
}

}  // namespace ostrel
