#include "lifeadmin/scan/dated_docs_scan.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/db/markers.h"
#include "app/db/query.h"
#include "app/events/events.h"
#include "app/log/app_log.h"
#include "engine/inspect/file_history_rows.h"
#include "engine/known_folders/protection.h"
#include "engine/plan/plan_paths.h"
#include "lifeadmin/dates/date_detector.h"
#include "lifeadmin/dates/document_record_reader.h"
#include "lifeadmin/dates/record_items.h"
#include "lifeadmin/dates/payments.h"
#include "lifeadmin/dates/settle_bills.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/moved/document_walk.h"
#include "lifeadmin/moved/moved_documents.h"
#include "lifeadmin/refresh/deadline_rows.h"
#include "lifeadmin/scan/dated_docs_extensions.h"
#include "lifeadmin/scan/flat_texts.h"
#include "platform/threads/clear_on_exit.h"
#include "understand/kinds/file_name_parts.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/standard_folders.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kWalkEntryLimit = 200'000;
constexpr uint64_t kLargestDocument = 41'943'040;
constexpr int64_t kReadingBudgetSeconds = 25;
constexpr std::string_view kUpdatedEvent = "quorvel://updated";

struct ScanCandidate {
  fs::path path;
  uint64_t size = 0;
  int64_t modified = 0;
};

// Looks for documents of deadlines that were moved; true when rows were relinked.
bool relink_moved_documents(const DatedDocsScanContext& context, const Settings& settings) {
  std::vector<MissingDocument> candidates;
  {
    DbGuard db = context.state.lock_db();
    auto missing = missing_deadline_documents(*db, local_today(context.clock), false, context.clock);
    if (missing) candidates = std::move(*missing);
  }
  if (candidates.empty()) return false;
  const auto roots = moved_document_roots(context.home, settings.watched, candidates);
  const auto moves =
      find_moved_documents(candidates, roots, context.home, context.desktop_search, context.placeholders);
  write_app_log(fmt::format("dates: {} document(s) missing, found {}", candidates.size(), moves.size()));
  if (moves.empty()) return false;
  DbGuard db = context.state.lock_db();
  return relink_moved_deadlines(*db, moves).ok();
}

std::vector<fs::path> scan_roots(const fs::path& home) {
  const StandardFolders standard = read_standard_folders(home);
  std::vector<fs::path> folders = {standard[StandardFolder::Documents], standard[StandardFolder::Desktop]};
  for (const fs::path& entry : list_folder_entries(home)) {
    if (!lower_case(file_name_text(entry)).starts_with("onedrive")) continue;
    folders.push_back(entry / "Documents");
    folders.push_back(entry / "Desktop");
  }
  std::erase_if(folders, [](const fs::path& folder) { return !is_existing_folder(folder); });
  return folders;
}

// A never-touch pattern matching the file's name or the name of any folder above it.
bool is_never_touched(const ProtectionMatcher& matcher, const fs::path& path) {
  for (fs::path at = path; at.has_relative_path(); at = at.parent_path()) {
    if (protection_matcher_matches(matcher.never_touch, lower_case(file_name_text(at)))) return true;
  }
  return false;
}

std::optional<ScanCandidate> scan_candidate(const fs::path& entry, const struct stat& info, const std::string& name,
                                            const ProtectionMatcher& matcher, const CloudPlaceholders& placeholders) {
  if (name.starts_with('.') || !is_dated_docs_extension(split_file_name(name).extension)) return std::nullopt;
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size > kLargestDocument || placeholders.is_placeholder(entry) || is_never_touched(matcher, entry)) {
    return std::nullopt;
  }
  return ScanCandidate{entry, size, info.st_mtime > 0 ? static_cast<int64_t>(info.st_mtime) : 0};
}

std::vector<ScanCandidate> find_scan_candidates(const std::vector<fs::path>& roots, const ProtectionMatcher& matcher,
                                                const CloudPlaceholders& placeholders) {
  std::vector<ScanCandidate> candidates;
  walk_document_folders(roots, kWalkEntryLimit, [&](const fs::path& entry, const std::string& name,
                                                    const struct stat& info) {
    if (auto candidate = scan_candidate(entry, info, name, matcher, placeholders)) {
      candidates.push_back(std::move(*candidate));
    }
  });
  return candidates;
}

bool already_read(const Database& db, const std::string& path, const ScanCandidate& c) {
  auto row = query_optional_integer(db, "SELECT 1 FROM dated_docs WHERE path = ?1 AND size = ?2 AND modified = ?3",
                                    path, static_cast<int64_t>(c.size), c.modified);
  return row && *row;
}

// The text the index holds for the document as it is now, if any.
std::optional<std::string> indexed_text(const Database& db, const ScanCandidate& c) {
  auto row = load_cached_file_row(db, c.path);
  if (!row || !*row || (*row)->size != static_cast<int64_t>(c.size) || !(*row)->text) return std::nullopt;
  return (*row)->text;
}

// A document read, waiting to be stored.
struct ReadDocument {
  ScanCandidate candidate;
  std::string path;
  std::optional<std::string> text;
};

