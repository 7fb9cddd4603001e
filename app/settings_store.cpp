/*
 * Loads the user's settings from a JSON file, holds them in memory and writes them back whole.
 * load_settings reads and checks the file as text before take_loaded picks out each setting that
 * has the right shape; save_settings turns the store into JSON and replaces the file in one step.
 * Inner failures travel as exceptions up to these two methods, which turn them into warnings. A
 * load that could not move a bad file aside also stops later saves, through unreadable_.
 */
#include "app/settings_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "app/color_themes.h"
#include "app/ordered_json.h"
#include "app/ui_text.h"
#include "engine/header_keywords.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

// A failure of reading or saving, with the text the warning line shows.
struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The pointer leads into file and is valid only as long as that is. A key present with the value
// null gives a pointer to a JSON null, not nullptr, so callers still have to test the type.
const ordered_json* field(const ordered_json& file, const char* key) {
  const auto it = file.find(key);
  return it == file.end() ? nullptr : &*it;
}

// Takes the result of field unchecked: a missing key, another type and an empty object all count
// as not filled.
bool is_filled_object(const ordered_json* value) {
  return value && value->is_object() && !value->empty();
}

bool is_filled_string(const ordered_json* value) {
  return value && value->is_string() && !value->get_ref<const std::string&>().empty();
}

// Values of another JSON type than the setting's count as "of another type",
// also inside a container, so a half-valid list is not taken.
bool all_values_are(const ordered_json& container, ordered_json::value_t type) {
  // True for an empty container, so a caller that wants at least one value has to test for that
  // itself.
  return std::all_of(container.begin(), container.end(),
                     [type](const ordered_json& item) { return item.type() == type; });
}

// The entries of a JSON object whose values are of type T, in the file's
// order; the others are left out. Nothing for anything but an object.
template <typename T>
OrderedMap<T> entries_of(const ordered_json* object) {
  OrderedMap<T> entries;
  if (!object || !object->is_object()) return entries;
  for (const auto& [key, value] : object->items()) {
    // The type is tested first because get throws on a value of another type.
    if (std::is_same_v<T, bool> ? value.is_boolean() : value.is_string()) {
      entries.set(key, value.template get<T>());
    }
  }
  return entries;
}

template <typename T>
ordered_json json_object(const OrderedMap<T>& entries) {
  ordered_json object = ordered_json::object();
  // ordered_json keeps an object's members in a vector, so room for all of them is taken at once.
  object.get_ptr<ordered_json::object_t*>()->reserve(entries.size());
  for (const auto& [key, value] : entries) append_member(object, key, value);
  return object;
}

// The older form of an entry was the bare map category -> display text.
ordered_json current_template_form(const ordered_json& entry) {
  // An entry {"A": "B"} becomes {"display_names": {"A": "B"}}. An entry that is not an object
  // passes through unchanged.
  const bool older_form = entry.is_object() && !entry.contains("display_names");
  return older_form ? ordered_json{{"display_names", entry}} : entry;
}

// Each part is taken where it has its shape and counts as absent otherwise;
// a heading or a tick of another type is left out on its own.
CustomerTemplate parse_customer_template(const ordered_json& entry) {
  CustomerTemplate parsed;
  if (!entry.is_object()) return parsed;
  parsed.display_names = entries_of<std::string>(field(entry, "display_names"));
  // One value that is not a string makes the whole order absent, as a partial order would lose
  // columns silently. An empty array passes and gives an order with no columns, which is not the
  // same as none.
  if (const ordered_json* order = field(entry, "column_order");
      order && order->is_array() && all_values_are(*order, ordered_json::value_t::string)) {
    parsed.column_order = order->get<std::vector<std::string>>();
  }
  parsed.column_visible = entries_of<bool>(field(entry, "column_visible"));
  return parsed;
}

// The headings always; the layout only for a template that has one.
ordered_json customer_template_json(const CustomerTemplate& value) {
  ordered_json entry = ordered_json::object();
  entry["display_names"] = json_object(value.display_names);
  if (value.column_order) {
    entry["column_order"] = *value.column_order;
    entry["column_visible"] = json_object(value.column_visible);
  }
  return entry;
}

