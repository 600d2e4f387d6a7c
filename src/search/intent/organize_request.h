// What a typed organise request names ("Organize my Desktop", "tidy up pdfs", "sort the scans
// folder"), read in the typed-sentence grammar: after its verb every word must be a filter word, a
// standard folder, a known company, a folder's name or path, or a word that chooses nothing ("my",
// "all"); anything else, a folder named that is not there, or several folders of that name leave
// the request unclear, with what to say instead. Pure; called by the typed-request reader.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "search/intent/typed_sentence.h"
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

struct OrganizeReading {
  OrganizeRequest request;
  std::string unclear;  // why nothing is done and what to say instead; empty when understood
};

// The request of a sentence whose core opens with an organise verb; `folders` are every folder
// a request may name (the known-folder index, the home's own folders and the watched ones).
OrganizeReading read_organize_request(const TypedSentence& sentence, const std::vector<CompanyContext>& companies,
                                      const std::vector<FolderEntry>& folders, const std::filesystem::path& home);

}  // namespace quorvel
