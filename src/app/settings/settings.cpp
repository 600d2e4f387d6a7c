/*
 * Converts Settings to and from JSON and keeps the text in one row of the settings table. The
 * fields() table ties each JSON key to a reader and a writer, and the conversions loop over it.
 * There are two ways in: settings_from_json gives up at the first field that does not fit, while
 * read_stored_settings keeps what it can, falls back to defaults and lists the keys it reset.
 * load_settings takes the second way, sets `paused` when something was reset, and then corrects
 * old thresholds and folder paths.
 */
#include "app/settings/settings.h"

#include <functional>
#include <limits>
#include <set>
#include <type_traits>

#include <fmt/format.h>

#include "app/db/markers.h"
#include "app/dispatcher/command_args.h"
#include "app/settings/settings_arg.h"
#include "app/settings/settings_words.h"
#include "app/settings/stored_settings.h"
#include "app/settings/unreadable_settings.h"
#include "app/settings/watched_folders.h"
#include "platform/json/bounded_json.h"
#include "util/standard_folders.h"

namespace quorvel {
namespace {

using json = nlohmann::ordered_json;

// Reading one JSON value into one field: nothing when it fits, else what is wrong with it, as
// "invalid type: string \"5\", expected u8" or "invalid value: integer `256`, expected u8".
using Mismatch = std::optional<std::string>;

// This and the readers below assign `out` only once their checks have passed. read_stored_settings
// relies on that: a refused field must still hold its default.
Mismatch read_value(const json& v, bool& out) {
  if (!v.is_boolean()) return json_type_mismatch(v, "a boolean");
  out = v.get<bool>();
  return std::nullopt;
}

template <typename T>
constexpr const char* integer_type_name() {
  if constexpr (std::is_same_v<T, uint8_t>) return "u8";
  if constexpr (std::is_same_v<T, uint32_t>) return "u32";
  if constexpr (std::is_same_v<T, uint64_t>) return "u64";
  return "i64";
}

// nlohmann's parser stores a non-negative integer as unsigned and a negative one as signed, hence
// the two branches. For uint8_t, a parsed 255 fits, 256 is refused by the first branch and -1 by
// the second; 5.0 is a float and ends as a type mismatch.
template <typename T>
  requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
Mismatch read_value(const json& v, T& out) {
  const char* name = integer_type_name<T>();
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
      return fmt::format("invalid value: integer `{}`, expected {}", n, name);
    }
    out = static_cast<T>(n);
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    if ((std::is_unsigned_v<T> && n < 0) || n < static_cast<int64_t>(std::numeric_limits<T>::min())) {
      return fmt::format("invalid value: integer `{}`, expected {}", n, name);
    }
    out = static_cast<T>(n);
    return std::nullopt;
  }
  return json_type_mismatch(v, name);
}

Mismatch read_value(const json& v, std::string& out) {
  if (!v.is_string()) return json_type_mismatch(v, "a string");
  out = v.get<std::string>();
  return std::nullopt;
}

Mismatch read_value(const json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return json_type_mismatch(v, "a sequence");
  // Collected apart from `out`, so an odd item halfway through does not leave a half-filled list.
  std::vector<std::string> items;
  for (const auto& item : v) {
    if (!item.is_string()) return json_type_mismatch(item, "a string");
    items.push_back(item.get<std::string>());
  }
  out = std::move(items);
  return std::nullopt;
}

// Null is a valid value here and clears the field, unlike a missing key, which leaves the default
// in place.
template <typename T>
Mismatch read_value(const json& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return std::nullopt;
  }
  T value{};
  if (auto wrong = read_value(v, value)) return wrong;
  out = std::move(value);
  return std::nullopt;
}

