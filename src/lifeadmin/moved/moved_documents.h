// Finding the documents of deadlines again after the user moved or renamed them outside the
// application: which documents are missing and due to be looked for, which folders to walk, the
// search itself (the desktop's file index plus a bounded walk, then a match by name, size and
// content fingerprint) and the repointing of the rows. The dated-documents scan runs the pipeline
// in the background, `locate_date` for one document. Looking up candidates and relinking need the
// database lock held by the caller; the search takes no lock and must run without it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"
#include "platform/desktop_search.h"
#include "understand/words/dates.h"

namespace quorvel {

// A deadline whose document cannot be found at its stored path.
struct MissingDocument {
  int64_t id = 0;
  std::string path;                        // where the document used to be
  std::optional<std::string> fingerprint;  // 32 hexadecimal characters
  std::optional<int64_t> size;             // the row's size
  std::optional<int64_t> indexed_size;     // without a row size: the size the file index knew at path

  bool operator==(const MissingDocument&) const = default;
};

struct DeadlineMove {
  std::string old_path;
  int64_t id = 0;
  std::string new_path;

  bool operator==(const DeadlineMove&) const = default;
};

// Undismissed deadlines dated from 60 days before today whose document is missing. Unless forced,
// one looked for less than 6 hours ago or missing for more than 30 days is passed over. Each
// candidate is stamped `looked_at` (and `missing_since` when unset) with the clock's time.
Result<std::vector<MissingDocument>> missing_deadline_documents(const Database& db, CalendarDate today, bool force,
                                                                const Clock& clock);

// The folders to walk: the usual document folders and cloud-drive folders of home, the watched
// folders, and the two nearest folders inside home above each missing document; only existing
// folders, none inside another.
std::vector<std::filesystem::path> moved_document_roots(const std::filesystem::path& home,
                                                        const std::vector<std::string>& watched,
                                                        const std::vector<MissingDocument>& candidates);

// The new place of each candidate that can be found, in candidate order. A candidate with a
// fingerprint matches a file of its size and fingerprint (a cloud-only placeholder by size and
// name); one without matches the only file of its name, when that file has any size known for it.
// Never fails: every file-system error only removes a possibility.
std::vector<DeadlineMove> find_moved_documents(const std::vector<MissingDocument>& candidates,
                                               const std::vector<std::filesystem::path>& roots,
                                               const std::filesystem::path& home, const DesktopSearch& desktop_search,
                                               const CloudPlaceholders& placeholders);

// Repoints each row to its new path (merged into a twin row of the same kind and date already
// there, which takes over its reminder marks), then the records that follow a moved file. The file
// index row moves only when the new path has none of its own. The first error ends the call; the
// moves before it stay.
Status relink_moved_deadlines(const Database& db, const std::vector<DeadlineMove>& moves);

// Folders no search enters: hidden ones, package bundles and build or dependency folders.
bool is_skipped_folder_name(std::string_view name);

}  // namespace quorvel
