#include "engine/apply/apply_proposals.h"

#include <variant>

#include "app/db/batch_log.h"
#include "engine/apply/applied_move_record.h"
#include "engine/apply/apply_texts.h"
#include "engine/apply/duplicate_conversion.h"
#include "engine/apply/proposal_intent.h"
#include "engine/apply/proposal_move.h"
#include "engine/apply/readiness_recheck.h"
#include "engine/apply/move_gate.h"
#include "engine/apply/recent_use.h"
#include "engine/archive_folder.h"
#include "engine/folders/folder_plan_texts.h"
#include "engine/fsops/already_in_place.h"
#include "engine/store/planned_sources.h"
#include "engine/store/proposal_store.h"
#include "engine/known_folders/protection.h"
#include "engine/ledger/journalled_operation.h"
#include "engine/learning/learning_queries.h"
#include "engine/place/place_rule.h"
#include "engine/plan/filing_places.h"
#include "platform/quitting.h"

namespace quorvel {
namespace {

// What every proposal of one call shares.
struct ApplyRun {
  const Database& db;
  const Settings& settings;
  const std::filesystem::path& home;
  const PlaceRoots places;
  ProtectionMatcher matcher;
  std::string session_id;
  SessionKind kind;
  Approval approval;
  const Clock& clock;
};

Status apply_one(const ApplyRun& run, const Proposal& p, RecentUse& use, ApplyOutcome& outcome) {
  const std::string name = p.new_name.value_or(p.name);
  auto held = hold_at_gate(run.db, p, run.approval, use);
  if (!held) return held.error();
  if (*held) {
    ++outcome.held;
    if (!outcome.held_reason) outcome.held_reason = (*held)->sentence;
    // The user asked for this very move: say why it waits.
    if (run.approval == Approval::item_by_item) outcome.failed.push_back({name, (*held)->sentence});
    return {};
  }
  if (auto refusal = readiness_refusal(run.db, run.matcher, p, run.clock.now_unix())) {
    return fail_proposal(run.db, p.id, name, *refusal, outcome.failed);
  }
  // Nothing to move, so nothing to record: undo would otherwise "put back" the item onto itself.
  if (is_already_in_place(p.src, p.dest_dir, name)) {
    return fail_proposal(run.db, p.id, name, std::string(folder_texts::kAlreadyThere), outcome.failed);
  }
  // carry_out moves the item planned, in the folder planned, or nothing (a proposal planned before
  // sources were kept is taken as it is).
  auto planned = planned_source(run.db, p.id);
  if (!planned) return planned.error();
  // Journalled first: a crash between the rename and its record is settled at the next start.
  const OperationSteps<ProposalMove> steps{
      is_folder_proposal(p) ? Error{std::string(apply_texts::kFolderGone), ErrorKind::gone} : file_gone(),
      [&](int64_t) { return move_proposal_item(p, name); },
      [](const ProposalMove& moved) { return std::holds_alternative<MoveOutcome>(moved); },
      [&](const ProposalMove& moved) {
        return record_applied_move(run.db, run.session_id, run.kind, p, std::get<MoveOutcome>(moved), run.clock);
      }};
  // Whatever planned it and whenever, carry_out moves a file only out of and into places files may
  // be organised from and sent to, and never the program's own files.
  auto carried = carry_out(IntentLedger{run.db, run.places}, proposal_move_intent(p, run.session_id, *planned), steps);
  if (!carried) {
    if (!is_refused_untouched(carried.error())) return carried.error();
    return fail_proposal(run.db, p.id, name, carried.error().message, outcome.failed);
  }
  if (!carried->recorded) return carried->recorded;
  const ProposalMove& moved = carried->outcome;
  if (const auto* twin = std::get_if<IdenticalExists>(&moved)) {
    const auto archive_month = archive_month_folder(run.settings, run.home, run.clock.now_unix());
    if (auto converted = turn_into_duplicate(run.db, p.id, twin->path, archive_month); !converted) return converted;
    outcome.failed.push_back({name, std::string(apply_texts::kAlreadyFiled)});
    return {};
  }
  if (const auto* error = std::get_if<Error>(&moved)) return fail_proposal(run.db, p.id, name, error->message, outcome.failed);
  ++outcome.done;
  return {};
}

// The proposal while it is still pending, none otherwise, with what other programs use renewed
// for its item: read again when that let the connection go.
Result<std::optional<Proposal>> pending_at_gate(const Database& db, const std::string& id, RecentUse& use) {
  for (bool renewed = false;; renewed = true) {
    auto found = get_proposal(db, id);
    if (!found) return found.error();
    if (!*found || (*found)->status != ProposalStatus::pending) return std::optional<Proposal>();
    if (renewed || !use.renew(db, (*found)->src)) return found;
  }
}

Result<ApplyOutcome> apply_in_session(const ApplyRun& run, const std::vector<std::string>& ids) {
  ApplyOutcome outcome;
  RecentUse use(run.clock);
  BatchLog log(run.db);
  for (const auto& id : ids) {
    if (quitting()) break;  // each move made so far is recorded
    log.check_room();
    auto found = pending_at_gate(run.db, id, use);
    if (!found) return found.error();
    if (!*found) continue;
    if (auto applied = apply_one(run, **found, use, outcome); !applied) return applied.error();
  }
  if (outcome.done > 0) {
    outcome.session_id = run.session_id;
    return outcome;
  }
  auto removed = drop_session_if_empty(run.db, run.session_id);
  if (!removed) return removed.error();
  return outcome;
}

}  // namespace

Result<ApplyOutcome> apply_proposals(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                     const std::vector<std::string>& ids, const SessionRequest& request,
                                     const Clock& clock) {
  auto rules = list_rules(db);
  if (!rules) return rules.error();
  PlaceRoots places{home};
  places.add_filed_into(filing_places(settings, *rules, home));
  auto session = create_session(db, request.kind, request.label, clock);
  if (!session) return session.error();
  const ApplyRun run{db,       settings,     home,           std::move(places), build_protection_matcher(settings, home),
                     *session, request.kind, request.approval, clock};
  auto outcome = apply_in_session(run, ids);
  db.truncate_journal();  // after a batch the log holds no disk space
  return outcome;
}

}  // namespace quorvel