// Shared by the enum fields: `from_word` gives nothing for a word it does not know, and `unknown`
// then words the mismatch.
template <typename E>
Mismatch read_word(const json& v, E& out, std::optional<E> (*from_word)(std::string_view),
                   std::string (*unknown)(std::string_view)) {
  if (!v.is_string()) return json_type_mismatch(v, "a string");
  const auto& word = v.get_ref<const std::string&>();
  auto value = from_word(word);
  if (!value) return unknown(word);
  out = *value;
  return std::nullopt;
}

Mismatch read_value(const json& v, Mode& out) { return read_word(v, out, mode_from_word, unknown_mode_text); }
Mismatch read_value(const json& v, DateLayout& out) {
  return read_word(v, out, date_layout_from_word, unknown_date_layout_text);
}
Mismatch read_value(const json& v, Theme& out) { return read_word(v, out, theme_from_word, unknown_theme_text); }

// These overloads win over the generic template below, which would store an enum as its number,
// and read_word accepts only strings.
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

// One settings member behind a common shape, so that loops can treat members of different types
// alike.
struct Field {
  const char* key;
  std::function<Mismatch(const json&, Settings&)> read;
  std::function<json(const Settings&)> write;
};

// The member pointer fixes T, and T picks the read_value and write_value overloads when this is
// compiled.
template <typename T>
Field field(const char* key, T Settings::*member) {
  return Field{key, [member](const json& v, Settings& s) { return read_value(v, s.*member); },
               [member](const Settings& s) { return write_value(s.*member); }};
}

// A member without a row here is neither saved nor loaded. The keys are the stored format: after a
// rename, a value under the old key is ignored and the default applies. The order of rows is the
// order of keys in the JSON written and the order in which fields are read.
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
  // Repeating this on each load changes nothing more: Balanced 95 becomes 75 and Automatic 75
  // becomes 60, and neither result matches the test for its own mode again.
  if (settings.mode == Mode::Balanced && settings.autoThreshold == 95) {
    settings.autoThreshold = 75;
  } else if (settings.mode == Mode::Automatic && settings.autoThreshold == 75) {
    settings.autoThreshold = 60;
  }
}

}  // namespace

Settings default_settings(const std::filesystem::path& home) {
  Settings settings;
  const StandardFolders standard = read_standard_folders(home);
  if (!home.empty()) {
    settings.watched = {standard[StandardFolder::Download].string(), standard[StandardFolder::Desktop].string()};
  }
  settings.archiveDir = (standard[StandardFolder::Documents] / "Quorvel Archive").string();
  return settings;
}

// The views point at the string literals in the static table, so they stay valid after the call.
std::vector<std::string_view> settings_keys() {
  std::vector<std::string_view> keys;
  for (const auto& f : fields()) keys.emplace_back(f.key);
  return keys;
}

json settings_to_json(const Settings& settings) {
  json out = json::object();
  for (const auto& f : fields()) out[f.key] = f.write(settings);
  return out;
}

Result<Settings> settings_from_json_text(const std::string& text, const std::filesystem::path& home) {
  auto document = read_bounded_json(text, RepeatedKeys::refused);
  if (!document.value) return fail(std::string(json_fault_text(document.fault)));
  return settings_from_json(*document.value, home);
}

// All or nothing: the first field that does not fit fails the call, with its key at the start of
// the error. A missing key keeps its default, and a key without a row in fields() is ignored.
Result<Settings> settings_from_json(const json& object, const std::filesystem::path& home) {
  if (!object.is_object()) return fail(json_type_mismatch(object, "struct Settings"));
  Settings settings = default_settings(home);
  for (const auto& f : fields()) {
    auto it = object.find(f.key);
    if (it == object.end()) continue;
    if (auto wrong = f.read(*it, settings)) return fail(std::string(f.key) + ": " + *wrong);
  }
  return settings;
}

