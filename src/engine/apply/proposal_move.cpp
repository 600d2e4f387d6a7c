#include "engine/apply/proposal_move.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "engine/apply/apply_texts.h"
#include "engine/fsops/created_folders.h"
#include "engine/fsops/file_gone.h"
#include "engine/known_folders/known_folder_index.h"
#include "platform/os_error.h"
#include "understand/kinds/file_kind.h"
#include "util/paths/file_name_text.h"
#include "util/paths/sanitize_file_name.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::optional<struct stat> entry_info(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

bool entry_exists(const fs::path& path) { return entry_info(path).has_value(); }

// The target names the source's own directory entry: the same name in the same real folder, even
// when that folder is reached by another path (a link to it, a rule naming the folder the file is
// already in), whatever the file's link count. On a case-insensitive volume the target may differ
// in letter case; that shows as the same inode for a file with one link. Entries are compared
// themselves, so a link at the target is never taken for the file it points to; a hard-linked
// twin under another name or folder is not the same entry.
bool is_same_entry(const fs::path& src, const fs::path& target) {
  const auto a = entry_info(src);
  const auto b = entry_info(target);
  if (!a || !b || !S_ISREG(a->st_mode) || a->st_dev != b->st_dev || a->st_ino != b->st_ino) return false;
  if (a->st_nlink == 1) return true;
  struct stat src_folder {}, target_folder {};
  return src.filename() == target.filename() && ::stat(src.parent_path().c_str(), &src_folder) == 0 &&
         ::stat(target.parent_path().c_str(), &target_folder) == 0 && src_folder.st_dev == target_folder.st_dev &&
         src_folder.st_ino == target_folder.st_ino;
}

// A regular file at the target holds the source's bytes. A failed comparison counts as different,
// and so does another name of the source itself: setting the source aside would free nothing.
bool holds_identical_file(const fs::path& src, const fs::path& target) {
  const auto info = entry_info(target);
  if (!info || !S_ISREG(info->st_mode) || names_one_file(src, target)) return false;
  const auto same = files_have_same_content(src, target);
  return same.ok() && *same;
}

struct NameExtension {
  std::string stem;
  std::string extension;  // from the last dot, dot included; empty when there is none
};

NameExtension split_name_extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

// "Invoice - March.pdf" beside a taken "Invoice.pdf", when that name is free too; else the target.
fs::path qualified_or_target(const fs::path& dest, const std::string& clean, const std::string& qualifier) {
  const auto [stem, extension] = split_name_extension(clean);
  fs::path candidate = dest / sanitize_file_name(stem + " - " + qualifier + extension);
  return entry_exists(candidate) ? dest / clean : candidate;
}

MoveOutcome moved_to(fs::path final_path, const fs::path& target, std::string_view renamed, const std::string& clean) {
  MoveOutcome outcome{std::move(final_path), {}, std::nullopt};
  if (outcome.final_path != target) {
    outcome.note = fmt::format(fmt::runtime(renamed), file_name_text(outcome.final_path), clean);
  }
  return outcome;
}

// Creates the destination's missing folders for the move and removes them again when it fails
// or finds an identical file.
template <typename Move>
ProposalMove into_destination(const fs::path& dest, Move move) {
  auto created = create_missing_folders(dest);
  if (!created) return created.error();
  ProposalMove moved = move();
  if (auto* done = std::get_if<MoveOutcome>(&moved)) {
    done->created_dirs = std::move(*created);
  } else {
    remove_created_folders(*created);
  }
  return moved;
}

ProposalMove place_file(const fs::path& src, const fs::path& dest, const std::string& clean,
                        const std::optional<std::string>& qualifier) {
  const fs::path target = dest / clean;
  if (is_same_entry(src, target)) {
    if (::rename(src.c_str(), target.c_str()) != 0) return wrap(std::string(apply_texts::kCouldNotRename), os_error(errno));
    return MoveOutcome{target, {}, std::nullopt};
  }
  if (holds_identical_file(src, target)) return IdenticalExists{target};
  const fs::path wanted = qualifier && entry_exists(target) ? qualified_or_target(dest, clean, *qualifier) : target;
  auto final_path = move_file_to(src, wanted);
  if (!final_path) return final_path.error();
  return moved_to(std::move(*final_path), target, apply_texts::kRenamedFile, clean);
}

ProposalMove move_organized_file(const Proposal& p, const std::string& name) {
  const fs::path src(p.src);
  if (!entry_exists(src)) return file_gone();
  const std::string clean = name_on_disk(src, name);
  const fs::path dest(p.dest_dir);
  return into_destination(dest, [&] { return place_file(src, dest, clean, p.qualifier); });
}

ProposalMove move_folder_item(const Proposal& p, const std::string& name) {
  const fs::path src(p.src);
  const fs::path dest(p.dest_dir);
  const auto info = entry_info(src);
  if (!info || !S_ISDIR(info->st_mode)) return fail(std::string(apply_texts::kFolderGone));
  if (path_is_within(dest, src)) return fail(std::string(apply_texts::kFolderIntoItself));
  const std::string clean = name_on_disk(src, name);
  const fs::path target = dest / clean;
  return into_destination(dest, [&]() -> ProposalMove {
    auto final_path = move_folder_to(src, target);
    if (!final_path) return final_path.error();
    return moved_to(std::move(*final_path), target, apply_texts::kRenamedFolder, clean);
  });
}

ProposalMove move_into_archive(const Proposal& p, const std::string& name) {
  auto moved = move_file_into_folder(p.src, p.dest_dir, name);
  if (!moved) return moved.error();
  return std::move(*moved);
}

}  // namespace

bool is_folder_proposal(const Proposal& proposal) { return proposal.file_kind == FileKind::Folder; }

ProposalMove move_proposal_item(const Proposal& proposal, const std::string& name) {
  if (is_folder_proposal(proposal)) return move_folder_item(proposal, name);
  if (proposal.kind != ProposalKind::organize) return move_into_archive(proposal, name);
  return move_organized_file(proposal, name);
}

}  // namespace quorvel
