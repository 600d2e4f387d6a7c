/*
 * Decides whether a folder treated as one item stays where it is or moves as a whole, and how sure
 * that choice is. plan_folder_move first asks stays_reason, whose sentence ends the matter, then
 * choose_branch takes a destination from the first rule that fits. The resulting FolderPlan is
 * adjusted by learned choices, the Desktop, a folder already at the target and habits, in that
 * order, because later steps override the confidence set by earlier ones. The review threshold is
 * applied last and can still turn the plan into a sentence.
 */
#include "engine/folders/folder_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/archive_folder.h"
#include "engine/folders/folder_plan_texts.h"
#include "engine/folders/folder_role.h"
#include "engine/folders/git_changes.h"
#include "engine/folders/live_use.h"
#include "engine/folders/project_stack.h"
#include "engine/folders/workspace_folders.h"
#include "engine/fsops/identical_files.h"
#include "engine/known_folders/protection.h"
#include "engine/preference_key.h"
#include "util/home_path.h"
#include "util/paths/file_name_text.h"
#include "util/text/compact_name_count.h"
#include "util/text/compact_name_key.h"
#include "util/text/name_words.h"

namespace quorvel {
namespace {

namespace texts = folder_texts;

// Files and subfolders both count, so the walk gives up on entry 5001 instead of going through a
// huge tree.
constexpr size_t kMaxIdenticalEntries = 5000;
constexpr uint64_t kMaxIdenticalBytes = 1'000'000'000;

// The pattern is a runtime value, so fmt checks it while formatting: more placeholders than
// arguments throws. Change a sentence and the arguments at its call together.
template <typename... Args>
std::string fill(std::string_view pattern, Args&&... args) {
  return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
}

// The destination, label, key, first reasons and confidence of one branch of the analysis.
struct Branch {
  std::string destination;
  std::string label;
  std::string key;
  std::vector<std::string> reasons;
  uint8_t confidence = 0;
  bool ask_first = false;
  std::vector<AskingReason> asking{};
};

// Adds the reason's sentence at the end of the reasons.
void ask(Branch& branch, AskingReason reason) {
  branch.reasons.emplace_back(asking_sentence(reason));
  branch.asking.push_back(reason);
}

// Goes to the workspace folder named after the stack, or to the workspace root when there is none.
// The first caution that holds wins: git changes (65), terminal use (65), no stack folder (72).
// With none of them the confidence is 90.
Branch code_project_branch(const std::filesystem::path& folder, const ProjectStack& stack, const LearningContext& ctx) {
  const auto& known = ctx.known_folders.folders;
  std::optional<std::filesystem::path> stack_folder;
  if (!stack.workspace_names.empty()) {
    std::vector<std::string_view> names(stack.workspace_names.begin(), stack.workspace_names.end());
    stack_folder = find_workspace_child_named(known, ctx.home, names);
  }
  Branch branch;
  branch.destination = (stack_folder ? *stack_folder : workspace_root_folder(known, ctx.home)).string();
  branch.label = "Code project";
  branch.ask_first = true;  // the preferences promise that code projects always ask first
  branch.key = make_preference_key("code project", stack.label);
  branch.reasons.push_back(fill(texts::kStackProject, stack.label));
  const bool git_changes = has_uncommitted_git_changes(folder);
  const bool used_in_terminal = mentioned_in_shell_history(folder, ctx.home);
  if (git_changes) {
    ask(branch, AskingReason::git_changes);
    branch.confidence = 65;
  } else if (used_in_terminal) {
    ask(branch, AskingReason::terminal_use);
    branch.confidence = 65;
  } else if (!stack_folder) {
    ask(branch, AskingReason::no_stack_folder);
    branch.confidence = 72;
  } else {
    branch.reasons.push_back(fill(texts::kStackFolder, stack.label, file_name_text(*stack_folder)));
    branch.confidence = 90;
  }
  return branch;
}

// The first match wins, so the order of work_folders decides when a name fits two of them. No
// match sends choose_branch on to the folder roles.
std::optional<Branch> work_folder_branch(const std::string& name, const LearningContext& ctx) {
  const std::string words = name_to_words(name);
  for (const auto& work : ctx.known_folders.work_folders) {
    if (count_compact_name_in_words(words, compact_name_key(work.name)) == 0) continue;
    return Branch{work.path.string(), "Company / project folder", make_preference_key("project folder", work.name),
                  {fill(texts::kNamedAfter, work.name)}, 88};
  }
  return std::nullopt;
}

struct KindFolder {
  FileKind kind;
  const char* destination;
  const char* label;
  const char* plural;
};

// Looked up after counted_as, so Pdf or Ebook need no row. A leading kind without a row ends as a
// mixed folder whatever its share. Archive and Installer share a destination but are counted
// apart: 5 and 5 of 10 are 0.5 each and miss the 0.6 limit.
constexpr KindFolder kKindFolders[] = {
    {FileKind::Document, "Documents", "Folder of documents", "documents"},
    {FileKind::Image, "Pictures", "Folder of images", "images"},
    {FileKind::Video, "Movies", "Folder of videos", "videos"},
    {FileKind::Audio, "Music", "Folder of audio", "audio files"},
    {FileKind::Archive, "Documents/Archives", "Folder of archives", "archives"},
    {FileKind::Installer, "Documents/Archives", "Folder of archives", "archives"},
    {FileKind::Code, "Documents/Code Snippets", "Folder of code", "code files"},
    {FileKind::Design, "Documents/Design", "Folder of design files", "design files"},
    {FileKind::Font, "Documents/Fonts", "Folder of fonts", "fonts"},
    {FileKind::Certificate, "Documents/Certificates", "Folder of certificates", "certificates"},
};

FileKind counted_as(FileKind kind) {
  switch (kind) {
    case FileKind::Pdf:
    case FileKind::Spreadsheet:
    case FileKind::Presentation:
    case FileKind::Ebook:
      return FileKind::Document;
    default:
      return kind;
  }
}

// Divides the largest pooled kind by file_count, not by the sum of counts, so files of kind Other
// lower the share. 9 images of 10 give 82 and 6 of 10 give 76, while 5 of 10 fall through to the
// mixed branch.
Branch kind_share_branch(const FolderFacts& facts, const LearningContext& ctx) {
  std::map<FileKind, uint64_t> counts;
  for (const auto& [kind, n] : facts.per_kind) {
    if (kind != FileKind::Other) counts[counted_as(kind)] += n;
  }
  const auto dominant = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
  if (dominant != counts.end() && facts.file_count > 0) {
    const double share = static_cast<double>(dominant->second) / static_cast<double>(facts.file_count);
    for (const auto& row : kKindFolders) {
      if (row.kind != dominant->first || share < 0.6) continue;
      // The sentence rounds the share but the confidence does not: 43 of 48 files is 0.896, shown
      // as 90% yet given 76.
      return Branch{ctx.standard.place(row.destination).string(), row.label,
                    make_preference_key("folder", file_kind_word(row.kind)),
                    {fill(texts::kKindShare, static_cast<long>(std::lround(share * 100)), row.plural)},
                    static_cast<uint8_t>(share >= 0.9 ? 82 : 76)};
    }
  }
  Branch mixed{ctx.standard[StandardFolder::Documents].string(), "Mixed folder", make_preference_key("folder", "mixed"), {},
                60};
  ask(mixed, AskingReason::mixed_contents);
  return mixed;
}

// The order is the priority: a project named after a work folder is still filed as code, because
// both project checks come before the name.
Branch choose_branch(const std::filesystem::path& path, const std::string& name, const FolderFacts& facts,
                     const LearningContext& ctx) {
  if (auto stack = detect_project_stack(path)) return code_project_branch(path, *stack, ctx);
  // A marker without a recognised stack has no names to search for, so it goes to the workspace
  // root with 65 or 72.
  if (facts.marker) return code_project_branch(path, ProjectStack{"Code", {}}, ctx);
  if (auto work = work_folder_branch(name, ctx)) return *work;
  if (auto role = detect_folder_role(path, name, facts, ctx.standard, ctx.known_folders)) {
    Branch branch{role->destination, role->label, make_preference_key("folder", role->label), {role->reason},
                  role->confidence};
    // The secret role's reason counts the keys, so the asking sentence is added here. Other roles
    // that ask already carry that sentence as their reason, and ask would show it twice.
    if (role->asking == AskingReason::secret) {
      ask(branch, AskingReason::secret);
    } else if (role->asking) {
      branch.asking.push_back(*role->asking);
    }
    return branch;
  }
  return kind_share_branch(facts, ctx);
}

std::optional<std::string> stays_reason(const std::filesystem::path& path, const FolderFacts& facts,
                                        const LearningContext& ctx) {
  if (!path.has_parent_path() || path.parent_path() == path) return std::string(texts::kNoParent);
  if (!is_not_standard_home_folder(path.parent_path(), ctx.home)) return std::string(texts::kLibraryFolder);
  for (const auto& work : ctx.known_folders.work_folders) {
    if (work.path == path) return std::string(texts::kProjectFolder);
  }
  if (facts.downloading) return std::string(texts::kDownloading);
  if (facts.file_count == 0) return std::string(texts::kEmpty);
  // Two days are 172800 seconds: a change 86400 seconds ago keeps the folder, one exactly 172800
  // ago does not. A time in the future is clamped to age 0 and counts as just used. With 0 days no
  // age is below the limit.
  const int64_t quiet = static_cast<int64_t>(ctx.settings.folderQuietDays) * 86400;
  if (facts.newest_modified && std::max<int64_t>(0, ctx.now - *facts.newest_modified) < quiet) {
    return fill(texts::kRecentlyUsed, ctx.settings.folderQuietDays);
  }
  return std::nullopt;
}

// Starts from an empty plan, so the branch's label, key and asking entries are dropped.
// duplicate_of names the copy that stays, while destination is where this one is archived.
FolderPlan duplicate_plan(const std::string& name, const std::string& destination, const std::filesystem::path& target,
                          const LearningContext& ctx) {
  FolderPlan plan;
  plan.destination = archive_month_folder(ctx.settings, ctx.home, ctx.now).string();
  plan.reasons = {fill(texts::kExactCopy, name, destination), std::string(texts::kArchivedNotDeleted)};
  plan.label = "Duplicate";
  plan.pref_key = "duplicate|";
  plan.kind = ProposalKind::duplicate;
  plan.duplicate_of = target.string();
  plan.confidence = 97;
  return plan;
}

// symlink_status does not follow links, so a symbolic link at the target is not compared as a
// folder. A missing path gives false without throwing.
bool is_real_folder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

}  // namespace

FolderDecision plan_folder_move(const std::filesystem::path& path, const std::string& name, const FolderFacts& facts,
                                const LearningContext& ctx) {
  if (auto reason = stays_reason(path, facts, ctx)) return *reason;
  Branch branch = choose_branch(path, name, facts, ctx);
  FolderPlan plan;
  plan.destination = branch.destination;
  plan.label = branch.label;
  plan.pref_key = branch.key;
  plan.confidence = branch.confidence;
  plan.ask_first = branch.ask_first;
  plan.reasons = std::move(branch.reasons);
  plan.asking = std::move(branch.asking);
  plan.reasons.push_back(fill(texts::kFileCount, facts.file_count));

  // Checked before learned choices and habits, so a never wins over both.
  if (ctx.never_keys.count(plan.pref_key)) return std::string(texts::kNever);
  // The front entry replaces the destination even after a single filing, but then caps the
  // confidence at 72. Two or more hits raise it to at least 97, which also skips the Desktop cap
  // below.
  if (auto learned = ctx.learned.find(plan.pref_key); learned != ctx.learned.end() && !learned->second.empty()) {
    const auto& best = learned->second.front();
    plan.destination = expand_home_path(best.dest, ctx.home).string();
    if (best.hits < 2) {
      plan.confidence = std::min<uint8_t>(plan.confidence, 72);
    } else {
      plan.confidence = std::max<uint8_t>(plan.confidence, 97);
      plan.reasons.insert(plan.reasons.begin(), fill(texts::kFiledSimilar, best.hits));
    }
  }
  // The user's desktop whatever its name, and a folder named Desktop elsewhere (another home's).
  const bool on_desktop = ctx.standard.folder_at(path.parent_path()) == StandardFolder::Desktop ||
                          path.parent_path().filename() == "Desktop";
  // A project at 90 drops to 70, one at 65 keeps 65.
  if (on_desktop && plan.confidence < 97) {
    plan.confidence = std::min<uint8_t>(plan.confidence, 70);
    plan.reasons.emplace_back(texts::kOnDesktop);
    plan.asking.push_back(AskingReason::on_desktop);
  }
  // Has to follow the learned step, which may change the destination. Without this return the
  // target would be the folder itself.
  if (path.parent_path() == std::filesystem::path(plan.destination)) return std::string(texts::kAlreadyThere);

  const auto target = std::filesystem::path(plan.destination) / name;
  if (is_real_folder(target)) {
    // Returns ahead of the habit step and the threshold, so a duplicate's 97 is not measured
    // against reviewThreshold.
    if (folders_identical(path, target)) return duplicate_plan(name, plan.destination, target, ctx);
    plan.confidence = std::min<uint8_t>(plan.confidence, 70);
    plan.reasons.insert(plan.reasons.begin(), fill(texts::kDifferentVersion, name));
    plan.asking.push_back(AskingReason::different_version);
  }
  // Lifts even a plan capped at 70 above to 96, unless the folder has uncommitted git changes.
  if (ctx.habit_keys.count(plan.pref_key) && !has_uncommitted_git_changes(path)) {
    plan.confidence = std::max<uint8_t>(plan.confidence, 96);
    plan.reasons.insert(plan.reasons.begin(), std::string(texts::kAlways));
    plan.always = true;
  }
  if (plan.confidence < ctx.settings.reviewThreshold) return fill(texts::kLowConfidence, plan.confidence);
  return plan;
}

// Keeps its own stack instead of recursing. Paths are relative to the folder so that lists from
// two places can be compared. Links are not followed: a link to a folder is listed with size 0,
// and a looping link cannot trap the walk.
std::optional<std::vector<FileWithSize>> list_files_with_sizes(const std::filesystem::path& folder) {
  std::vector<FileWithSize> files;
  std::vector<std::filesystem::path> stack{folder};
  size_t entries = 0;
  while (!stack.empty()) {
    const auto current = stack.back();
    stack.pop_back();
    std::error_code error;
    std::filesystem::directory_iterator it(current, error);
    if (error) return std::nullopt;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
      if (error) return std::nullopt;
      // Skipped before counting, so it neither uses up the limit nor makes two copies differ.
      if (it->path().filename() == ".DS_Store") continue;
      if (++entries > kMaxIdenticalEntries) return std::nullopt;
      const auto status = it->symlink_status(error);
      if (error) return std::nullopt;
      if (std::filesystem::is_directory(status)) {
        stack.push_back(it->path());
        continue;
      }
      const uint64_t size = std::filesystem::is_regular_file(status) ? it->file_size(error) : 0;
      if (error) return std::nullopt;
      files.push_back({it->path().lexically_relative(folder).string(), size});
    }
  }
  // Directory order is unspecified; unsorted, two equal folders could give different lists.
  std::sort(files.begin(), files.end());
  return files;
}

// Cheap checks come first: names and sizes, then the byte total, and contents only when those
// agree. A comparison that yields no answer counts as different.
bool folders_identical(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (names_one_file(a, b)) return false;
  const auto left = list_files_with_sizes(a);
  const auto right = list_files_with_sizes(b);
  if (!left || !right || *left != *right) return false;
  uint64_t total = 0;
  for (const auto& file : *left) total += file.size;
  if (total > kMaxIdenticalBytes) return false;
  for (const auto& file : *left) {
    // One file shared by both folders, such as a hard link, is enough to reject the pair.
    if (names_one_file(a / file.relative_path, b / file.relative_path)) return false;
    auto same = files_have_same_content(a / file.relative_path, b / file.relative_path);
    if (!same || !*same) return false;
  }
  return true;
}

}  // namespace quorvel
