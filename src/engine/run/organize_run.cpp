#include "engine/run/organize_run.h"
#include "engine/folders/folder_plan_texts.h"
#include "platform/quitting.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/db/connection_lock.h"
#include "app/db/markers.h"
#include "app/log/app_log.h"
#include "engine/apply/apply_proposals.h"
#include "engine/apply/apply_texts.h"
#include "engine/apply/record_failed_moves.h"
#include "engine/fsops/already_in_place.h"
#include "engine/fsops/created_folders.h"
#include "engine/fsops/source_identity.h"
#include "engine/folders/in_use.h"
#include "engine/folders/relied_on.h"
#include "engine/index/file_index.h"
#include "engine/learning/learning_context.h"
#include "engine/learning/own_businesses.h"
#include "engine/learning/review_blockers.h"
#include "engine/plan/plan_file_destination.h"
#include "engine/place/place_rule.h"
#include "engine/plan/filing_places.h"
#include "engine/run/duplicates.h"
#include "engine/run/inspection_pool.h"
#include "engine/run/path_mentions.h"
#include "engine/run/run_queries.h"
#include "engine/run/run_texts.h"
#include "engine/store/planned_sources.h"
#include "engine/store/proposal_asking.h"
#include "engine/store/proposal_store.h"
#include "engine/waiting/waiting_list.h"
#include "engine/walk/folder_walk.h"
#include "platform/usable_cores.h"
#include "understand/kinds/doc_category.h"
#include "understand/ocr/walk_order_ocr_budget.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

// How long after an undo the proposal says it was undone a moment ago.
constexpr int64_t kRecentUndoSeconds = 600;
constexpr int64_t kCameBackSeconds = 10800;

// Everything one run carries from step to step.
struct Run {
  const Database& db;
  const Settings& settings;
  const std::filesystem::path& home;
  const OrganizeRunOptions& options;
  LearningContext context;
  std::set<std::string> ignored;
  PutBackFiles put_back;
  WalkResult walk;
  std::vector<FileRecord> records;
  std::vector<std::string> organize_ids;
  std::vector<std::string> chosen;
  std::vector<int64_t> moving_file_ids;  // the index rows of the chosen files
  std::vector<std::string> categories;
  RunSummary summary;
  // Paths no indexed text mentions, known before recording; none when not worth building.
  std::optional<PathMentions> mentions;
};

// The user's own businesses, inferred again when this run met invoices or receipts with text;
// their invoices and receipts are then planned again.
Status settle_own_businesses(Run& run) {
  auto is_bill = [](const FileRecord& r) {
    return r.classification.category == DocCategory::Invoice || r.classification.category == DocCategory::Receipt;
  };
  std::vector<DocumentText> fresh;
  for (const auto& record : run.records) {
    if (is_bill(record) && record.text && !record.text->empty()) fresh.emplace_back(record.path.string(), *record.text);
  }
  if (!fresh.empty()) {
    auto indexed = load_invoice_receipt_texts(run.db);
    if (!indexed) return indexed.error();
    std::set<std::string> fresh_paths;
    for (const auto& [path, text] : fresh) fresh_paths.insert(path);
    std::vector<DocumentText> documents;
    for (auto& document : *indexed) {
      if (!fresh_paths.count(document.first)) documents.push_back(std::move(document));
    }
    documents.insert(documents.end(), fresh.begin(), fresh.end());
    auto overrides = load_business_ownership(run.db);
    if (!overrides) return overrides.error();
    OwnBusinesses inferred = infer_own_businesses(documents, run.context.companies, *overrides);
    if (inferred.own_keys != run.context.own_businesses.own_keys) {
      run.context.own_businesses = std::move(inferred);
      for (auto& record : run.records) {
        if (!is_bill(record) || record.is_folder) continue;
        const std::optional<std::string_view> text =
            record.text && !record.text->empty() ? std::optional<std::string_view>(*record.text) : std::nullopt;
        record.plan = plan_file_destination(record, record.classification, text, run.context);
      }
    }
  }
  // The inferred businesses are worked out again next run; the failure is only logged.
  if (auto saved = save_setting_value(run.db, "own_businesses", own_businesses_marker_text(run.context.own_businesses));
      !saved) {
    write_app_log("organize: couldn't save the own businesses: " + saved.error().message);
  }
  return {};
}

