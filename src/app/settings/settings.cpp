#include "app/settings/settings.h"

#include <functional>
#include <limits>
#include <set>
#include <type_traits>

#include "app/settings/settings_words.h"
#include "app/settings/markers.h"
#include "app/settings/strict_json.h"
#include "app/settings/unreadable_settings.h"

namespace quorvel {
namespace {

using json = nlohmann::ordered_json;

// Reading one JSON value into one field; false when the type or range does not fit.
bool read_value(const json& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

template <typename T>
  requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
bool read_value(const json& v, T& out) {
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(n);
    return true;
  }
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (n < 0) return false;
    }
    if (n < static_cast<int64_t>(std::numeric_limits<T>::min())) return false;
    out = static_cast<T>(n);
    return true;
  }
  return false;
}

bool read_value(const json& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

bool read_value(const json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  std::vector<std::string> items;
  for (const auto& item : v) {
    if (!item.is_string()) return false;
    items.push_back(item.get<std::string>());
  }
  out = std::move(items);
  return true;
}

template <typename T>
bool read_value(const json& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  T value{};
  if (!read_value(v, value)) return false;
  out = std::move(value);
  return true;
}

template <typename E>
bool read_word(const json& v, E& out, std::optional<E> (*from_word)(std::string_view)) {
  if (!v.is_string()) return false;
  auto value = from_word(v.get<std::string>());
  if (!value) return false;
  out = *value;
  return true;
}

bool read_value(const json& v, Mode& out) { return read_word(v, out, mode_from_word); }
bool read_value(const json& v, DateLayout& out) { return read_word(v, out, date_layout_from_word); }
bool read_value(const json& v, Theme& out) { return read_word(v, out, theme_from_word); }

json write_value(const Mode& v) { return std::string(mode_word(v)); }
json write_value(const DateLayout& v) { return std::string(date_layout_word(v)); }
json write_value(const Theme& v) { return std::string(theme_word(v)); }
template <typename T>
json write_value(const T& v) {
  return json(v);
}
template <typename T>
json write_value(const std::optional<T>& v) {
  return v ? write_value(*v) : json(nullptr);
}

struct Field {
  const char* key;
  std::function<bool(const json&, Settings&)> read;
  std::function<json(const Settings&)> write;
};

template <typename T>
Field field(const char* key, T Settings::*member) {
  return Field{key, [member](const json& v, Settings& s) { return read_value(v, s.*member); },
               [member](const Settings& s) { return write_value(s.*member); }};
}

const std::vector<Field>& fields() {
  static const std::vector<Field> table = {
      field("onboarded", &Settings::onboarded),
      field("watched", &Settings::watched),
      field("mode", &Settings::mode),
      field("autoThreshold", &Settings::autoThreshold),
      field("reviewThreshold", &Settings::reviewThreshold),
      field("paused", &Settings::paused),
      field("renameFiles", &Settings::renameFiles),
      field("dateLayout", &Settings::dateLayout),
      field("privacyMode", &Settings::privacyMode),
      field("protectedPaths", &Settings::protectedPaths),
      field("neverTouch", &Settings::neverTouch),
      field("excludedExts", &Settings::excludedExts),
      field("staleDays", &Settings::staleDays),
      field("autoInstitutions", &Settings::autoInstitutions),
      field("notifyMoves", &Settings::notifyMoves),
      field("finderMenu", &Settings::finderMenu),
      field("organizeFolders", &Settings::organizeFolders),
      field("sortMessyFolders", &Settings::sortMessyFolders),
      field("folderQuietDays", &Settings::folderQuietDays),
      field("autoCleanup", &Settings::autoCleanup),
      field("stabilitySecs", &Settings::stabilitySecs),
      field("archiveDir", &Settings::archiveDir),
      field("allowTrash", &Settings::allowTrash),
      field("useAi", &Settings::useAi),
      field("splitSalesPurchases", &Settings::splitSalesPurchases),
      field("shareUsage", &Settings::shareUsage),
      field("theme", &Settings::theme),
      field("readExistingDates", &Settings::readExistingDates),
      field("remindDates", &Settings::remindDates),
      field("acceptedTerms", &Settings::acceptedTerms),
      field("acceptedAt", &Settings::acceptedAt),
      field("lastScan", &Settings::lastScan),
  };
  return table;
}

// Older versions stored other default thresholds for these modes.
void fix_thresholds(Settings& settings) {
  if (settings.mode == Mode::Balanced && settings.autoThreshold == 95) {
    settings.autoThreshold = 75;
  } else if (settings.mode == Mode::Automatic && settings.autoThreshold == 75) {
    settings.autoThreshold = 60;
  }
}

}  // namespace

Settings default_settings(const std::filesystem::path& home) {
  Settings settings;
  if (!home.empty()) {
    settings.watched = {(home / "Downloads").string(), (home / "Desktop").string()};
  }
  settings.archiveDir = (home / "Documents" / "Quorvel Archive").string();
  return settings;
}

json settings_to_json(const Settings& settings) {
  json out = json::object();
  for (const auto& f : fields()) out[f.key] = f.write(settings);
  return out;
}

Result<Settings> settings_from_json_text(const std::string& text, const std::filesystem::path& home) {
  auto document = parse_strict_json(text);
  if (!document || !document->is_object()) return fail("not one JSON object without repeated keys");
  Settings settings = default_settings(home);
  for (const auto& f : fields()) {
    auto it = document->find(f.key);
    if (it != document->end() && !f.read(*it, settings)) return fail(std::string("a wrong value for ") + f.key);
  }
  return settings;
}

Result<Settings> load_settings(const Database& db, const std::filesystem::path& home) {
  auto stored_text = settings_value(db, "settings");
  if (!stored_text) return stored_text.error();
  Settings settings = default_settings(home);
  if (*stored_text) {
    auto stored = settings_from_json_text(**stored_text, home);
    if (stored) {
      settings = std::move(stored).value();
    } else {
      keep_unreadable_settings(db, **stored_text, stored.error().message);
    }
  }
  fix_thresholds(settings);
  return settings;
}

Status store_settings(const Database& db, const Settings& settings) {
  const std::string text = settings_to_json(settings).dump(-1, ' ', false, json::error_handler_t::replace);
  auto changed = db.execute(
      "INSERT INTO settings (key, value) VALUES ('settings', ?1) ON CONFLICT(key) DO UPDATE SET value = "
      "excluded.value",
      text);
  if (!changed) return changed.error();
  return {};
}

}  // namespace quorvel
