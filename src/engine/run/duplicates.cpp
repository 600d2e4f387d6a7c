/*
 * Looks for another file with the same bytes as each record of a run, and replaces the record's
 * plan with an archive move or a temporary hold. Candidates come from the index and from the run
 * itself, are narrowed by size and then compared by content hash; one HashCache carries the hashes
 * from record to record. An indexed match wins at once, while copies inside the run are ranked.
 * The version pass works on names and times alone and adds a reason to existing plans. It belongs
 * after the duplicate pass, which overwrites whole plans and would discard that reason.
 */
#include "engine/run/duplicates.h"

#include <sys/stat.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/db/connection_lock.h"
#include "app/log/app_log.h"
#include "engine/archive_folder.h"
#include "engine/folders/folder_plan_texts.h"
#include "engine/fsops/identical_files.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/plan/new_file_name.h"
#include "engine/run/run_summary.h"
#include "util/paths/file_name_text.h"
#include "util/regex.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// Compared with <=, so a copy that arrived 86399 seconds ago is still held and one that arrived
// 86400 seconds ago, a full day, is set aside.
constexpr int64_t kHoldSeconds = 86399;

std::string join_words(const std::vector<std::string_view>& words) {
  std::string out;
  for (auto word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// A file from the index that may hold the same bytes. Without a hash it has to be read before it
// can be compared.
struct IndexedCandidate {
  std::string path;
  std::optional<std::string> hash;  // trusted only while size and modification time still match
};

// Indexed files of the same size outside this run and outside the archive, whose file still exists.
std::vector<IndexedCandidate> indexed_candidates(const Database& db, uint64_t size, const std::set<std::string>& run_paths,
                                                 const std::filesystem::path& archive) {
  std::vector<IndexedCandidate> out;
  const Status read = db.for_each_row(
      "SELECT path, hash, modified FROM files WHERE size = ?1",
      [&](const Statement& s) {
        const std::string path = s.text(0);
        // Files of the run are compared as records instead. An archived copy must not count, or
        // the last copy outside the archive would be set aside because of it.
        if (run_paths.count(path) || path_is_within(path, archive)) return;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return;
        // When size or whole-second modification time has moved since indexing, the candidate
        // stays in the list but loses its stored hash, so its present bytes are read.
        const bool unchanged = static_cast<uint64_t>(info.st_size) == size && info.st_mtim.tv_sec == s.integer(2);
        out.push_back({path, unchanged ? s.optional_text(1) : std::nullopt});
      },
      static_cast<int64_t>(size));
  // Copies already filed are then not found this run; the run itself goes on.
  if (!read) write_app_log("duplicates: couldn't read indexed files of the same size: " + read.error().message);
  // A failed read still returns the rows gathered before it, perhaps none.
  return out;
}

bool has_copy_suffix(const FileRecord& record) { return copy_suffix_pattern().search(record.stem); }

bool is_named(const UserSetupNames& setup, const FileRecord& record) {
  return named_by_setup(setup, record.path).has_value();
}

// Whether `candidate` should be kept instead of the current keeper among identical files of the run.
bool better_keeper(const FileRecord& candidate, const FileRecord& keeper, const UserSetupNames& setup) {
  // The tests run from strongest to weakest, each deciding only when those before it tie: named by
  // the set-up, no copy suffix, earlier modification, shorter name. So a name with a copy suffix
  // loses even when its file is older.
  const bool candidate_named = is_named(setup, candidate);
  if (candidate_named != is_named(setup, keeper)) return candidate_named;
  const bool candidate_copy = has_copy_suffix(candidate);
  const bool keeper_copy = has_copy_suffix(keeper);
  if (candidate_copy != keeper_copy) return !candidate_copy;
  // An unknown modification time counts as 0 and so ranks as older than a present-day one.
  const int64_t c = candidate.modified.value_or(0);
  const int64_t k = keeper.modified.value_or(0);
  if (c != k) return c < k;
  return candidate.name.size() < keeper.name.size();
}

// Starts from an empty plan, so nothing of the record's earlier destination or reasons survives.
FilePlan duplicate_plan(const std::filesystem::path& original, bool same_folder, const LearningContext& ctx) {
  FilePlan plan;
  plan.destination = archive_month_folder(ctx.settings, ctx.home, ctx.now).string();
  plan.reasons.push_back(fmt::format("Exact copy of “{}” — every byte verified identical", file_name_text(original)));
  if (!same_folder) plan.reasons.push_back(fmt::format("Original lives in {}", original.parent_path().string()));
  plan.reasons.emplace_back(folder_texts::kArchivedNotDeleted);
  plan.category = "Duplicate";
  plan.pref_key = "duplicate|";
  plan.duplicate_of = original.string();
  plan.kind = ProposalKind::duplicate;
  plan.confidence = 97;
  return plan;
}

// The copy of records[index] to keep among the indexed files and the run's records of its size.
std::optional<std::filesystem::path> copy_with_same_bytes(std::vector<FileRecord>& records, size_t index,
                                                          const std::vector<size_t>& in_run,
                                                          const std::vector<IndexedCandidate>& indexed,
                                                          const UserSetupNames& setup, HashCache& cache) {
  FileRecord& record = records[index];
  const auto hash = cached_content_hash(record.path, cache, record.hash);
  // A record that can't be read can't be proven a copy and keeps its plan.
  if (!hash) return std::nullopt;
  record.hash = hash;
  // The first indexed match is returned without ranking. An unreadable candidate yields no hash,
  // which can't equal the record's.
  for (const auto& candidate : indexed) {
    if (cached_content_hash(candidate.path, cache, candidate.hash) == hash) return std::filesystem::path(candidate.path);
  }
  // The record starts as its own keeper, and ending that way means it is the one to keep. With
  // modification times 300, 100 and 200 and nothing else to tell them apart, the first and third
  // records both choose the second, and the second gets none.
  size_t keeper = index;
  for (size_t i : in_run) {
    if (cached_content_hash(records[i].path, cache, records[i].hash) != hash) continue;
    if (better_keeper(records[i], records[keeper], setup)) keeper = i;
  }
  if (keeper == index) return std::nullopt;
  return records[keeper].path;
}

std::optional<std::filesystem::path> kept_copy(const Database& db, std::vector<FileRecord>& records, size_t index,
                                               const std::set<std::string>& run_paths,
                                               const std::filesystem::path& archive, const UserSetupNames& setup,
                                               HashCache& cache) {
  FileRecord& record = records[index];
  std::vector<size_t> in_run;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i == index || records[i].is_folder || records[i].size != record.size) continue;
    // Another name of the same file shares its bytes but is no second copy; setting one aside on
    // account of the other would leave no spare.
    if (!names_one_file(records[i].path, record.path)) in_run.push_back(i);
  }
  auto indexed = indexed_candidates(db, record.size, run_paths, archive);
  std::erase_if(indexed, [&](const IndexedCandidate& c) { return names_one_file(c.path, record.path); });
  // A file whose size matches no other is settled here without being read.
  if (in_run.empty() && indexed.empty()) return std::nullopt;
  // Hashing reads whole files: the shared connection is let go meanwhile.
  std::optional<std::filesystem::path> kept;
  without_connection(db, [&] { kept = copy_with_same_bytes(records, index, in_run, indexed, setup, cache); });
  return kept;
}

}  // namespace

