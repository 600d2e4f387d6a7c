#include "ai/rule_from_sentence.h"

#include "ai/folder_candidates.h"
#include "ai/rule_suggestion.h"
#include "engine/archive_folder.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "search/intent/rule_keeping.h"
#include "search/intent/rule_sentence.h"
#include "search/intent/typed_sentence.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The model's reading of the sentence, or none.
std::optional<ParsedRule> rule_from_model(AppState& state, std::string_view text, const KnownFolderIndex& index,
                                          const Settings& settings, const fs::path& home, ModelClient& model) {
  std::vector<CompanyContext> companies;
  {
    DbGuard db = state.lock_db();
    auto loaded = load_company_context(*db, index.work_folders);
    if (loaded) companies = std::move(*loaded);
  }
  const auto folders = folder_candidates(index.folders, home, companies, archive_folder(settings, home));
  auto answer = suggest_rule(text, folders, model);
  if (!answer) return std::nullopt;
  return ParsedRule{std::move(answer->keyword), "", home / answer->folder, answer->folder};
}

}  // namespace

Result<Rule> create_rule_from_sentence(AppState& state, std::string_view text, const fs::path& home, ModelClient& model,
                                       const Clock& clock) {
  const Settings settings = state.current_settings();
  const KnownFolderIndex index = load_candidate_index(home, archive_folder(settings, home));
  auto parsed = parse_rule_sentence(text, index.folders, home);
  if (!parsed) {
    // A sentence that says not to do something, or asks, is no rule however the model reads it.
    const TypedSentence sentence(text);
    if (sentence.negated() || sentence.questioned()) return parsed.error();
    if (!settings.useAi || !model.probe_ai_status().available) return parsed.error();
    auto suggested = rule_from_model(state, text, index, settings, home, model);
    if (!suggested) return parsed.error();
    parsed = std::move(*suggested);
  }
  // Typed or suggested, the folder must be one the place rule lets a rule send files to.
  DbGuard db = state.lock_db();
  return keep_rule(*db, settings, text, *parsed, home, clock.now_unix());
}

}  // namespace quorvel
