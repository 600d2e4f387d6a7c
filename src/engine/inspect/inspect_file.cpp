/*
 * Decides for one path between a FileRecord with a plan and a reason to leave it alone. The
 * refusals that need only the path, its lstat data and the settings come first, so a refused file
 * is never opened for its content. A file that passes goes through sniffing, the secret check,
 * image facts and text reading; classification uses those results, and the plan uses the
 * classification. Folders branch off early and are planned from a walk over their entries. The
 * database is touched only by inspect_file, before and after the shared path.
 */
#include "engine/inspect/inspect_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "engine/archive_folder.h"
#include "engine/folders/folder_plan.h"
#include "engine/inspect/file_history_rows.h"
#include "engine/inspect/file_skip_reason.h"
#include "engine/inspect/folder_facts_walk.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/plan/plan_file_destination.h"
#include "understand/classify/classify_file.h"
#include "understand/devsmart/secret_kind.h"
#include "understand/extract/extract.h"
#include "understand/image/image_facts.h"
#include "understand/kinds/file_name_parts.h"
#include "understand/sniff/sniff_file_type.h"
#include "util/content_hash.h"
#include "util/file_prefix.h"
#include "util/paths/file_name_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr uint64_t kSniffBytes = 8192;
constexpr const char* kCloudOnlyReason = "Stored in the cloud only — judged by its name, so it wasn't downloaded";

NameReason left_alone(const std::filesystem::path& path, std::string reason,
                      NameReason::Kind kind = NameReason::Kind::Listed) {
  return NameReason{file_name_text(path), std::move(reason), kind};
}

// The kinds whose sniffed type may overrule the name. A .docx, whose bytes are a zip container,
// stays a document because an archive kind is not among them.
bool is_content_kind(FileKind kind) {
  switch (kind) {
    case FileKind::Pdf:
    case FileKind::Document:
    case FileKind::Spreadsheet:
    case FileKind::Presentation:
    case FileKind::Image:
    case FileKind::Video:
    case FileKind::Audio:
      return true;
    default:
      return false;
  }
}

// The kind rule: a sniffed document or media kind replaces the name's kind when the name has no
// extension, or names a different document/media kind (or nothing known). Archives never do.
ContentFacts sniff_content(const std::filesystem::path& path, const std::string& ext) {
  ContentFacts facts;
  facts.ext = ext;
  // A file that cannot be read leaves sniffed_ext empty, and its name alone then decides the kind.
  if (auto head = read_file_prefix(path, kSniffBytes)) facts.sniffed_ext = sniff_file_type(*head);
  if (!facts.sniffed_ext) return facts;
  facts.sniffed_kind = file_kind_from_extension(*facts.sniffed_ext);
  const FileKind name_kind = file_kind_from_extension(ext);
  // For example, PDF bytes in scan.txt give Pdf, which differs from the name's kind, so content
  // wins; audio bytes in "voice memo" win because there is no extension at all.
  if (is_content_kind(*facts.sniffed_kind)) {
    facts.kind_from_content =
        ext.empty() || (name_kind != *facts.sniffed_kind && (is_content_kind(name_kind) || name_kind == FileKind::Other));
  }
  return facts;
}

FileKind effective_kind(const ContentFacts& facts) {
  return facts.kind_from_content && facts.sniffed_kind ? *facts.sniffed_kind : file_kind_from_extension(facts.ext);
}