void mark_came_back(Run& run) {
  for (auto& record : run.records) {
    if (!record.plan.planned()) continue;
    const auto moved_away =
        last_move_away(run.db, record.path.string(), static_cast<int64_t>(record.size), record.arrived);
    if (moved_away && record.arrived - *moved_away <= kCameBackSeconds) {
      record.plan = FilePlan::stays(std::string(run_texts::kCameBack));
    }
  }
}

// A plan that would move a file onto itself (its destination is, by real path, the folder it is
// in, and its name stays), or a folder into itself, leaves it where it is: a rule or a link can
// name the item's own folder.
void keep_what_is_in_place(Run& run) {
  for (auto& record : run.records) {
    if (!record.plan.planned()) continue;
    if (is_already_in_place(record.path, *record.plan.destination, record.plan.new_name.value_or(record.name))) {
      record.plan = FilePlan::stays(std::string(folder_texts::kAlreadyThere));
    }
    if (goes_into_itself(record.path, *record.plan.destination)) {
      record.plan = FilePlan::stays(std::string(apply_texts::kFolderIntoItself));
    }
  }
}

// Whatever another program uses or relies on, or the user's own set-up names, waits for the user,
// however the plan was made (a rule, a habit, a duplicate of a named key): the reason goes first.
// The move gate looks at the use again right before a move.
void ask_where_relied_on(Run& run, const UserSetupNames& setup) {
  if (std::ranges::none_of(run.records, [](const FileRecord& r) { return r.plan.planned(); })) return;
  UseSnapshot use;
  std::vector<std::vector<AskingReason>> relied(run.records.size());
  // Reads /proc, walks planned folders and may ask git: no database, so everyone else is answered.
  without_connection(run.db, [&] {
    use = UseSnapshot::now();
    for (size_t i = 0; i < run.records.size(); ++i) {
      if (run.records[i].plan.planned()) relied[i] = relied_on_reasons(run.records[i], setup);
    }
  });
  for (size_t i = 0; i < run.records.size(); ++i) {
    FileRecord& record = run.records[i];
    if (!record.plan.planned()) continue;
    std::vector<AskingReason> reasons = std::move(relied[i]);
    if (auto used = use.use_of(record.path)) reasons.push_back(*used);
    for (const AskingReason reason : reasons) {
      if (std::ranges::find(record.plan.asking, reason) != record.plan.asking.end()) continue;
      record.plan.asking.push_back(reason);
      record.plan.reasons.insert(record.plan.reasons.begin(), std::string(asking_sentence(reason)));
      record.plan.always = false;
    }
  }
}

FileIndexRecord index_record_of(const FileRecord& record, int64_t now) {
  const bool organized = record.plan.planned() && record.plan.kind == ProposalKind::organize;
  FileIndexRecord row;
  row.path = record.path;
  row.name = record.name;
  row.ext = record.ext;
  row.kind = record.classification.kind;
  row.category = organized ? record.plan.category
                           : std::string(category_label(record.classification.category, record.classification.kind));
  row.vendor = record.classification.vendor;
  row.project = organized ? record.plan.company : std::nullopt;
  row.size = static_cast<int64_t>(record.size);
  row.modified = record.modified.value_or(0);
  row.hash = record.hash;
  row.text = record.text;
  row.seen_at = now;
  return row;
}

Proposal proposal_of(const FileRecord& record, int64_t now) {
  const FilePlan& plan = record.plan;
  Proposal p;
  p.id = new_uuid_v4();
  p.kind = plan.kind;
  p.src = record.path.string();
  p.name = record.name;
  p.dest_dir = *plan.destination;
  p.new_name = plan.new_name;
  p.category = plan.category;
  p.file_kind = record.classification.kind;
  p.reasons = plan.reasons;
  p.confidence = plan.confidence;
  p.size = static_cast<int64_t>(record.size);
  p.created_at = now;
  p.pref_key = plan.pref_key;
  p.duplicate_of = plan.duplicate_of;
  p.qualifier = plan.qualifier;
  p.rule_id = plan.rule_id;
  return p;
}

