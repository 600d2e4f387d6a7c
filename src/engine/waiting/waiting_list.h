// The waiting list (table `waiting`, created on first use): files the engine leaves where they
// are for now or for good, each with the sentence that says why. Filled by the organise run and
// the recording of failed moves, shown by the interface's waiting view. The caller holds the
// database lock; database errors come back unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// Stored and sent as "duplicate", "installer", "cameBack", "unsure", "never", "failed".
enum class WaitKind { duplicate, installer, came_back, unsure, never, failed };

const char* wait_kind_word(WaitKind kind);
std::optional<WaitKind> parse_wait_kind(std::string_view word);

struct WaitingEntry {
  std::string path;
  std::string name;
  WaitKind kind = WaitKind::unsure;
  std::string reason;                // the sentence shown to the user
  std::optional<std::string> other;  // duplicate: the copy that was already there
  std::optional<int64_t> until;      // when the wait is meant to end (installer, duplicate)
  int64_t since = 0;                 // the file's arrival, Unix seconds

  bool operator==(const WaitingEntry&) const = default;
};

// {path, name, kind, reason, other, until, since}, absent values as null.
nlohmann::ordered_json waiting_entry_to_json(const WaitingEntry& entry);

// Stores the entry (replacing the path's old one); answers true when the path had no entry or its
// kind or arrival time differs.
Result<bool> put_waiting(const Database& db, const WaitingEntry& entry);

// Removes the path's entry, if any.
Status remove_waiting(const Database& db, std::string_view path);

// A file that got a plan leaves the list, unless its entry records a failed move.
Status clear_waiting_for_planned(const Database& db, std::string_view path);

// The kind a skip sentence files its file under (by the sentence's lower-cased beginning);
// none when the sentence puts nothing on the list.
std::optional<WaitKind> wait_kind_for_skip(std::string_view sentence);

// Keeps the list in step with a file the run leaves in place with this sentence: files it under
// the sentence's kind (other: the held copy's original, for duplicates; since: its arrival), or
// clears its entry when the sentence files nothing. Answers true when a held duplicate is new on
// the list (the run announces it once).
Result<bool> file_waiting_from_skip(const Database& db, const std::string& path, const std::string& name,
                                    const std::string& sentence, const std::optional<std::string>& other,
                                    int64_t since);

// Every entry, newest arrival first; an entry whose file (or whose `other` file) no longer exists
// is deleted and left out. A stored kind word outside the six reads as unsure. Rows are all read
// before any is deleted, so an unreadable row fails the listing with nothing deleted.
Result<std::vector<WaitingEntry>> list_waiting(const Database& db);

}  // namespace quorvel
