/*
 * Applies the edits behind the company commands: adding, removing and dismissing names, setting
 * aliases and marking own businesses. Names are matched by their compact key, so case, spaces and
 * hyphens do not matter, while aliases are stored under the spelling the company context holds.
 * The public edits take the database lock themselves and the helpers expect it held, so a caller
 * must not already hold it. Where settings are needed they are copied before locking.
 */
#include "commands/company_edits.h"

#include <algorithm>

#include <fmt/format.h>

#include "companies/company_folders.h"
#include "companies/company_store.h"
#include "engine/archive_folder.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "engine/learning/learning_queries.h"
#include "engine/learning/own_businesses.h"
#include "engine/place/place_rule.h"
#include "util/paths/sanitize_file_name.h"
#include "util/standard_folders.h"
#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

Status dismiss_key(const Database& db, const std::string& name) {
  return dismiss_company_key(db, compact_name_key(name));
}

// Keeps the first spelling of each key, in the order given. One alias that is too short refuses
// the whole list, and an empty list is valid and gives an empty result.
Result<std::vector<std::string>> taken_aliases(const std::vector<std::string>& aliases, const std::string& own_key) {
  std::vector<std::string> taken;
  std::vector<std::string> keys;
  for (const std::string& alias : aliases) {
    const std::string trimmed(trim_white_space(alias));
    const std::string key = compact_name_key(trimmed);
    if (key.size() < 2) return refusal(fmt::format("\u201c{}\u201d is too short \u2014 use at least 2 letters.", trimmed));
    // With own key "lakeview", the aliases "L V" and "lv" both give "lv": the first is kept, the
    // second skipped, and "Lake View" is skipped as the company itself.
    if (key == own_key || std::ranges::find(keys, key) != keys.end()) continue;
    keys.push_back(key);
    taken.push_back(trimmed);
  }
  return taken;
}

// A work folder gets its row so that its aliases have somewhere to live.
Status record_work_folder(const Database& db, const CompanyContext& context, const Clock& clock) {
  auto rows = list_company_folders(db);
  if (!rows) return rows.error();
  // Compares the exact name, because the aliases are stored under that same spelling. A row
  // already there is left as it is, path included.
  const bool listed = std::ranges::any_of(*rows, [&](const auto& row) { return row.first == context.name; });
  if (listed) return {};
  return upsert_company(db, context.name, context.path, clock);
}

// One alias per line, with no trailing line break; an empty list becomes an empty string.
std::string join_lines(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += '\n';
    joined += text;
  }
  return joined;
}

}  // namespace

// An unusable `path` is passed over, not refused. A person then gets a folder under
// Documents/People, and a company gets nullopt, which leaves the choice to add_company_folder.
std::optional<fs::path> chosen_company_folder(const std::string& name, bool person,
                                              const std::optional<std::string>& path, const fs::path& home) {
  if (path) {
    // Judged where it leads: "<home>/../../srv", or a link in the home to a folder outside it,
    // never becomes the place the company's files are gathered into.
    auto usable = place_for(*path, PlaceUse::organize, {home});
    // The error_code overload does not throw, so a path that cannot be examined counts as no
    // directory. The answer is the path place_for returned, not the text typed.
    std::error_code error;
    if (usable && fs::is_directory(*usable, error)) return *usable;
  }
  if (person) return read_standard_folders(home).place("Documents/People") / sanitize_file_name(trim_white_space(name));
  return std::nullopt;
}

Result<RunSummary> add_company(AppState& state, const fs::path& home, const std::string& name, bool person,
                               const std::optional<std::string>& path, const Clock& clock) {
  const Settings settings = state.current_settings();
  const std::optional<fs::path> folder = chosen_company_folder(name, person, path, home);
  DbGuard db = state.lock_db();
  return add_company_folder(*db, settings, home, name, folder, clock);
}

Status remove_company(AppState& state, const std::string& name) {
  DbGuard db = state.lock_db();
  // A failed delete returns before the dismissal, so a company still in the table is not marked as
  // dismissed.
  if (Status deleted = delete_company(*db, name); !deleted) return deleted;
  return dismiss_key(*db, name);
}

Status dismiss_company(AppState& state, const std::string& name) {
  DbGuard db = state.lock_db();
  return dismiss_key(*db, name);
}

// Name and aliases are checked before anything is written, so a refusal leaves the stored aliases
// unchanged.
Result<std::vector<std::string>> set_company_aliases(AppState& state, const fs::path& home, const std::string& name,
                                                     const std::vector<std::string>& aliases, const Clock& clock) {
  const Settings settings = state.current_settings();
  DbGuard db = state.lock_db();
  const KnownFolderIndex index = load_known_folder_index(home, {archive_folder(settings, home)});
  // Work folders found on disk are included, so a company that has a folder but no row yet can
  // still be given aliases.
  auto contexts = load_company_context(*db, index.work_folders);
  if (!contexts) return contexts.error();
  const auto context = std::ranges::find(*contexts, compact_name_key(name), &CompanyContext::key);
  if (context == contexts->end()) return refusal("Unknown name");
  auto taken = taken_aliases(aliases, context->key);
  if (!taken) return taken.error();
  // Must come before the aliases are stored, since a company known by its folder alone has no row
  // to hold them.
  if (Status recorded = record_work_folder(*db, *context, clock); !recorded) return recorded.error();
  if (Status stored = store_company_aliases(*db, context->name, join_lines(*taken)); !stored) return stored.error();
  return taken;
}

// The name is not looked up among the companies: the mark is stored by key, so a name without a
// row can carry one.
Status set_business(AppState& state, const std::string& name, std::optional<bool> own, const Clock& clock) {
  DbGuard db = state.lock_db();
  return store_business_ownership(*db, compact_name_key(name), own, clock.now_unix());
}

}  // namespace quorvel
