// Recognising what a typed request asks for (find, make a folder, a rule, organise, undo, pause or
// resume, or help), with fixed phrases and patterns only. Pure apart from the patterns' one-time
// compilation; called by the typed-request handler, which holds the database lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "search/intent/organize_request.h"

namespace quorvel {

// The request trimmed, lower-cased (full Unicode) and without trailing ".", "!" and "?", with the
// span of the trimmed typed text each of its bytes came from (lower-casing can change lengths).
struct NormalisedRequest {
  std::string typed;  // the typed text, trimmed
  std::string text;   // the normalised text
  std::vector<size_t> from;  // per byte of text: where its character starts in typed
  std::vector<size_t> to;    // per byte of text: where its character ends in typed

  // The typed characters behind text[start, end); empty for an empty range.
  std::string_view typed_span(size_t start, size_t end) const;
};

NormalisedRequest normalise_request(std::string_view typed);

enum class AskKind { Find, MakeFolder, Rule, Organize, Undo, SetPaused, Help };

struct AskIntent {
  AskKind kind = AskKind::Help;
  std::string text;          // Find: the query; MakeFolder: the name; Rule: the sentence
  bool paused = false;       // SetPaused: true to pause
  OrganizeRequest organize;  // Organize
  bool file_now = false;  // Rule: the request asked to place files, so the matching ones are filed now
};

// The kind of request, first match wins; anything unrecognised (an empty text included) is Help.
AskIntent classify_request(std::string_view typed, const std::vector<CompanyContext>& companies,
                           const std::vector<FolderEntry>& folders, const std::filesystem::path& home);

}  // namespace quorvel