// The text read before from the same bytes, if the run was given any.
std::optional<std::string> known_text(const std::filesystem::path& path, const KnownTexts* known) {
  // Hashing reads the whole file, so it is skipped when there is nothing to look the hash up in.
  if (!known || known->empty()) return std::nullopt;
  const auto hash = blake3_file_hex(path);
  if (!hash) return std::nullopt;
  const auto found = known->find(*hash);
  if (found == known->end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> read_text(const std::filesystem::path& path, const ContentFacts& facts, uint64_t size,
                                     const std::optional<CachedFileRow>& cached, const InspectEnv& env) {
  // The sources are tried from cheapest to dearest: the stored row, the texts known by hash, then
  // extraction, which alone can spend the recognition budget. A stored empty text also counts as
  // an answer.
  if (cached && cached->text) return cached->text;
  if (auto known = known_text(path, env.known_texts)) return known;
  // When content overruled the name, the file is read as what it is: scan.txt holding a PDF is
  // read as a PDF.
  const std::string& read_as = facts.kind_from_content && facts.sniffed_ext ? *facts.sniffed_ext : facts.ext;
  const ExtractOutcome outcome = extract_file_text(path, read_as, size, env.ocr_budget);
  switch (outcome.kind) {
    case ExtractOutcome::Kind::Text:
      return outcome.text;
    case ExtractOutcome::Kind::NoText:
      // An empty string means the file was read and has no text; nullopt means it has not been
      // read, and callers can tell the two apart.
      return std::string();
    case ExtractOutcome::Kind::OcrBudgetSpent:
      return std::nullopt;  // read again by a later run
  }
  return std::nullopt;
}

int64_t birth_time(const std::filesystem::path& path) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) != 0) return 0;
  // The kernel sets the mask bit only if the file system records birth times. Zero stands for
  // unknown and loses to any later time in the caller's max.
  return (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : 0;
}

FilePlan plan_from_folder(FolderPlan folder) {
  FilePlan plan;
  plan.destination = std::move(folder.destination);
  plan.reasons = std::move(folder.reasons);
  plan.category = std::move(folder.label);
  plan.pref_key = std::move(folder.pref_key);
  plan.kind = folder.kind;
  plan.duplicate_of = std::move(folder.duplicate_of);
  plan.always = folder.always;
  plan.ask_first = folder.ask_first;
  plan.asking = std::move(folder.asking);
  plan.confidence = folder.confidence;
  return plan;
}

// The setting and the protection rules are checked before the walk, the costly step, which may
// look at thousands of entries.
Inspection inspect_folder(const std::filesystem::path& path, const struct stat& info, const LearningContext& ctx,
                          const ProtectionMatcher& matcher) {
  if (!ctx.settings.organizeFolders) return left_alone(path, "Folders are left as they are (see Preferences)");
  if (auto left = folder_left_alone(matcher, path, info.st_mode)) return std::move(*left);
  const FolderFacts facts = gather_folder_facts(path);
  auto decision = plan_folder_move(path, file_name_text(path), facts, ctx);
  // The planner answers with either a FolderPlan or a string saying why the folder stays.
  if (auto* reason = std::get_if<std::string>(&decision)) return left_alone(path, *reason);
  FileRecord record;
  record.path = path;
  record.name = file_name_text(path);
  // A folder's name is not split: "notes v1.2" keeps its full name as stem, and ext stays empty.
  record.stem = record.name;
  record.modified = info.st_mtim.tv_sec;
  // Folders get no first-seen time here, so their modified time also serves as their arrival.
  record.arrived = info.st_mtim.tv_sec;
  record.size = facts.total_bytes;
  record.is_folder = true;
  record.classification.kind = FileKind::Folder;
  record.classification.category = DocCategory::ByKind;
  record.plan = plan_from_folder(std::get<FolderPlan>(std::move(decision)));
  return record;
}

}  // namespace

