/*
 * Builds the company list in stages: the kinds of discovered rows, the index of folders on disk,
 * the companies merged from both, the user's marks, then the inferred own keys. Each stage hands
 * its result on by value, so no database guard outlives the read it covers. The first stage that
 * fails ends the call with its error, and no partial list is returned. Own keys go through the
 * caller's memo, which skips the inference when nothing it depends on has changed.
 */
#include "commands/company_list.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "app/db/rows_stamp.h"
#include "companies/company_store.h"
#include "engine/archive_folder.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "engine/learning/own_businesses.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

using AutoKinds = std::map<std::string, std::string>;  // name -> kind word of discovered rows

Result<AutoKinds> load_auto_kinds(AppState& state) {
  DbGuard db = state.lock_db();
  return load_discovered_company_kinds(*db);
}

// An unlisted company is known only from its folder, so that test comes first. A listed one is
// looked up by name: a row discovered with kind "client" gives "auto:client", and a name absent
// from the map counts as added by the user.
std::string source_of(const CompanyContext& context, const AutoKinds& kinds) {
  if (!context.listed) return "folder";
  const auto found = kinds.find(context.name);
  return found == kinds.end() ? "user" : "auto:" + found->second;
}

void sort_entries(std::vector<CompanyEntry>& entries) {
  std::vector<std::pair<std::string, CompanyEntry>> keyed;
  keyed.reserve(entries.size());
  // The lower-cased key is computed once per entry instead of in every comparison. It is a
  // finished argument before the pair's constructor moves the entry, so the name is still intact
  // when it is read.
  for (CompanyEntry& entry : entries) keyed.emplace_back(lower_case(entry.name), std::move(entry));
  std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) {
    const bool a_folder = a.second.source == "folder";
    const bool b_folder = b.second.source == "folder";
    // When exactly one of the two is a folder entry, a goes first if b is the folder.
    if (a_folder != b_folder) return b_folder;
    return a.first < b.first;
  });
  entries.clear();
  for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
}

}  // namespace

Result<std::set<std::string>> OwnKeysMemo::own_keys(const Database& db, const std::vector<CompanyContext>& contexts) {
  const std::optional<RowsStamp> stamp = rows_stamp(db);
  // A missing stamp proves nothing about the rows, so it forces a fresh inference even if the
  // stored one is missing too.
  if (stamp && stamp == stamp_ && contexts == contexts_) return keys_;
  auto marks = load_business_ownership(db);
  if (!marks) return marks.error();
  auto texts = load_invoice_receipt_texts(db);
  if (!texts) return texts.error();
  // The three members change together, and only after both loads succeeded. A failed load
  // therefore leaves the earlier answer paired with its own stamp and companies.
  keys_ = infer_own_businesses(*texts, contexts, *marks).own_keys;
  stamp_ = stamp;
  contexts_ = contexts;
  return keys_;
}

Result<std::vector<CompanyEntry>> list_company_entries(AppState& state, const std::filesystem::path& home,
                                                       OwnKeysMemo& own_memo) {
  const Settings settings = state.current_settings();
  auto kinds = load_auto_kinds(state);
  if (!kinds) return kinds.error();
  const KnownFolderIndex index = load_known_folder_index(home, {archive_folder(settings, home)});
  auto contexts = [&] {
    DbGuard db = state.lock_db();
    return load_company_context(*db, index.work_folders);
  }();
  if (!contexts) return contexts.error();
  auto marks = [&] {
    DbGuard db = state.lock_db();
    return load_business_ownership(*db);
  }();
  if (!marks) return marks.error();
  auto own = [&] {
    DbGuard db = state.lock_db();
    return own_memo.own_keys(*db, *contexts);
  }();
  if (!own) return own.error();

  std::vector<CompanyEntry> entries;
  for (const CompanyContext& context : *contexts) {
    std::error_code error;
    const auto mark = marks->find(context.key);
    // The error_code overload makes an unreachable path count as not existing instead of throwing.
    // The mark has three states: no row gives none, 0 gives false, any other number gives true.
    entries.push_back({context.name, utf8::lossy(context.path), source_of(context, *kinds),
                       std::filesystem::is_directory(context.path, error), context.person,
                       own->contains(context.key),
                       mark == marks->end() ? std::nullopt : std::optional<bool>(mark->second != 0)});
  }
  sort_entries(entries);
  return entries;
}

nlohmann::ordered_json company_entry_to_json(const CompanyEntry& entry) {
  return {{"name", entry.name},
          {"path", entry.path},
          {"source", entry.source},
          {"exists", entry.exists},
          {"person", entry.person},
          {"business", entry.business},
          {"businessSet", entry.businessSet ? nlohmann::ordered_json(*entry.businessSet) : nullptr}};
}

}  // namespace quorvel
