/*
 * Looks up the proposal first, because its preference key, source path and destination steer the
 * later queries, then fills one answer step by step and turns it into JSON on request. The first
 * query that fails ends the command with its error, so a caller never receives a half-filled
 * answer.
 */
#include "search/intelligence/file_insight.h"

#include <nlohmann/json.hpp>

#include "app/db/query.h"
#include "engine/learning/review_blockers.h"
#include "engine/store/proposal_store.h"
#include "search/intelligence/related_files.h"

namespace quorvel {

// COUNT(*) gives a row even when nothing matches, so a zero normally comes from the query itself.
Result<int64_t> count_feedback(const Database& db, std::string_view key, std::string_view dest, std::string_view kind) {
  auto count = query_optional_integer(db, "SELECT COUNT(*) FROM feedback WHERE key=?1 AND dest=?2 AND kind=?3", key,
                                      dest, kind);
  if (!count) return count.error();
  return count->value_or(0);
}

Result<FileInsight> file_insight(AppState& state, std::string_view proposal_id) {
  // Read once, so that references and blockers below follow the same privacy value even if the
  // setting changes meanwhile.
  const bool privacy = state.current_settings().privacyMode;
  DbGuard db = state.lock_db();
  auto proposal = get_proposal(*db, proposal_id);
  if (!proposal) return proposal.error();
  if (!*proposal) return refusal("Suggestion no longer exists");
  const Proposal& p = **proposal;

  FileInsight insight;
  auto destinations = list_learned_destinations(*db, p.pref_key);
  if (!destinations) return destinations.error();
  insight.destinations = std::move(*destinations);
  auto related = find_related_files(*db, p.src, p.name);
  if (!related) return related.error();
  insight.related = std::move(*related);
  // With no learned destination or just one there is nothing to choose between, so the question
  // only asks for confirmation.
  insight.question =
      insight.destinations.size() < 2 ? "Does this destination look right?" : "Which folder fits this file?";
  if (!privacy) {
    auto references = find_files_mentioning_path(*db, p.src);
    if (!references) return references.error();
    insight.references = std::move(*references);
  }
  // Each pair joins a stored feedback kind to the counter it fills. Objections to other folders
  // stay out, since the count is tied to this proposal's destination.
  for (auto [kind, count] : {std::pair{"correct_away", &insight.corrections}, std::pair{"reject", &insight.dismissals},
                             std::pair{"undo_one", &insight.undos}}) {
    auto counted = count_feedback(*db, p.pref_key, p.dest_dir, kind);
    if (!counted) return counted.error();
    *count = *counted;
  }
  auto blockers = list_auto_move_blockers(*db, p, privacy);
  if (!blockers) return blockers.error();
  // Only whether a blocker exists is passed on, not which one.
  insight.automationHeld = !blockers->empty();
  return insight;
}

// The ordered type keeps the keys in the sequence written here, which the test compares.
nlohmann::ordered_json file_insight_to_json(const FileInsight& insight) {
  nlohmann::ordered_json destinations = nlohmann::ordered_json::array();
  for (const auto& d : insight.destinations) {
    destinations.push_back({{"path", d.dest}, {"examples", d.examples}, {"choices", d.count}});
  }
  nlohmann::ordered_json related = nlohmann::ordered_json::array();
  for (const auto& r : insight.related) {
    related.push_back({{"path", r.path}, {"name", r.name}, {"modified", r.modified}, {"relation", r.relation}});
  }
  return {{"question", insight.question},
          {"destinations", std::move(destinations)},
          {"related", std::move(related)},
          {"references", insight.references},
          {"corrections", insight.corrections},
          {"dismissals", insight.dismissals},
          {"undos", insight.undos},
          {"automationHeld", insight.automationHeld}};
}

}  // namespace quorvel
