// Recognising what a typed request asks for (find, make a folder, a rule, organise, undo, pause or
// resume), in the typed-sentence grammar: a request acts only when every word of it has its
// place. A negation, a question that is no search, or an organise request with a word it cannot
// place is Unclear, with what to say instead; a text with no request at all is Help. Pure; called
// by the typed-request handler, which holds the database lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "search/intent/organize_request.h"

namespace quorvel {

enum class AskKind { Find, MakeFolder, Rule, Organize, Undo, SetPaused, Help, Unclear };

struct AskIntent {
  AskKind kind = AskKind::Help;
  std::string text;          // Find: the query; MakeFolder: the name; Rule: the sentence; Unclear: the answer
  bool paused = false;       // SetPaused: true to pause
  OrganizeRequest organize;  // Organize
  bool file_now = false;  // Rule: the request asked to place files, so the matching ones are filed now
};

// The kind of request; `folders` are every folder a request may name (organize_request.h).
AskIntent classify_request(std::string_view typed, const std::vector<CompanyContext>& companies,
                           const std::vector<FolderEntry>& folders, const std::filesystem::path& home);

}  // namespace quorvel