// A destination the user chose for this file earlier survives the file being planned again.
void keep_user_correction(Proposal& proposal, const Proposal& corrected) {
  proposal.dest_dir = corrected.dest_dir;
  proposal.new_name = corrected.new_name;
  proposal.confidence = 100;
  proposal.user_chose = true;
  proposal.rule_id.reset();
  proposal.reasons.insert(proposal.reasons.begin(), std::string(apply_texts::kYouChose));
}

// A plan the user is already shown keeps its proposal's id.
void keep_shown_id(Proposal& proposal, const std::vector<ShownProposal>& shown) {
  for (const ShownProposal& before : shown) {
    if (before.kind == proposal_kind_word(proposal.kind) && before.dest_dir == proposal.dest_dir &&
        before.new_name == proposal.new_name) {
      proposal.id = before.id;
      return;
    }
  }
}

// A file the user put back stays for the user to decide, however sure the plan is; so does one
// whose reasons promise to ask first, whatever its confidence or habit.
bool chosen_automatically(const Run& run, const FileRecord& record, bool put_back, bool blocked) {
  const FilePlan& plan = record.plan;
  const unsigned threshold = run.settings.autoThreshold;
  if (put_back || blocked || !plan.asking.empty()) return false;
  switch (plan.kind) {
    case ProposalKind::organize:
      return plan.always || (plan.confidence >= threshold && (plan.confidence >= 95 || !plan.ask_first));
    case ProposalKind::cleanup:
      return threshold <= 100 && run.settings.autoCleanup && plan.confidence >= 93;
    case ProposalKind::duplicate:
      return threshold <= 100 && run.settings.autoCleanup && plan.confidence >= 97;
  }
  return false;
}

Status record_skip(Run& run, const FileRecord& record) {
  run.summary.untouched += 1;
  run.summary.skipped.push_back({record.name, record.plan.skip_reason()});
  auto held = file_waiting_from_skip(run.db, record.path.string(), record.name, record.plan.skip_reason(),
                                     record.held_duplicate_of, record.arrived);
  if (!held) return held.error();
  if (*held && record.held_duplicate_of) {
    run.summary.alreadyHave.push_back({record.name, record.path.string(), *record.held_duplicate_of});
  }
  return {};
}

// `corrected`: the file's pending proposal whose destination the user chose; the new proposal
// keeps that choice and waits for the user instead of moving by itself.
Status record_proposal(Run& run, const FileRecord& record, const std::optional<Proposal>& corrected,
                       const std::vector<ShownProposal>& shown, int64_t now) {
  const std::string src = record.path.string();
  if (auto cleared = clear_waiting_for_planned(run.db, src); !cleared) return cleared;
  Proposal proposal = proposal_of(record, now);
  if (corrected) keep_user_correction(proposal, *corrected);
  keep_shown_id(proposal, shown);
  const bool unmentioned = run.mentions && !run.mentions->may_be_mentioned(src);
  auto blockers = list_auto_move_blockers(run.db, proposal, run.settings.privacyMode || unmentioned);
  if (!blockers) return blockers.error();
  std::vector<std::string> reasons;
  std::vector<AskingReason> asking = record.plan.asking;
  for (const AskedReason& blocker : *blockers) {
    reasons.push_back(blocker.sentence);
    asking.push_back(blocker.reason);
  }
  reasons.insert(reasons.end(), proposal.reasons.begin(), proposal.reasons.end());
  if (auto folder = run.walk.opened_from.find(record.path); folder != run.walk.opened_from.end()) {
    reasons.push_back(fmt::format(fmt::runtime(run_texts::kSortedOutOf), folder->second));
  }
  const auto put_back = run.put_back.find({src, static_cast<int64_t>(record.size)});
  const bool held = put_back != run.put_back.end();
  if (held) {
    const bool moment_ago = put_back->second >= run.context.now - kRecentUndoSeconds;
    reasons.insert(reasons.begin(), std::string(moment_ago ? run_texts::kUndoneMoment : run_texts::kUndoneEarlier));
  }
  proposal.reasons = std::move(reasons);
  if (auto insert = insert_proposal(run.db, proposal); !insert) return insert;
  if (auto kept = remember_asking(run.db, proposal.id, asking); !kept) return kept;
  if (const auto source = source_identity(record.path)) {
    if (auto kept = remember_planned_source(run.db, proposal.id, *source); !kept) return kept;
  }

  run.summary.proposals += 1;
  run.categories.push_back(proposal.category);
  if (proposal.kind == ProposalKind::organize) {
    run.organize_ids.push_back(proposal.id);
  } else {
    (proposal.kind == ProposalKind::cleanup ? run.summary.cleanup : run.summary.duplicates) += 1;
    run.summary.reclaimableBytes += record.size;
  }
  if (!corrected && chosen_automatically(run, record, held, !blockers->empty())) run.chosen.push_back(proposal.id);
  return {};
}

