// Folder analysis: for a folder handled as one item, either where it should go as a whole (a
// FolderPlan) or why it stays where it is. Called by inspection on the organise run's thread;
// reads the file system and the run's learning context, never the database.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/folders/folder_facts.h"
#include "engine/plan/asking_reason.h"
#include "engine/learning/learning_context.h"
#include "engine/store/proposal.h"

namespace quorvel {

struct FolderPlan {
  std::string destination;  // the folder the whole folder goes into (it keeps its name)
  std::vector<std::string> reasons;
  std::string label;
  std::string pref_key;
  uint8_t confidence = 0;
  ProposalKind kind = ProposalKind::organize;
  std::optional<std::string> duplicate_of;
  bool always = false;
  bool ask_first = false;  // code projects: moved by themselves only when learned or asked for always
  std::vector<AskingReason> asking{};
};

// A plan, or the sentence saying why the folder stays.
using FolderDecision = std::variant<FolderPlan, std::string>;

FolderDecision plan_folder_move(const std::filesystem::path& path, const std::string& name, const FolderFacts& facts,
                                const LearningContext& context);

// Same files (relative paths and sizes) with the same contents; gives up (false) above 5,000
// files or 1,000,000,000 bytes.
bool folders_identical(const std::filesystem::path& a, const std::filesystem::path& b);

struct FileWithSize {
  std::string relative_path;
  uint64_t size = 0;
  auto operator<=>(const FileWithSize&) const = default;
};
// Every file below the folder (".DS_Store" skipped), sorted; none on a read error or above 5,000 entries.
std::optional<std::vector<FileWithSize>> list_files_with_sizes(const std::filesystem::path& folder);

}  // namespace quorvel
