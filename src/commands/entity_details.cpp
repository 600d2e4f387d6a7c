/*
 * Gathers what is shown about one company, person or work folder: its files, dates and aliases.
 * The typed name is matched by key to a known context, and from there on the context's stored name
 * and path are used. The folder is walked on disk with no database lock held, while the helpers
 * for dates and aliases take the lock themselves. Any failed read fails the whole answer.
 */
#include "commands/entity_details.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/archive_folder.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "engine/learning/learning_queries.h"
#include "lifeadmin/deadline_listing.h"
#include "lifeadmin/iso_date.h"
#include "util/paths/folder_entries.h"
#include "util/text/compact_name_key.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Not a cap on the files returned: from this count on no further subfolder is queued, but the
// folder being read and those already queued are still finished, so the total can exceed it.
constexpr size_t kStopEnteringAfter = 5000;
constexpr size_t kRecentFiles = 30;

// The map yields groups in byte order of their names, and the stable sort keeps that order among
// equal counts. Counts of Bills 2, Other files 5 and Taxes 2 give Other files, Bills, Taxes.
std::vector<LabelCount> count_groups(const std::vector<EntityRecentFile>& files) {
  std::map<std::string, uint64_t> counts;
  for (const EntityRecentFile& file : files) ++counts[file.group];
  std::vector<LabelCount> groups(counts.begin(), counts.end());
  std::ranges::stable_sort(groups, [](const LabelCount& a, const LabelCount& b) { return a.second > b.second; });
  return groups;
}

// Bills stay until a week past their date, other dates until 60 days past.
bool recent_enough(const DatedDocument& document) {
  // A bill with daysLeft -7 is kept and one with -8 dropped; any other date is kept down to -60.
  return document.daysLeft >= (document.kind == DateKind::due ? -7 : -60);
}

Result<std::vector<DatedDocument>> dates_in(AppState& state, const std::string& folder, const Clock& clock) {
  DbGuard db = state.lock_db();
  auto listed = list_deadlines_near_today(*db, local_today(clock), 60, clock);
  if (!listed) return listed.error();
  std::vector<DatedDocument> dates;
  for (DatedDocument& document : *listed) {
    if (document.path.starts_with(folder) && recent_enough(document)) dates.push_back(std::move(document));
  }
  return dates;
}

// The lookup needs the exact stored name, not a key. A name without aliases gives an empty list,
// not an error.
Result<std::vector<std::string>> aliases_of(AppState& state, const std::string& name) {
  DbGuard db = state.lock_db();
  auto aliases = load_company_aliases(*db);
  if (!aliases) return aliases.error();
  const auto found = aliases->find(name);
  if (found == aliases->end()) return std::vector<std::string>{};
  return found->second;
}

}  // namespace

// Walks depth first with its own stack instead of recursion, so deep folder trees cannot exhaust
// the call stack. The files come back in walk order, which callers must sort if they need another.
std::vector<EntityRecentFile> walk_entity_folder(const fs::path& folder) {
  std::vector<EntityRecentFile> files;
  // Each folder to read with the group of the files in it (the top-level subfolder's name).
  std::vector<std::pair<fs::path, std::string>> stack{{folder, "Other files"}};
  while (!stack.empty()) {
    // The pair is moved out before the pop, which destroys the element it came from.
    const auto [current, group] = std::move(stack.back());
    stack.pop_back();
    for (const fs::path& entry : list_folder_entries(current)) {
      const std::string name = utf8::lossy(entry.filename().native());
      // This also keeps hidden folders from being entered, so nothing inside them is counted.
      if (name.starts_with('.')) continue;
      struct stat facts {};
      // lstat does not follow links: a link to a folder is listed as a file with the link's own
      // size and never entered, so links cannot cause loops. An entry that cannot be examined,
      // such as one just deleted, is skipped.
      if (::lstat(entry.c_str(), &facts) != 0) continue;
      if (S_ISDIR(facts.st_mode)) {
        // The group is fixed at the first level and inherited below it: Bills/2024/a.pdf belongs
        // to "Bills", while a.pdf directly in the folder belongs to "Other files".
        if (files.size() < kStopEnteringAfter) stack.emplace_back(entry, current == folder ? name : group);
        continue;
      }
      // Times before 1970 are negative and would become huge when cast to unsigned, sorting as the
      // newest; they are raised to 0.
      files.push_back({name, utf8::lossy(entry.native()), group, static_cast<uint64_t>(std::max<int64_t>(facts.st_mtime, 0)),
                       static_cast<uint64_t>(facts.st_size)});
    }
  }
  return files;
}

Result<EntityDetails> entity_details(AppState& state, const fs::path& home, const std::string& name,
                                     const Clock& clock) {
  const Settings settings = state.current_settings();
  const KnownFolderIndex index = load_known_folder_index(home, {archive_folder(settings, home)});
  auto contexts = [&] {
    DbGuard db = state.lock_db();
    return load_company_context(*db, index.work_folders);
  }();
  if (!contexts) return contexts.error();
  // Comparing keys lets a differently written name find its company, provided both reduce to the
  // same key.
  const auto context = std::ranges::find(*contexts, compact_name_key(name), &CompanyContext::key);
  if (context == contexts->end()) return refusal("Unknown name");

  EntityDetails details;
  details.name = context->name;
  details.path = utf8::lossy(context->path);
  details.person = context->person;
  std::vector<EntityRecentFile> files = walk_entity_folder(context->path);
  // Total, bytes and groups must be taken before the list is cut. With 45 files the total is 45
  // and the groups add up to 45, though only 30 are listed as recent.
  details.total = files.size();
  for (const EntityRecentFile& file : files) details.totalBytes += file.size;
  details.groups = count_groups(files);
  std::ranges::stable_sort(files, [](const auto& a, const auto& b) { return a.modified > b.modified; });
  if (files.size() > kRecentFiles) files.resize(kRecentFiles);
  details.recent = std::move(files);

  auto dates = dates_in(state, details.path, clock);
  if (!dates) return dates.error();
  details.dates = std::move(*dates);
  std::error_code error;
  details.exists = fs::is_directory(context->path, error);
  // Uses the stored name, not the typed one, because the alias lookup is exact.
  auto aliases = aliases_of(state, details.name);
  if (!aliases) return aliases.error();
  details.aliases = std::move(*aliases);
  return details;
}

nlohmann::ordered_json entity_details_to_json(const EntityDetails& details) {
  auto groups = nlohmann::ordered_json::array();
  // Each group becomes a two-element array of label and count, which keeps the sorted order in the
  // output.
  for (const auto& [label, count] : details.groups) groups.push_back(nlohmann::ordered_json::array({label, count}));
  auto recent = nlohmann::ordered_json::array();
  for (const EntityRecentFile& file : details.recent) {
    recent.push_back(
        {{"name", file.name}, {"path", file.path}, {"group", file.group}, {"modified", file.modified}, {"size", file.size}});
  }
  auto dates = nlohmann::ordered_json::array();
  for (const DatedDocument& document : details.dates) dates.push_back(dated_document_to_json(document));
  nlohmann::ordered_json json;
  json["name"] = details.name;
  json["path"] = details.path;
  json["person"] = details.person;
  json["exists"] = details.exists;
  json["total"] = details.total;
  json["totalBytes"] = details.totalBytes;
  json["groups"] = std::move(groups);
  json["recent"] = std::move(recent);
  json["dates"] = std::move(dates);
  json["aliases"] = details.aliases;
  return json;
}

}  // namespace quorvel