bool may_move(const Run& run) { return run.options.may_apply && !run.settings.paused; }

// Writes the record's proposal, skip or waiting entry.
Status record_plan(Run& run, const FileRecord& record, int64_t now) {
  const std::string src = record.path.string();
  if (run.ignored.count(src)) {
    run.summary.untouched += 1;
    return {};
  }
  auto corrected = corrected_pending_proposal(run.db, src);
  if (!corrected) return corrected.error();
  auto shown = take_replaced_proposals(run.db, src);
  if (!shown) return shown.error();
  if (!record.plan.planned()) return record_skip(run, record);
  return record_proposal(run, record, *corrected, *shown, now);
}

// Indexes every record and writes its plan. A file chosen to move by itself gets its full-text row
// only after the moves (write_moved_full_text), with its final path: written now, it would be
// written again by its move.
Status record_files(Run& run) {
  const int64_t now = run.context.now;
  for (auto& record : run.records) {
    auto id = upsert_file_record(run.db, index_record_of(record, now));
    if (!id) return id.error();
    const size_t chosen_before = run.chosen.size();
    if (auto written = record_plan(run, record, now); !written) return written;
    if (run.chosen.size() > chosen_before && may_move(run)) {
      run.moving_file_ids.push_back(*id);
      // An older row of the file would keep its old path in the index until then.
      if (auto dropped = run.db.execute("DELETE FROM files_fts WHERE rowid = ?1", *id); !dropped) return dropped.error();
    } else if (auto indexed = refresh_file_index(run.db, *id); !indexed) {
      return indexed;
    }
  }
  return {};
}

// The paths that will get a proposal, checked against every text that can be stored while they are
// recorded: the texts already stored and the texts this run stores. For a single proposal one
// search of the database costs less than reading every text.
Status find_unmentioned_paths(Run& run) {
  if (run.settings.privacyMode) return {};
  std::vector<std::string> planned;
  for (const auto& record : run.records) {
    std::string src = record.path.string();
    if (record.plan.planned() && !run.ignored.count(src)) planned.push_back(std::move(src));
  }
  if (planned.size() < 2) return {};
  PathMentions mentions(planned);
  auto read = run.db.for_each_row("SELECT text FROM files WHERE text IS NOT NULL",
                                  [&](const Statement& row) { mentions.scan(row.text(0)); });
  if (!read) return read;
  for (const auto& record : run.records) {
    if (record.text) mentions.scan(*record.text);
  }
  run.mentions = std::move(mentions);
  return {};
}

// One commit for the whole recording step keeps the full-text index fast; what was recorded
// before a failure is still committed, as each row would have been on its own. When the commit
// itself fails nothing of the step stays, and the error says so.
Status record_files_in_one_commit(Run& run) {
  auto transaction = Transaction::begin(run.db);
  if (!transaction) return transaction.error();
  Status recorded = find_unmentioned_paths(run);
  if (recorded) recorded = record_files(run);
  const Status committed = transaction->commit();
  if (recorded) return committed;
  if (committed) return recorded;
  return fail(recorded.error().message + "; " + committed.error().message);
}

