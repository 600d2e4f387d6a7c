// The closed list of the user's folders the local model may choose from (for a rule's target or a
// file's hint): two or three names below Documents, Pictures, Music, Movies, Videos or Workspace
// or the user's documents, pictures, music or videos folder as the desktop names it; none hidden,
// none a date or a generic bin, not in the archive, not a company's folder, not in a code project;
// at most 80, the shallowest first, answered in byte order. Reads the user's standard folders;
// any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"

namespace quorvel {

// Each entry home-relative, its names joined by "/".
std::vector<std::string> folder_candidates(const std::vector<FolderEntry>& folders, const std::filesystem::path& home,
                                           const std::vector<CompanyContext>& companies,
                                           const std::filesystem::path& archive);

// The known-folder index the candidates are drawn from, the archive folder left out.
KnownFolderIndex load_candidate_index(const std::filesystem::path& home, const std::filesystem::path& archive);

// Whether the name's full lower-case form is one of the generic folder names.
bool is_generic_folder_name(std::string_view name);

}  // namespace quorvel