ordered_json read_settings_json(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw SettingsError(file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  // readAll returns what it got even when reading breaks off, so only the error state tells a cut
  // file from a whole one.
  if (file.error() != QFileDevice::NoError) throw SettingsError(file.errorString().toStdString());
  const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  // The mark is itself valid UTF-8, so it needs a test of its own ahead of the general one.
  if (text.starts_with("\xEF\xBB\xBF")) throw SettingsError("unexpected UTF-8 byte-order mark");
  if (!is_valid_utf8(text)) throw SettingsError("the file is not valid UTF-8");
  ordered_json parsed = parse_ordered_json(text);
  if (!parsed.is_object()) throw SettingsError("the top level is not a JSON object");
  return parsed;
}

// Writes the text to a fresh file beside `path`, which QSaveFile creates
// exclusively under a name of its own and renames over the file a link at
// `path` names; on failure it is removed and the old file stays.
void write_text(const QString& path, const std::string& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw SettingsError(file.errorString().toStdString());
  file.write(text.data(), static_cast<qint64>(text.size()));
  // QSaveFile remembers a failed write and then refuses to commit, so this one test covers the
  // write above too.
  if (!file.commit()) throw SettingsError(file.errorString().toStdString());
}

// Moves a settings file that could not be read to a name beside it that
// says so; the new name, or nothing when it cannot be moved.
QString keep_aside(const QString& path) {
  const QFileInfo file(path);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  // The stamp is only exact to the second, so a number tells further files apart:
  // bom_settings.unreadable-STAMP.json is followed by bom_settings.unreadable-STAMP-2.json. After
  // 99 taken names it gives up.
  for (int n = 1; n < 100; ++n) {
    const QString name = QStringLiteral("%1.unreadable-%2%3.%4")
                             .arg(file.completeBaseName(), stamp,
                                  n > 1 ? QStringLiteral("-%1").arg(n) : QString(), file.suffix());
    const QString aside = file.dir().filePath(name);
    if (QFileInfo::exists(aside)) continue;
    // Only the first free name is tried. An empty result means that the file is still in its old
    // place, and save_settings relies on that meaning.
    return QFile::rename(path, aside) ? aside : QString();
  }
  return {};
}

// Tested explicitly because on Unix systems renaming over a file needs rights to its folder only,
// so the replacement would succeed despite the file's own permissions. A missing file does not
// count as read-only, so that the first save can create it.
bool is_read_only(const QString& path) {
  const QFileInfo file(path);  // of the file a link names
  return file.exists() && !(file.permissions() & QFileDevice::WriteOwner);
}

}  // namespace

QString default_settings_file() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bom_settings.json"));
}

// The stream is held by reference and must outlive the store.
SettingsStore::SettingsStore(QString settings_file, std::ostream& warnings)
    : settings_file_(std::move(settings_file)), warnings_(warnings) {}

void SettingsStore::load_settings() {
  if (!QFileInfo::exists(settings_file_)) return;
  ordered_json file;
  // The text is read and parsed in full before take_loaded touches the store, so a failure here
  // leaves every setting as it was.
  try {
    file = read_settings_json(settings_file_);
  } catch (const std::exception& e) {
    warnings_ << ui_text::settings_read_failed(QDir::toNativeSeparators(settings_file_),
                                               QString::fromUtf8(e.what()))
                     .toStdString()
              << std::endl;
    unreadable_ = UnreadableSettings{keep_aside(settings_file_)};
    return;
  }
  take_loaded(file);
}

// Each setting is tested and taken by itself, so a bad one does not keep the others from loading.
// One order matters: the templates have to be in the store before active_customer is looked up
// among them.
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
      ordered_json current = current_template_form(entry);
      // Parsed before current is moved into the store beside the result. The value serves the
      // program and current serves the next save: a template whose column_order holds a number
      // works without an order, yet is written back with it.
      CustomerTemplate value = parse_customer_template(current);
      customer_templates_.set(name, {std::move(value), std::move(current)});
    }
  }

  if (const ordered_json* active = field(file, "active_customer"); is_filled_string(active)) {
    const auto& name = active->get_ref<const std::string&>();
    // A name without a template is dropped, leaving no customer active.
    active_customer_ = customer_templates_.contains(name) ? std::optional(name) : std::nullopt;
  }

  // is_number accepts whole numbers too, so 1 loads as well as 1.0.
  if (const ordered_json* scale = field(file, "font_scale"); scale && scale->is_number()) {
    font_scale_ = scale->get<double>();
  }

  // An empty order is refused here, unlike in a customer template, and leaves the default columns.
  if (const ordered_json* order = field(file, "default_column_order");
      order && order->is_array() && !order->empty() &&
      all_values_are(*order, ordered_json::value_t::string)) {
    column_order_ = order->get<std::vector<std::string>>();
  }

  // Stricter than in a customer template: one value that is not a boolean drops the whole map
  // here, while there only that entry is left out.
  if (const ordered_json* visible = field(file, "default_column_visible");
      is_filled_object(visible) && all_values_are(*visible, ordered_json::value_t::boolean)) {
    column_visible_ = entries_of<bool>(visible);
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

  if (const ordered_json* recent = field(file, "recent_files");
      recent && recent->is_array() && all_values_are(*recent, ordered_json::value_t::string)) {
    // Goes from back to front because add_recent_file inserts at the front: for a, b, c it adds c,
    // then b, then a, which restores a, b, c. Surplus paths fall off at the old end.
    for (auto path = recent->rbegin(); path != recent->rend(); ++path)
      add_recent_file(path->get<std::string>());
  }
}