Status apply_chosen(Run& run) {
  if (!may_move(run) || run.chosen.empty() || quitting()) return {};
  auto outcome = apply_proposals(run.db, run.settings, run.home, run.chosen,
                                 {SessionKind::automatic, std::string(run_texts::kAutoLabel), Approval::unattended},
                                 run.options.clock);
  if (!outcome) return outcome.error();
  run.summary.autoApplied = outcome->done;
  run.summary.sessionId = outcome->session_id;
  if (auto failed = record_failed_moves(run.db, run.chosen, run.summary.moveFailures, run.options.clock); !failed) {
    return failed;
  }
  for (auto it = run.walk.expanded_folders.rbegin(); it != run.walk.expanded_folders.rend(); ++it) {
    remove_folder_if_empty(*it);
  }
  return {};
}

// The full-text rows of the files chosen to move, in one commit, each at its path after the moves
// (or where it stayed); written whether or not applying went through.
Status write_moved_full_text(const Run& run) {
  if (run.moving_file_ids.empty()) return {};
  return run.db.transaction([&]() -> Status {
    for (const int64_t id : run.moving_file_ids) {
      if (auto indexed = refresh_file_index(run.db, id); !indexed) return indexed;
    }
    return {};
  });
}

Status count_review(Run& run) {
  for (const auto& id : run.organize_ids) {
    auto proposal = get_proposal(run.db, id);
    if (!proposal) return proposal.error();
    if (*proposal && (*proposal)->status == ProposalStatus::pending) run.summary.review += 1;
  }
  return {};
}

// First-seen times decided during inspection, stored in one commit; like a failed store during
// inspection, a failure only means the files count as newly arrived again next time.
void store_arrivals(Run& run, const std::vector<std::optional<InspectedItem>>& inspected) {
  auto transaction = Transaction::begin(run.db);
  if (!transaction) return;
  for (size_t i = 0; i < inspected.size(); ++i) {
    if (!inspected[i] || !inspected[i]->arrival) continue;
    const NewArrival& arrival = *inspected[i]->arrival;
    (void)store_first_seen(run.db, run.walk.items[i], arrival.size, arrival.first_seen);
  }
  (void)transaction->commit();
}

Status inspect_items(Run& run) {
  const auto& items = run.walk.items;
  std::vector<StoredFileFacts> stored;
  stored.reserve(items.size());
  for (const auto& item : items) stored.push_back(load_stored_file_facts(run.db, item));

  const ProtectionMatcher matcher = build_protection_matcher(run.settings, run.home);
  WalkOrderOcrBudget ocr_budget(items.size(), run.options.ocr_units, run.options.ocr_tool);
  const unsigned workers = run.options.workers.value_or(inspection_workers(items.size(), usable_cores()));
  // Reading files uses no database: the shared connection is let go meanwhile.
  std::vector<std::optional<InspectedItem>> inspected;
  without_connection(run.db, [&] {
    inspected = inspect_in_pool(
        items, stored, {run.context, matcher, run.options.clock, run.options.cloud_only, run.options.known_texts},
        ocr_budget, workers);
  });
  stored.clear();
  store_arrivals(run, inspected);
  // What was inspected before the program began quitting is still recorded.
  for (auto& item : inspected) {
    if (!item) {  // its inspection failed and is in the crash record
      run.summary.untouched += 1;
      continue;
    }
    if (auto* refused = std::get_if<NameReason>(&item->inspection)) {
      run.summary.untouched += 1;
      if (refused->kind == NameReason::Kind::Listed) run.summary.skipped.push_back(*refused);
      continue;
    }
    run.records.push_back(std::get<FileRecord>(std::move(item->inspection)));
  }
  return {};
}

// Whether the place rule lets a pass read the folder. One an earlier version stored outside the
// home and the user's drives, or in a system or hidden folder, is read no more.
bool organizable(const std::filesystem::path& folder, const PlaceRoots& roots) {
  auto usable = place_for(folder.native(), PlaceUse::organize, roots);
  if (!usable) write_app_log("organize: left alone: " + usable.error().message);
  return usable.ok();
}

