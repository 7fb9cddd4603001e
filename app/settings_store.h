// The user's settings: held in memory for the whole process and written to
// bom_settings.json in full after every change.
#pragma once

#include <QString>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/font_scale.h"
#include "engine/keyword_dictionary.h"
#include "engine/ordered_map.h"

namespace ostrel {

// bom_settings.json in the folder of the running executable; needs the
// QCoreApplication.
QString default_settings_file();

// One customer's template: the headings the output preview shows instead of
// the column names, and the column selector's layout.
struct CustomerTemplate {
  OrderedMap<std::string> display_names{};  // category -> heading
  // None: choosing the template leaves the columns as they are.
  std::optional<std::vector<std::string>> column_order{};
  OrderedMap<bool> column_visible{};  // a column missing here is ticked
};

// A settings file that could not be read at start. It is never written
// over: it is kept aside under kept_as, or, where it could not be moved
// (kept_as empty), left in place and nothing is saved in this process.
struct UnreadableSettings {
  QString kept_as;
};

// A save that did not reach the settings file.
struct SaveFailure {
  bool read_only;  // the file may not be written; else the folder or the disk refused
};

inline constexpr std::size_t RECENT_FILES_MAX = 10;

class SettingsStore {
 public:
  // settings_file is where load_settings reads and save_settings writes;
  // warnings receives the one-line reports of a failed read or save.
  explicit SettingsStore(QString settings_file, std::ostream& warnings = std::cout);

  const QString& settings_file() const { return settings_file_; }

  // Reads the file into the store, the keyword dictionary included. A missing
  // file changes nothing; an unreadable one prints a warning, is kept aside
  // (unreadable_settings) and changes nothing. Each key is taken only in its
  // expected shape, else its default stays. Never throws.
  void load_settings();
  const std::optional<UnreadableSettings>& unreadable_settings() const { return unreadable_; }

  // Writes all ten keys to a fresh temporary file beside the settings file
  // (created exclusively, never through a link), then renames it over the
  // file a link at its place names, so the file is always the old or the new
  // text. A read-only file is not replaced. On failure prints a warning,
  // leaves no temporary file and keeps the in-memory values; the first
  // failure of the process also goes to the save failure notice. Never throws.
  void save_settings();
  void set_save_failure_notice(std::function<void(const SaveFailure&)> notice) {
    save_failure_notice_ = std::move(notice);
  }

  // A name outside COLOR_THEMES leaves the theme unchanged.
  const std::string& get_theme() const { return theme_; }
  void set_theme(std::string_view name);
  // The colour of that key in the current theme.
  std::string_view theme_color(std::string_view key) const;

  const std::optional<std::string>& get_active_customer() const { return active_customer_; }
  void set_active_customer(std::optional<std::string> name) { active_customer_ = std::move(name); }
  double get_font_scale() const { return font_scale_; }
  void set_font_scale(double scale) { font_scale_ = scale; }
  // No value: the order of DEFAULT_COLUMNS.
  const std::optional<std::vector<std::string>>& get_column_order() const { return column_order_; }
  void set_column_order(std::optional<std::vector<std::string>> order) {
    column_order_ = std::move(order);
  }
  // No value, or a column missing from the map: ticked.
  const std::optional<OrderedMap<bool>>& get_column_visible() const { return column_visible_; }
  void set_column_visible(std::optional<OrderedMap<bool>> visible) {
    column_visible_ = std::move(visible);
  }
  bool get_show_open_help() const { return show_open_help_; }
  void set_show_open_help(bool show) { show_open_help_ = show; }
  // The layout-aware reading; on unless the file says false, as it reads
  // far more drawings right than the default reading.
  bool get_layout_analysis() const { return layout_analysis_; }
  void set_layout_analysis(bool on) { layout_analysis_ = on; }
  // The drawings opened last, the latest first; the open dialog starts in
  // the folder of the first.
  const std::vector<std::string>& get_recent_files() const { return recent_files_; }
  // Puts the path first, once, keeping RECENT_FILES_MAX paths.
  void add_recent_file(const std::string& path);

  // The dictionary header detection uses: the built-in one until the file or
  // the user gives another, which then replaces it whole.
  const KeywordSnapshot& get_keywords() const { return keywords_; }
  void set_keywords(KeywordSnapshot keywords) { keywords_ = std::move(keywords); }

  // The customer templates' names, in the user's order.
  std::vector<std::string> customer_template_names() const;
  // nullptr when there is no template of that name.
  const CustomerTemplate* find_customer_template(std::string_view name) const;
  // Replaces the template of that name in its place, or adds it last.
  void set_customer_template(std::string_view name, CustomerTemplate value);
  // Returns whether there was such a template.
  bool erase_customer_template(std::string_view name);

  // The headings of the active customer's template, or nullptr when no
  // customer is active or the template names none.
  const OrderedMap<std::string>* get_header_display_names() const;

 private:
  // A template keeps the entry the file had (in the current form) and is
  // written back as it was read, a damaged one included, until it is
  // replaced.
  struct StoredTemplate {
    CustomerTemplate value;
    std::optional<nlohmann::ordered_json> loaded;
  };

  void take_loaded(const nlohmann::ordered_json& file);
  nlohmann::ordered_json to_json() const;

  QString settings_file_;
  std::ostream& warnings_;
  std::optional<UnreadableSettings> unreadable_;
  std::function<void(const SaveFailure&)> save_failure_notice_;
  bool save_failure_told_ = false;
  std::string theme_ = "light";
  OrderedMap<StoredTemplate> customer_templates_;
  std::optional<std::string> active_customer_;
  double font_scale_ = FONT_SCALE_DEFAULT;
  std::optional<std::vector<std::string>> column_order_;
  std::optional<OrderedMap<bool>> column_visible_;
  bool show_open_help_ = true;
  bool layout_analysis_ = true;
  std::vector<std::string> recent_files_;
  KeywordSnapshot keywords_ = builtin_keyword_dictionary();
};

}  // namespace ostrel