InspectedItem inspect_with_stored_facts(const std::filesystem::path& path, const StoredFileFacts& stored,
                                        const LearningContext& ctx, const ProtectionMatcher& matcher,
                                        const InspectEnv& env) {
  // This check needs only the path and runs before lstat, so an item under the archive gets this
  // reason even if it no longer exists.
  if (path_is_within(path, archive_folder(ctx.settings, ctx.home))) {
    return {left_alone(path, "In Quorvel's archive — set aside, never moved again")};
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {left_alone(path, "No longer exists", NameReason::Kind::Gone)};
  // Because lstat does not follow links, a link to a folder is not taken for a folder and goes on
  // to the file checks.
  if (S_ISDIR(info.st_mode)) return {inspect_folder(path, info, ctx, matcher)};
  const int64_t now = env.clock.now_unix();
  const std::optional<FirstSeen> first =
      stored.arrival ? std::optional(first_seen_from(*stored.arrival, info.st_size, now)) : std::nullopt;
  if (auto left = file_left_alone(matcher, path, info, now, first ? first->time : now, env.folder_names)) {
    // A file dated ahead of the clock settles from its first sighting, so that sighting is kept.
    const bool keep_sighting = first && first->is_new && modified_in_future(info, now);
    return {std::move(*left), keep_sighting ? std::optional(NewArrival{info.st_size, now}) : std::nullopt};
  }

  FileRecord record;
  record.path = path;
  record.name = file_name_text(path);
  const auto parts = split_file_name(record.name);
  record.stem = parts.stem;
  record.ext = parts.extension;
  record.size = static_cast<uint64_t>(info.st_size);
  record.modified = info.st_mtim.tv_sec;
  // Arrival is the latest of the modified, birth and first-seen times. A file modified an hour
  // ago, created ten seconds ago and first seen now has arrived now; the modified time alone would
  // make a fresh copy of an old file look old.
  record.arrived = std::max<int64_t>(info.st_mtim.tv_sec, birth_time(path));
  std::optional<NewArrival> arrival;
  if (first) {
    record.arrived = std::max(record.arrived, first->time);
    if (first->is_new) arrival = NewArrival{info.st_size, first->time};
  }
  std::optional<CachedFileRow> cached;
  // Size and modified time must both match, otherwise the stored hash and text belong to earlier
  // content.
  if (stored.cached && stored.cached->size == info.st_size && stored.cached->modified == info.st_mtim.tv_sec) {
    cached = stored.cached;
    record.hash = cached->hash;
  }

  // Opening a cloud-only file would make it download, so the steps that read content are skipped
  // and facts hold just the extension from the name.
  const bool cloud_only = env.cloud_only(path);
  ContentFacts facts;
  facts.ext = record.ext;
  if (!cloud_only) {
    facts = sniff_content(path, record.ext);
    // This must follow sniff_content, which returns a whole new ContentFacts and would wipe a
    // secret kind set before it.
    facts.secret_kind = sniff_secret_kind(path, lower_case(record.name), record.ext, record.size);
    if (effective_kind(facts) == FileKind::Image) facts.image = read_image_facts(path, facts.sniffed_ext, record.ext);
    // Text is left unset, not empty, in privacy mode and for files recognised as secrets.
    if (!ctx.settings.privacyMode && !facts.secret_kind) record.text = read_text(path, facts, record.size, cached, env);
  }
  // This view points into record.text, so it may be used only until the record is moved out below.
  // Empty text is passed on as none, while the record keeps the empty string.
  const std::optional<std::string_view> text =
      record.text && !record.text->empty() ? std::optional<std::string_view>(*record.text) : std::nullopt;
  record.classification = classify_file(record.stem, record.ext, text, facts, env.clock);
  record.plan = plan_file_destination(record, record.classification, text, ctx);
  if (cloud_only && record.plan.planned()) record.plan.reasons.emplace_back(kCloudOnlyReason);
  return {std::move(record), arrival};
}

Inspection inspect_file(const Database& db, const std::filesystem::path& path, const LearningContext& ctx,
                        const ProtectionMatcher& matcher, const InspectEnv& env) {
  // A refusal can carry an arrival too, for a file dated ahead of the clock, so the arrival is
  // stored whatever the inspection holds.
  InspectedItem item = inspect_with_stored_facts(path, load_stored_file_facts(db, path), ctx, matcher, env);
  // Not storing the arrival only means the file counts as newly arrived again next time.
  if (item.arrival) (void)store_first_seen(db, path, item.arrival->size, item.arrival->first_seen);
  return std::move(item.inspection);
}

}  // namespace quorvel