// Stores the document's dates, a paid document settling the bills it pays instead; the document
// counts as read only when every step succeeded, so that one that failed is read again next
// time. Answers the number of dates stored.
int store_document(const Database& db, const ReadDocument& document, const DatedDocsScanContext& context,
                   OpenBillCache& open_bills) {
  const std::string& path = document.path;
  const std::optional<std::string>& text = document.text;
  int stored = 0;
  bool complete = true;
  if (text) {
    std::vector<DetectedDate> items = detect_document_dates(path, *text, context.clock);
    relabel_customer_payments(items, *text, load_own_businesses(db));
    const DocumentRecord record = read_document_record(path, *text, items, context.clock);
    apply_record_to_items(record, items);
    if (may_settle(record) && !settle_bills_paid_by(db, path, record, items, context.clock, open_bills)) return 0;
    const DocumentDetails details = items.empty() ? DocumentDetails{} : document_details(path, *text);
    for (const DetectedDate& item : items) {
      if (upsert_deadline(db, path, item, details, context.clock, context.placeholders)) {
        ++stored;
      } else {
        complete = false;
      }
    }
    if (!items.empty()) {
      (void)store_document_details(db, path, details);
      if (!ask_about_own_bills(db, path, record, context.clock)) complete = false;
    }
  }
  if (complete) {
    (void)db.execute("INSERT OR REPLACE INTO dated_docs (path, size, modified) VALUES (?1, ?2, ?3)", path,
                     static_cast<int64_t>(document.candidate.size), document.candidate.modified);
  }
  return stored;
}

// Whether the document speaks of a payment; read without its dates, which that does not depend on.
bool speaks_of_payment(const ReadDocument& document, const Clock& clock) {
  return may_settle(read_document_record(document.path, *document.text, {}, clock));
}

struct ReadingTally {
  int64_t found = 0;
  int64_t left = 0;
};

// The document with its text; none when it was read before in this state, is left for later
// (budget or text recognition used up), and counted in `tally.left` when left.
std::optional<ReadDocument> read_candidate(const DatedDocsScanContext& context, const ScanCandidate& c,
                                           int64_t started, ReadingTally& tally) {
  const std::string path = utf8::lossy(c.path.native());
  {
    DbGuard db = context.state.lock_db();
    if (already_read(*db, path, c)) return std::nullopt;
  }
  if (context.clock.uptime_seconds() - started > kReadingBudgetSeconds) {
    ++tally.left;
    return std::nullopt;
  }
  std::optional<std::string> text;
  {
    DbGuard db = context.state.lock_db();
    text = indexed_text(*db, c);
  }
  if (!text) {
    ExtractOutcome extracted = context.extract(c.path, split_file_name(file_name_text(c.path)).extension, c.size);
    if (extracted.kind == ExtractOutcome::Kind::OcrBudgetSpent) {
      ++tally.left;  // not recorded: it comes back next time
      return std::nullopt;
    }
    if (extracted.has_text()) text = utf8::lossy(extracted.text);
  }
  return ReadDocument{c, path, std::move(text)};
}

void store(const DatedDocsScanContext& context, const ReadDocument& document, OpenBillCache& open_bills,
           ReadingTally& tally) {
  DbGuard db = context.state.lock_db();
  tally.found += store_document(*db, document, context, open_bills);
}

// Reads the existing documents for dates; answers the number of dates stored.
int64_t read_existing_documents(const DatedDocsScanContext& context, const Settings& settings) {
  const ProtectionMatcher matcher = build_protection_matcher(settings, context.home);
  const int64_t started = context.clock.uptime_seconds();
  ReadingTally tally;
  OpenBillCache open_bills;
  // Documents that speak of a payment are stored last, so that they meet the bills read in the
  // same scan.
  std::vector<ReadDocument> paid;
  for (const ScanCandidate& c : find_scan_candidates(scan_roots(context.home), matcher, context.placeholders)) {
    auto document = read_candidate(context, c, started, tally);
    if (!document) continue;
    if (document->text && speaks_of_payment(*document, context.clock)) {
      paid.push_back(std::move(*document));
      continue;
    }
    store(context, *document, open_bills, tally);
  }
  for (const ReadDocument& document : paid) store(context, document, open_bills, tally);
  {
    DbGuard db = context.state.lock_db();
    (void)save_setting_value(*db, "dated_docs_left", std::to_string(tally.left));
  }
  if (tally.found > 0) write_app_log(fmt::format("dates: {} found in existing documents", tally.found));
  return tally.found;
}

}  // namespace

void run_dated_documents_scan(const DatedDocsScanContext& context, std::atomic<bool>& running) {
  const ClearOnExit clear_when_done(running);
  const Settings settings = context.state.current_settings();
  bool changed = false;
  // In privacy mode no text is read, so the flat ones wait for it to end.
  if (!settings.privacyMode) {
    changed = reread_flat_texts(context.state, context.clock, context.placeholders, context.extract) > 0;
  }
  changed = relink_moved_documents(context, settings) || changed;
  int64_t found = 0;
  if (settings.readExistingDates && !settings.privacyMode) found = read_existing_documents(context, settings);
  if (found > 0 || changed) (void)emit_event(kUpdatedEvent, nullptr);
}

}  // namespace quorvel