// Has no error result. Text that is not a JSON object gives the defaults with every key listed as
// reset; otherwise each field is settled on its own, and `fault` joins the complaints with "; ".
StoredSettings read_stored_settings(const std::string& text, const std::filesystem::path& home,
                                    const StoredFieldJudge& judge) {
  const Settings defaults = default_settings(home);
  StoredSettings stored{defaults, {}, {}};
  auto document = read_bounded_json(text, RepeatedKeys::refused);
  if (!document.value || !document.value->is_object()) {
    for (std::string_view key : settings_keys()) stored.reset_keys.emplace_back(key);
    stored.fault = document.value ? json_type_mismatch(*document.value, "struct Settings")
                                  : std::string(json_fault_text(document.fault));
    return stored;
  }
  for (const auto& f : fields()) {
    auto it = document.value->find(f.key);
    if (it == document.value->end()) continue;
    auto wrong = f.read(*it, stored.settings);
    if (!wrong && judge) {
      // The judge sees this field and the earlier rows as read, but later rows still at their
      // defaults.
      wrong = judge(f.key, stored.settings);
      // The refused value is already in the settings, so the default has to be put back. Writing
      // it as JSON and reading it again does that without knowing the field's type.
      if (wrong) (void)f.read(f.write(defaults), stored.settings);
    }
    if (!wrong) continue;
    // A list keeps the texts it holds: one odd entry must not unprotect every folder.
    if (it->is_array()) {
      json texts = json::array();
      for (const auto& item : *it) {
        if (item.is_string()) texts.push_back(item);
      }
      // From ["/a", 5, "/b"] a list field keeps "/a" and "/b" and is still reported as reset. A
      // field that is not a list refuses `texts` as well and stays as it was.
      if (!texts.empty()) (void)f.read(texts, stored.settings);
    }
    stored.reset_keys.emplace_back(f.key);
    stored.fault += (stored.fault.empty() ? "" : "; ") + std::string(f.key) + ": " + *wrong;
  }
  return stored;
}

// Without the list only the report to the caller is dropped: reset fields still pause the result
// and go to keep_unreadable_settings.
Result<Settings> load_settings(const Database& db, const std::filesystem::path& home) {
  return load_settings(db, home, nullptr);
}

Result<Settings> load_settings(const Database& db, const std::filesystem::path& home,
                               std::vector<std::string>* newly_reset, const StoredFieldJudge& judge) {
  auto stored_text = settings_value(db, "settings");
  if (!stored_text) return stored_text.error();
  Settings settings = default_settings(home);
  // A result around an optional: a failed query has returned above, while a missing row goes on
  // with the defaults.
  if (*stored_text) {
    StoredSettings stored = read_stored_settings(**stored_text, home, judge);
    settings = std::move(stored.settings);
    if (!stored.reset_keys.empty()) {
      // Must follow the assignment above, or the stored `paused` would overwrite it.
      settings.paused = true;
      // keep_unreadable_settings stands first so that it runs even when `newly_reset` is null. It
      // also reads the keys, so they are moved out only afterwards.
      if (keep_unreadable_settings(db, **stored_text, stored.fault, stored.reset_keys) && newly_reset) {
        *newly_reset = std::move(stored.reset_keys);
      }
    }
  }
  // This and the folder step below change the returned copy only; neither is written back here.
  fix_thresholds(settings);
  // Older versions stored watched folders as typed, "~/Downloads" among them.
  settings.watched = absolute_watched_folders(settings.watched, home);
  return settings;
}

Status store_settings(const Database& db, const Settings& settings) {
  // `replace` puts U+FFFD where a string, such as a path, is not valid UTF-8; the default handler
  // would throw instead.
  const std::string text = settings_to_json(settings).dump(-1, ' ', false, json::error_handler_t::replace);
  // The first save inserts the row, and later ones replace its whole text.
  auto changed = db.execute(
      "INSERT INTO settings (key, value) VALUES ('settings', ?1) ON CONFLICT(key) DO UPDATE SET value = "
      "excluded.value",
      text);
  if (!changed) return changed.error();
  return {};
}

}  // namespace quorvel