// Whether the pass may take a walked item: the program's own files, and folders holding them, stay.
bool movable(const std::filesystem::path& item, const PlaceRoots& roots) {
  auto usable = movable_item(item, roots);
  if (!usable) write_app_log("organize: left alone: " + usable.error().message);
  return usable.ok();
}

// The watched folders a pass may read.
std::vector<std::filesystem::path> organizable_folders(const std::vector<std::string>& watched, const PlaceRoots& roots) {
  std::vector<std::filesystem::path> folders;
  for (const std::string& text : watched) {
    if (organizable(text, roots)) folders.emplace_back(text);
  }
  return folders;
}

// The paths handed to a pass whose folders it may read: a file arriving in a folder the rule
// refuses is not read; the item's own name (hidden or not) is the walk's to judge.
std::vector<std::filesystem::path> organizable_items(const std::vector<std::filesystem::path>& paths,
                                                     const PlaceRoots& roots) {
  std::vector<std::filesystem::path> items;
  for (const std::filesystem::path& path : paths) {
    if (organizable(path.parent_path(), roots)) items.push_back(path);
  }
  return items;
}

// What the user did to proposals and moves, read after the files so that what they did while the
// files were read counts.
Status read_user_marks(Run& run) {
  auto ignored = ignored_sources(run.db);
  if (!ignored) return ignored.error();
  run.ignored = std::move(*ignored);
  auto put_back = put_back_files(run.db);
  if (!put_back) return put_back.error();
  run.put_back = std::move(*put_back);
  return {};
}

Status prepare(Run& run) {
  if (auto pruned = prune_vanished_pending_proposals(run.db); !pruned) return pruned;
  auto context = build_learning_context(run.db, run.settings, run.home, run.options.clock, run.options.known_folders);
  if (!context) return context.error();
  run.context = std::move(*context);

  PlaceRoots roots{run.home};
  roots.add_filed_into(filing_places(run.settings, run.context.rules, run.home));
  const std::vector<std::filesystem::path> start = run.options.paths ? organizable_items(*run.options.paths, roots)
                            : collect_folder_files(organizable_folders(run.settings.watched, roots));
  auto choices = load_folder_choices(run.db);
  if (!choices) return choices.error();
  run.walk = walk_items(start, *choices, run.settings, run.home, build_protection_matcher(run.settings, run.home));
  std::erase_if(run.walk.items, [&](const std::filesystem::path& item) { return !movable(item, roots); });
  run.summary.scanned = run.walk.items.size();
  return {};
}

}  // namespace

Result<RunSummary> run_organize_pass(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                     const OrganizeRunOptions& options) {
  // Runs never overlap: a run holds its turn from start to end, and the connection for its steps.
  std::optional<SharedConnection::RunTurn> turn;
  if (SharedConnection* shared = shared_connection(db)) turn.emplace(*shared);
  Run run{db, settings, home, options, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  if (auto ready = prepare(run); !ready) return ready.error();
  if (auto inspected = inspect_items(run); !inspected) return inspected.error();
  if (auto marks = read_user_marks(run); !marks) return marks.error();
  if (auto settled = settle_own_businesses(run); !settled) return settled.error();
  HashCache hashes;
  UserSetupNames setup;
  // Start-up files, histories of many megabytes and `crontab -l`: read with the connection let go.
  without_connection(db, [&] { setup = read_user_setup_names(run.home); });
  mark_duplicates(db, run.records, run.context, setup, hashes);
  mark_newer_versions(run.records);
  mark_came_back(run);
  keep_what_is_in_place(run);
  ask_where_relied_on(run, setup);
  if (auto recorded = record_files_in_one_commit(run); !recorded) return recorded.error();
  run.summary.byCategory = order_by_category(run.categories);
  const Status applied = apply_chosen(run);
  const Status indexed = write_moved_full_text(run);
  if (!applied) return applied.error();
  if (!indexed) return indexed.error();
  if (auto counted = count_review(run); !counted) return counted.error();
  db.truncate_journal();  // between runs the log holds no disk space
  return std::move(run.summary);
}

}  // namespace quorvel
