/*
 * Fills one in-memory context from the settings, the disk and the database. The standard folders,
 * archive path and known folders are settled first because later steps use them; the database
 * steps then run in order and their statuses are checked together. Settings, the time and the
 * optional AI hints are added at the end.
 */
#include "engine/learning/learning_context.h"

#include "util/home_path.h"

namespace quorvel {
namespace {

Status load_learned_destinations(const Database& db, LearningContext& context) {
  auto preferences = list_preferences(db);
  if (!preferences) return preferences.error();
  // Preferences arrive with the most hits first, and appending keeps that order within each key.
  for (const auto& p : *preferences) context.learned[p.key].push_back({p.dest, p.hits});
  return db.for_each_row("SELECT key,dest FROM confirmed_destinations", [&](const Statement& s) {
    // Assignment replaces the key's whole list, so this has to run after the preferences: "/a"
    // with 5 hits and "/b" with 2 give way to the confirmed destination alone, with 3 hits.
    context.learned[s.text(0)] = {{s.text(1), 3}};
  });
}

Status load_indexed_files(const Database& db, LearningContext& context) {
  // Both maps have lower-case keys, so look-ups must be lower-cased too: "Invoice" is found as
  // "invoice".
  auto by_category = db.for_each_row("SELECT lower(category), path FROM files", [&](const Statement& s) {
    context.files_by_category[s.text(0)].push_back(s.text(1));
  });
  if (!by_category) return by_category;
  // Files without a vendor stay out of this map but remain in the one by category.
  return db.for_each_row("SELECT lower(category), lower(vendor), path FROM files WHERE vendor IS NOT NULL",
                         [&](const Statement& s) {
                           context.files_by_category_vendor[{s.text(0), s.text(1)}].push_back(s.text(2));
                         });
}

Status load_own_businesses(const Database& db, LearningContext& context) {
  auto documents = load_invoice_receipt_texts(db);
  if (!documents) return documents.error();
  auto overrides = load_business_ownership(db);
  if (!overrides) return overrides.error();
  // Needs known_folders to be loaded already, as an empty index would leave just the companies
  // from the table.
  auto companies = load_company_context(db, context.known_folders.work_folders);
  if (!companies) return companies.error();
  context.own_businesses = infer_own_businesses(*documents, *companies, *overrides);
  return {};
}

Status load_folders_kept_whole(const Database& db, LearningContext& context, const std::filesystem::path& archive) {
  auto moved = list_moved_folders(db);
  if (!moved) return moved.error();
  auto companies = load_company_context(db, context.known_folders.work_folders);
  if (!companies) return companies.error();
  context.folders_kept_whole = std::move(*moved);
  for (const auto& company : *companies) context.folders_kept_whole.push_back(company.path);
  context.folders_kept_whole.push_back(archive.string());
  context.folders_kept_whole.push_back(context.standard.place("Documents/Websites").string());
  context.folders_kept_whole.push_back(context.standard.place("Documents/Backups").string());
  return {};
}

// Moves a loaded value into its place in the context, or hands on the error and leaves the target
// as it was.
template <typename T>
Status take(Result<T> loaded, T& into) {
  if (!loaded) return loaded.error();
  into = std::move(*loaded);
  return {};
}

Status take_set(Result<std::vector<std::string>> loaded, std::set<std::string>& into) {
  if (!loaded) return loaded.error();
  into = std::set<std::string>(loaded->begin(), loaded->end());
  return {};
}

}  // namespace

Result<LearningContext> build_learning_context(const Database& db, const Settings& settings,
                                               const std::filesystem::path& home, const Clock& clock,
                                               KnownFolderCache* known_folders) {
  LearningContext context;
  context.home = home;
  context.standard = read_standard_folders(home);
  const auto archive = expand_home_path(settings.archiveDir, home);
  if (!known_folders) {
    context.known_folders = load_known_folder_index(home, {archive});
  } else {
    // The cache is given the stamp of the current actions with the request; if the stamp can't be
    // read, the build ends before the database steps run.
    auto stamp = moves_stamp(db);
    if (!stamp) return stamp.error();
    context.known_folders = known_folders->load(home, {archive}, *stamp, clock);
  }

  // Braced initialisers run left to right, and all ten run even when an early one fails; the loop
  // below then returns the earliest error.
  const Status steps[] = {
      load_learned_destinations(db, context),
      take(count_approvals_by_destination(db), context.approvals),
      take(list_rules(db), context.rules),
      take_set(list_habit_keys(db), context.habit_keys),
      load_indexed_files(db, context),
      take(load_company_context(db, context.known_folders.work_folders), context.companies),
      load_own_businesses(db, context),
      load_folders_kept_whole(db, context, archive),
      take_set(list_never_keys(db), context.never_keys),
      take(count_turn_downs_since_checkpoint(db), context.turn_downs),
  };
  for (const auto& step : steps) {
    if (!step) return step.error();
  }
  context.settings = settings;
  context.now = clock.now_unix();
  context.now_local = local_time(context.now);
  if (settings.useAi) {
    if (auto hints = take(load_ai_hints(db), context.ai_hints); !hints) return hints.error();
  }
  return context;
}

}  // namespace quorvel
