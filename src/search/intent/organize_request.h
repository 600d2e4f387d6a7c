// What a typed organise request names ("Organize my Desktop", "tidy up pdfs", "sort the acme
// folder"): kinds of document or file, a known company, a folder. Pure; called by the typed-request
// handler from any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "understand/kinds/file_kind.h"

namespace quorvel {

struct OrganizeRequest {
  std::vector<std::string> categories;  // category display words, each once
  std::vector<FileKind> kinds;          // each once
  std::optional<std::string> company;   // a known company's name
  std::optional<std::filesystem::path> folder;
  bool has_filters() const { return !categories.empty() || !kinds.empty(); }
  bool operator==(const OrganizeRequest&) const = default;
};

// Reads the normalised (lower-case) request text: the filter words it holds, the first known
// company (in load order) named in it, and the folder of a standard folder word ("desktop",
// "photos folder" …) or of the word before "folder" (the shallowest indexed folder of that name).
OrganizeRequest parse_organize_request(std::string_view text, const std::vector<CompanyContext>& companies,
                                       const std::vector<FolderEntry>& folders, const std::filesystem::path& home);

}  // namespace quorvel
