/*
 * A typed query is first checked for a meeting phrase. Exactly one meeting of that title sends the
 * part before the phrase to the search with an upper time bound, several are an error, and none
 * leaves the whole query to be read as words. Only this last path merges in moved files. Both
 * entry points take the lock once and hand the open database to helpers that do not lock.
 */
#include "search/search/search_files.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "search/search/file_search.h"
#include "search/search/local_dates.h"
#include "search/search/moved_files.h"
#include "search/search/search_interpretation.h"
#include "util/text/ascii_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// The spaces on both sides make it a whole word and demand text in front, so a query that begins
// with "before" has no meeting phrase.
constexpr std::string_view kBefore = " before ";

struct Meeting {
  std::string title;
  int64_t starts = 0;
};

// Byte offset of the last " before " (ASCII case ignored), if any.
std::optional<size_t> last_meeting_phrase(std::string_view query) {
  std::optional<size_t> found;
  // Adding to `at` rather than subtracting from the size keeps a query shorter than the phrase
  // from wrapping below zero. Later matches overwrite earlier ones, so "agenda before lunch before
  // board review" splits at the second "before".
  for (size_t at = 0; at + kBefore.size() <= query.size(); ++at) {
    if (equals_ascii_ci(query.substr(at, kBefore.size()), kBefore)) found = at;
  }
  return found;
}

// Two rows are enough to tell a unique title from an ambiguous one.
Result<std::vector<Meeting>> meetings_titled(const Database& db, std::string_view title) {
  std::vector<Meeting> meetings;
  auto done = db.for_each_row(
      "SELECT title, starts FROM context_events WHERE lower(title)=lower(?1) LIMIT 2",
      [&](const Statement& row) { meetings.push_back(Meeting{row.text(0), row.integer(1)}); }, title);
  if (!done) return done.error();
  return meetings;
}

}  // namespace

Result<SearchResult> search_files(AppState& state, std::string_view query, const Clock& clock,
                                  const std::filesystem::path& home) {
  DbGuard db = state.lock_db();
  if (const auto phrase = last_meeting_phrase(query)) {
    const std::string_view title = trim_white_space(query.substr(*phrase + kBefore.size()));
    // With nothing after the phrase there is no title to look up, and the query is searched as
    // plain words.
    if (!title.empty()) {
      auto meetings = meetings_titled(*db, title);
      if (!meetings) return meetings.error();
      if (meetings->size() > 1) {
        return fail("More than one meeting has this title. Choose a dated meeting from Calendar context.");
      }
      if (meetings->size() == 1) {
        const Meeting& meeting = meetings->front();
        return search_before_start(*db, query.substr(0, *phrase), meeting.title, meeting.starts, clock);
      }
    }
  }
  const SearchInterpretation read = interpret_query(query, clock);
  auto hits = run_file_search_with_retry(*db, read);
  if (!hits) return hits.error();
  // Without terms there is no old name to match, and matching_moves cannot build its condition.
  if (!read.terms.empty()) {
    hits = add_moved_files(*db, read.terms, std::move(*hits), home);
    if (!hits) return hits.error();
  }
  return SearchResult{read.labels, std::move(*hits)};
}

Result<SearchResult> search_before_event(AppState& state, std::string_view query, std::string_view event_id,
                                         const Clock& clock) {
  DbGuard db = state.lock_db();
  std::optional<Meeting> meeting;
  auto done = db->for_each_row(
      "SELECT title,starts FROM context_events WHERE id=?1",
      [&](const Statement& row) {
        // Meeting stays empty when no row arrives, which is how an unknown id is told apart below.
        if (!meeting) meeting = Meeting{row.text(0), row.integer(1)};
      },
      event_id);
  if (!done) return done.error();
  if (!meeting) return refusal("Query returned no rows");
  return search_before_start(*db, query, meeting->title, meeting->starts, clock);
}

Result<SearchResult> search_before_start(const Database& db, std::string_view query, std::string_view title,
                                         int64_t start, const Clock& clock) {
  SearchInterpretation read = interpret_query(query, clock);
  // The tighter bound wins: a window ending today is kept for a meeting tomorrow, while a query
  // without an upper bound ends at the meeting's start.
  read.to = read.to ? std::min(*read.to, start) : start;
  read.labels.push_back(fmt::format("Modified before {} \u00b7 {} (file modification time, not download time)", title,
                                    local_day_time_label(start)));
  auto hits = run_file_search_with_retry(db, read);
  if (!hits) return hits.error();
  return SearchResult{std::move(read.labels), std::move(*hits)};
}

}  // namespace quorvel