void SettingsStore::add_recent_file(const std::string& path) {
  if (path.empty()) return;
  // Removing the path first makes a known one move to the front instead of appearing twice. With
  // ten paths held, a new one makes eleven and the resize drops the oldest.
  std::erase(recent_files_, path);
  recent_files_.insert(recent_files_.begin(), path);
  if (recent_files_.size() > RECENT_FILES_MAX) recent_files_.resize(RECENT_FILES_MAX);
}

ordered_json SettingsStore::to_json() const {
  ordered_json templates = ordered_json::object();
  for (const auto& [name, stored] : customer_templates_) {
    // An entry still in its loaded form goes out as it is; one set in this process has no such
    // form and is built from its value.
    append_member(templates, name,
                  stored.loaded ? *stored.loaded : customer_template_json(stored.value));
  }

  ordered_json doc = ordered_json::object();
  doc["header_keywords"] = json_object(keywords_->keywords());
  doc["customer_templates"] = std::move(templates);
  // A setting without a value is written as null. On the next load null fails the test of shape,
  // so the setting again has no value.
  doc["active_customer"] = active_customer_ ? ordered_json(*active_customer_) : nullptr;
  doc["font_scale"] = font_scale_;
  doc["default_column_order"] = column_order_ ? ordered_json(*column_order_) : nullptr;
  doc["default_column_visible"] = column_visible_ ? json_object(*column_visible_) : nullptr;
  doc["show_open_help"] = show_open_help_;
  doc["color_theme"] = theme_;
  doc["layout_analysis"] = layout_analysis_;
  doc["recent_files"] = recent_files_;
  return doc;
}

void SettingsStore::save_settings() {
  // A file that could not be read and is still in place is the user's data.
  if (unreadable_ && unreadable_->kept_as.isEmpty()) return;
  // Determined outside the try block because the handler passes it on to the notice.
  const bool read_only = is_read_only(settings_file_);
  try {
    if (read_only) throw SettingsError("the settings file is read-only");
    // The text is complete before write_text opens anything, so a dump that throws on invalid
    // UTF-8 leaves the file untouched. The last argument keeps Japanese text readable instead of
    // escaping it.
    write_text(settings_file_, to_json().dump(2, ' ', false));
  } catch (const std::exception& e) {
    warnings_ << ui_text::settings_save_failed(QDir::toNativeSeparators(settings_file_),
                                               QString::fromUtf8(e.what()))
                     .toStdString()
              << std::endl;
    if (save_failure_notice_ && !save_failure_told_) {
      // Set before the call, so a notice that itself causes another failing save is not called
      // again. Without a notice the flag stays clear, and the first failure after one is installed
      // is still told.
      save_failure_told_ = true;
      save_failure_notice_({read_only});
    }
  }
}

void SettingsStore::set_theme(std::string_view name) {
  if (find_color_theme(name)) theme_ = name;
}

std::string_view SettingsStore::theme_color(std::string_view key) const {
  // The lookup is dereferenced untested: theme_ changes only through set_theme, which accepts no
  // name that find_color_theme does not know. An unknown key gives an empty view.
  for (const auto& [color_key, color] : find_color_theme(theme_)->colors) {
    if (color_key == key) return color;
  }
  return {};
}

std::vector<std::string> SettingsStore::customer_template_names() const {
  std::vector<std::string> names;
  names.reserve(customer_templates_.size());
  for (const auto& [name, stored] : customer_templates_) names.push_back(name);
  return names;
}

// The pointer leads into the store, so it should not be kept across a change of the templates.
const CustomerTemplate* SettingsStore::find_customer_template(std::string_view name) const {
  const StoredTemplate* stored = customer_templates_.find(name);
  return stored ? &stored->value : nullptr;
}

void SettingsStore::set_customer_template(std::string_view name, CustomerTemplate value) {
  // Dropping the loaded form makes the next save write the new value instead of the old entry.
  customer_templates_.set(name, {std::move(value), std::nullopt});
}

bool SettingsStore::erase_customer_template(std::string_view name) {
  return customer_templates_.erase(name);
}

const OrderedMap<std::string>* SettingsStore::get_header_display_names() const {
  // The active name may have no template, for instance after erase_customer_template, which leaves
  // active_customer_ alone; the result is then nullptr, as with no customer.
  const CustomerTemplate* active =
      active_customer_ ? find_customer_template(*active_customer_) : nullptr;
  return active && !active->display_names.empty() ? &active->display_names : nullptr;
}

}  // namespace ostrel