std::optional<std::string> cached_content_hash(const std::filesystem::path& path, HashCache& cache,
                                               const std::optional<std::string>& stored) {
  // A cached hash wins over `stored`, so the caller must pass a stored hash only when it still
  // describes the file.
  if (auto it = cache.find(path.native()); it != cache.end()) return it->second;
  std::optional<std::string> hash = stored;
  if (!hash) {
    auto computed = hash_file_blake3_hex(path);
    // A failure isn't cached; a later call for the same path tries again.
    if (!computed) return std::nullopt;
    hash = *computed;
  }
  cache[path.native()] = *hash;
  return hash;
}

void mark_duplicates(const Database& db, std::vector<FileRecord>& records, const LearningContext& ctx,
                     const UserSetupNames& setup, HashCache& cache) {
  std::set<std::string> run_paths;
  for (const auto& record : records) run_paths.insert(record.path.string());
  const auto archive = archive_folder(ctx.settings, ctx.home);
  for (size_t i = 0; i < records.size(); ++i) {
    // A named record is skipped as a candidate for the archive but can still be chosen as the
    // keeper of another record.
    if (records[i].is_folder || is_named(setup, records[i])) continue;
    const auto original = kept_copy(db, records, i, run_paths, archive, setup, cache);
    if (!original) continue;
    FileRecord& record = records[i];
    const bool same_folder = original->parent_path() == record.path.parent_path();
    // The hold applies only across folders: a copy beside its original is set aside at once,
    // however fresh.
    if (!same_folder && ctx.now - record.arrived <= kHoldSeconds) {
      record.plan = FilePlan::stays(
          fmt::format("Same as the copy in {} — left here for now since it just arrived; set aside after a day",
                      folder_display(*original, SIZE_MAX, ctx.home)));
      record.held_duplicate_of = original->string();
      continue;
    }
    record.plan = duplicate_plan(*original, same_folder, ctx);
    record.held_duplicate_of.reset();
  }
}

void mark_newer_versions(std::vector<FileRecord>& records) {
  using Key = std::tuple<std::string, std::string, std::string>;
  std::map<Key, std::vector<size_t>> groups;
  for (size_t i = 0; i < records.size(); ++i) {
    const FileKind kind = records[i].classification.kind;
    if (kind != FileKind::Pdf && kind != FileKind::Document && kind != FileKind::Spreadsheet &&
        kind != FileKind::Presentation && kind != FileKind::Design) {
      continue;
    }
    // Taking the version words out and closing the gaps they leave makes “Budget v2” and “Budget
    // final” reduce to the same text.
    const std::string reduced =
        join_words(split_white_space(version_words_pattern().replace_all(name_to_words(records[i].stem), " ")));
    // A stem of nothing but version words reduces to an empty text, which must not tie unrelated
    // files together.
    if (reduced.size() < 3) continue;
    // Folder and extension are part of the key, so a document and its PDF export are not one
    // family.
    groups[{records[i].path.parent_path().string(), reduced, records[i].ext}].push_back(i);
  }
  for (const auto& [key, members] : groups) {
    if (members.size() < 2) continue;
    // Names can reduce alike without being versions; at least one member has to carry a version
    // word.
    const bool versioned = std::any_of(members.begin(), members.end(), [&](size_t i) {
      return version_words_pattern().search(name_to_words(records[i].stem));
    });
    if (!versioned) continue;
    size_t newest = members.front();
    for (size_t i : members) {
      // With >=, the later record wins among equal times.
      if (records[i].modified.value_or(0) >= records[newest].modified.value_or(0)) newest = i;
    }
    for (size_t i : members) {
      FilePlan& plan = records[i].plan;
      // Records that stay put and duplicates already carry their own explanation.
      if (i == newest || !plan.planned() || plan.kind == ProposalKind::duplicate) continue;
      plan.reasons.push_back(fmt::format("A newer version, “{}”, is also here", records[newest].name));
    }
  }
}

}  // namespace quorvel
