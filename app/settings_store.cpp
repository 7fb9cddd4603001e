#include "app/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/color_themes.h"
#include "app/ui_text.h"
#include "engine/header_keywords.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

using nlohmann::ordered_json;

// A failure of reading or saving, with the text the warning line shows.
struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::filesystem::path to_path(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

const ordered_json* field(const ordered_json& file, const char* key) {
  const auto it = file.find(key);
  return it == file.end() ? nullptr : &*it;
}

bool is_filled_object(const ordered_json* value) {
  return value && value->is_object() && !value->empty();
}

bool is_filled_string(const ordered_json* value) {
  return value && value->is_string() && !value->get_ref<const std::string&>().empty();
}

// Values of another JSON type than the setting's count as "of another type",
// also inside a container, so a half-valid list is not taken.
bool all_values_are(const ordered_json& container, ordered_json::value_t type) {
  return std::all_of(container.begin(), container.end(),
                     [type](const ordered_json& item) { return item.type() == type; });
}

ordered_json read_settings_json(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw SettingsError(file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw SettingsError(file.errorString().toStdString());
  const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (text.starts_with("\xEF\xBB\xBF")) throw SettingsError("unexpected UTF-8 byte-order mark");
  if (!is_valid_utf8(text)) throw SettingsError("the file is not valid UTF-8");
  ordered_json parsed = ordered_json::parse(text);
  if (!parsed.is_object()) throw SettingsError("the top level is not a JSON object");
  return parsed;
}

void write_text(const QString& path, const std::string& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw SettingsError(file.errorString().toStdString());
  }
  const auto size = static_cast<qint64>(text.size());
  if (file.write(text.data(), size) != size || !file.flush()) {
    throw SettingsError(file.errorString().toStdString());
  }
  file.close();
  if (file.error() != QFileDevice::NoError) throw SettingsError(file.errorString().toStdString());
}

}  // namespace

QString default_settings_file() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bom_settings.json"));
}

SettingsStore::SettingsStore(QString settings_file, std::ostream& warnings)
    : settings_file_(std::move(settings_file)), warnings_(warnings) {}

void SettingsStore::load_settings() {
  if (!QFileInfo::exists(settings_file_)) return;
  ordered_json file;
  try {
    file = read_settings_json(settings_file_);
  } catch (const std::exception& e) {
    warnings_ << ui_text::settings_read_failed(QDir::toNativeSeparators(settings_file_),
                                               QString::fromUtf8(e.what()))
                     .toStdString()
              << std::endl;
    return;
  }
  take_loaded(file);
}

void SettingsStore::take_loaded(const ordered_json& file) {
  if (const ordered_json* keywords = field(file, "header_keywords");
      is_filled_object(keywords) && all_values_are(*keywords, ordered_json::value_t::string)) {
    OrderedMap<std::string> normalised;
    for (const auto& [keyword, category] : keywords->items()) {
      normalised.set(normalize_text(keyword), category.get<std::string>());
    }
    keywords_ = make_keyword_dictionary(std::move(normalised));
  }

  if (const ordered_json* templates = field(file, "customer_templates");
      is_filled_object(templates)) {
    for (const auto& [name, entry] : templates->items()) {
      // The older form was the bare map category -> display text.
      const bool older_form = entry.is_object() && !entry.contains("display_names");
      CUSTOMER_TEMPLATES[name] = older_form ? ordered_json{{"display_names", entry}} : entry;
    }
  }

  if (const ordered_json* active = field(file, "active_customer"); is_filled_string(active)) {
    const auto& name = active->get_ref<const std::string&>();
    active_customer_ = CUSTOMER_TEMPLATES.contains(name) ? std::optional(name) : std::nullopt;
  }

  if (const ordered_json* scale = field(file, "font_scale"); scale && scale->is_number()) {
    font_scale_ = scale->get<double>();
  }

  if (const ordered_json* order = field(file, "default_column_order");
      order && order->is_array() && !order->empty() &&
      all_values_are(*order, ordered_json::value_t::string)) {
    column_order_ = order->get<std::vector<std::string>>();
  }

  if (const ordered_json* visible = field(file, "default_column_visible");
      is_filled_object(visible) && all_values_are(*visible, ordered_json::value_t::boolean)) {
    OrderedMap<bool> ticks;
    for (const auto& [column, ticked] : visible->items()) ticks.set(column, ticked.get<bool>());
    column_visible_ = std::move(ticks);
  }

  if (const ordered_json* help = field(file, "show_open_help"); help && help->is_boolean()) {
    show_open_help_ = help->get<bool>();
  }

  if (const ordered_json* theme = field(file, "color_theme"); is_filled_string(theme)) {
    set_theme(theme->get_ref<const std::string&>());
  }

  if (const ordered_json* layout = field(file, "layout_analysis"); layout && layout->is_boolean()) {
    layout_analysis_ = layout->get<bool>();
  }
}

ordered_json SettingsStore::to_json() const {
  ordered_json keywords = ordered_json::object();
  for (const auto& [keyword, category] : keywords_->keywords()) keywords[keyword] = category;

  ordered_json visible = nullptr;
  if (column_visible_) {
    visible = ordered_json::object();
    for (const auto& [column, ticked] : *column_visible_) visible[column] = ticked;
  }

  ordered_json doc = ordered_json::object();
  doc["header_keywords"] = std::move(keywords);
  doc["customer_templates"] = CUSTOMER_TEMPLATES;
  doc["active_customer"] = active_customer_ ? ordered_json(*active_customer_) : nullptr;
  doc["font_scale"] = font_scale_;
  doc["default_column_order"] = column_order_ ? ordered_json(*column_order_) : nullptr;
  doc["default_column_visible"] = std::move(visible);
  doc["show_open_help"] = show_open_help_;
  doc["color_theme"] = theme_;
  doc["layout_analysis"] = layout_analysis_;
  return doc;
}

void SettingsStore::save_settings() {
  const QString temp_file = settings_file_ + QStringLiteral(".tmp");
  try {
    write_text(temp_file, to_json().dump(2, ' ', false));
    std::error_code error;
    std::filesystem::rename(to_path(temp_file), to_path(settings_file_), error);
    if (error) throw SettingsError(QString::fromLocal8Bit(error.message()).toStdString());
  } catch (const std::exception& e) {
    warnings_ << ui_text::settings_save_failed(QDir::toNativeSeparators(settings_file_),
                                               QString::fromUtf8(e.what()))
                     .toStdString()
              << std::endl;
    std::error_code ignored;
    std::filesystem::remove(to_path(temp_file), ignored);
  }
}

void SettingsStore::set_theme(std::string_view name) {
  if (find_color_theme(name)) theme_ = name;
}

std::string_view SettingsStore::theme_color(std::string_view key) const {
  for (const auto& [color_key, color] : find_color_theme(theme_)->colors) {
    if (color_key == key) return color;
  }
  return {};
}

const nlohmann::ordered_json* SettingsStore::get_header_display_names() const {
  if (!active_customer_) return nullptr;
  const auto entry = CUSTOMER_TEMPLATES.find(*active_customer_);
  if (entry == CUSTOMER_TEMPLATES.end() || !entry->is_object()) return nullptr;
  const auto names = entry->find("display_names");
  return names == entry->end() ? nullptr : &*names;
}

}  // namespace ostrel
