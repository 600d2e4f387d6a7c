/*
 * Keeps the list of files that were left where they are, each with its kind, the reason and, for
 * some, a time to wait until. A skip sentence is matched to a kind, which decides whether the file
 * is filed with put_waiting or taken off the list. Reading the list also tidies it, dropping
 * entries whose files are gone. The public functions that touch the table first make sure it
 * exists, so they may be called in any order.
 */
#include "engine/waiting/waiting_list.h"

#include <array>
#include <filesystem>
#include <utility>

#include "app/db/database.h"
#include "app/db/row_reader.h"
#include "engine/store/stored_words.h"
#include "util/json_or_null.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// A word's position ties it to its WaitKind, so both must keep the same order. The words are
// stored in the table too: after renaming one, older rows would read as unsure. "failed" is also
// spelled out in the SQL of clear_waiting_for_planned.
constexpr std::array<const char*, 6> kWords = {"duplicate", "installer", "cameBack", "unsure", "never", "failed"};

// Lower-cased beginnings of the skip sentences that put a file on the list; the first match wins.
constexpr std::array<std::pair<std::string_view, WaitKind>, 6> kSkipPrefixes = {{
    {"same as the copy in", WaitKind::duplicate},
    {"just downloaded — an installer", WaitKind::installer},
    {"came back after quorvel moved it", WaitKind::came_back},
    {"not enough signals", WaitKind::unsure},
    {"low confidence", WaitKind::unsure},
    {"you asked quorvel never to move", WaitKind::never},
}};

// Counted from since: at 1,700,000,000 a duplicate waits until 1,700,086,400 and an installer
// until 1,700,003,600. The other kinds have no end time.
std::optional<int64_t> wait_until(WaitKind kind, int64_t since) {
  if (kind == WaitKind::duplicate) return since + 86'400;
  if (kind == WaitKind::installer) return since + 3'600;
  return std::nullopt;
}

// A path that can't be checked counts as missing instead of throwing.
bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// Reads by position, so the order must match the SELECT in list_waiting. The reader is asked for
// an error once, after the last column.
Result<WaitingEntry> entry_from_row(const Statement& row) {
  RowReader read(row);
  WaitingEntry entry;
  entry.path = read.text();
  entry.name = read.text();
  const std::string kind = read.text();
  entry.reason = read.text();
  entry.other = read.optional_text();
  entry.until = read.optional_integer();
  entry.since = read.integer();
  if (read.error()) return *read.error();
  // A word outside the six is answered as unsure; the row stays as stored.
  entry.kind = parse_wait_kind(kind).value_or(WaitKind::unsure);
  return entry;
}

}  // namespace

const char* wait_kind_word(WaitKind kind) { return word_of(kWords, kind); }

std::optional<WaitKind> parse_wait_kind(std::string_view word) { return value_of_word<WaitKind>(kWords, word); }

nlohmann::ordered_json waiting_entry_to_json(const WaitingEntry& e) {
  nlohmann::ordered_json json;
  json["path"] = e.path;
  json["name"] = e.name;
  json["kind"] = wait_kind_word(e.kind);
  json["reason"] = e.reason;
  json["other"] = json_or_null(e.other);
  json["until"] = json_or_null(e.until);
  json["since"] = e.since;
  return json;
}

Result<bool> put_waiting(const Database& db, const WaitingEntry& e) {
  if (auto ready = ensure_waiting_table(db); !ready) return ready.error();
  auto previous = db.prepare("SELECT kind, since FROM waiting WHERE path = ?1");
  if (!previous) return previous.error();
  previous->bind(1, e.path);
  auto row = previous->step();
  if (!row) return row.error();
  // Only a new row, another kind or another since counts as a change. A new reason or other is
  // still written below, but answers false.
  const bool changed = !*row || previous->text(0) != wait_kind_word(e.kind) || previous->integer(1) != e.since;
  // Ends the read before the write; the old columns have to be compared before this.
  previous->reset();
  auto written = db.execute(
      "INSERT OR REPLACE INTO waiting (path, name, kind, reason, other, until, since) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      e.path, e.name, wait_kind_word(e.kind), e.reason, e.other, e.until, e.since);
  if (!written) return written.error();
  return changed;
}

Status remove_waiting(const Database& db, std::string_view path) {
  if (auto ready = ensure_waiting_table(db); !ready) return ready;
  auto removed = db.execute("DELETE FROM waiting WHERE path = ?1", path);
  if (!removed) return removed.error();
  return {};
}

// A failed entry stays when its file is planned again; remove_waiting takes it off whatever its
// kind.
Status clear_waiting_for_planned(const Database& db, std::string_view path) {
  if (auto ready = ensure_waiting_table(db); !ready) return ready;
  auto removed = db.execute("DELETE FROM waiting WHERE path = ?1 AND kind != 'failed'", path);
  if (!removed) return removed.error();
  return {};
}

// Lower-cases the sentence first, so the prefixes must be lower case themselves: "Low confidence:
// 40%" gives unsure. No prefix leads to failed, so such entries are not filed from a skip.
std::optional<WaitKind> wait_kind_for_skip(std::string_view sentence) {
  const std::string lowered = lower_case(sentence);
  for (const auto& [prefix, kind] : kSkipPrefixes) {
    if (std::string_view(lowered).starts_with(prefix)) return kind;
  }
  return std::nullopt;
}

// Answers true only when a duplicate with a known original is new or changed. Filing the same one
// twice with the same since answers true, then false.
Result<bool> file_waiting_from_skip(const Database& db, const std::string& path, const std::string& name,
                                    const std::string& sentence, const std::optional<std::string>& other,
                                    int64_t since) {
  const auto kind = wait_kind_for_skip(sentence);
  if (!kind) {
    if (auto removed = remove_waiting(db, path); !removed) return removed.error();
    return false;
  }
  // Kept for duplicates only, because list_waiting drops an entry once its other file is gone.
  const std::optional<std::string> held_original = *kind == WaitKind::duplicate ? other : std::nullopt;
  auto changed = put_waiting(db, {path, name, *kind, sentence, held_original, wait_until(*kind, since), since});
  if (!changed) return changed;
  return *changed && held_original.has_value();
}

Result<std::vector<WaitingEntry>> list_waiting(const Database& db) {
  if (auto ready = ensure_waiting_table(db); !ready) return ready.error();
  auto stmt = db.prepare("SELECT path, name, kind, reason, other, until, since FROM waiting ORDER BY since DESC");
  if (!stmt) return stmt.error();
  std::vector<WaitingEntry> kept;
  std::vector<std::string> vanished;
  for (;;) {
    auto row = stmt->step();
    if (!row) return row.error();
    if (!*row) break;
    auto entry = entry_from_row(*stmt);
    if (!entry) return entry.error();
    if (exists(entry->path) && (!entry->other || exists(*entry->other))) {
      kept.push_back(std::move(*entry));
    } else {
      vanished.push_back(entry->path);
    }
  }
  // Deletes after the walk has ended, so the table does not change under the running SELECT.
  for (const auto& path : vanished) {
    if (auto removed = db.execute("DELETE FROM waiting WHERE path = ?1", path); !removed) return removed.error();
  }
  return kept;
}

}  // namespace quorvel
