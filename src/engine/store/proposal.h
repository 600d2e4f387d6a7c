// Proposal: a planned move of one file or folder, as stored in table `proposals` and sent to the
// interface, with the words of its kind and status. Plain data; the store (proposal_store.h) reads
// and writes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "understand/kinds/file_kind.h"

namespace quorvel {

enum class ProposalKind { organize, cleanup, duplicate };

enum class ProposalStatus { pending, done, failed, ignored, undone, reapproved, released };

struct Proposal {
  std::string id;  // UUID version 4
  ProposalKind kind = ProposalKind::organize;
  std::string src;
  std::string name;
  std::string dest_dir;
  std::optional<std::string> new_name;  // absent: keep the name
  std::string category;                 // display word ("Duplicate" for duplicates)
  FileKind file_kind = FileKind::Other;
  std::vector<std::string> reasons;
  uint8_t confidence = 0;  // 0 to 100
  ProposalStatus status = ProposalStatus::pending;
  int64_t size = 0;
  int64_t created_at = 0;
  std::string pref_key;
  std::optional<std::string> duplicate_of;
  std::optional<std::string> error;
  std::optional<std::string> qualifier;
  std::optional<int64_t> rule_id;  // the user's rule that chose the destination
  bool user_chose = false;         // the user chose the destination (a correction)
  bool dest_exists = false;  // dest_dir was an existing folder when the row was read

  bool operator==(const Proposal&) const = default;
};

// "organize", "cleanup", "duplicate".
const char* proposal_kind_word(ProposalKind kind);
// "cleanup" and "duplicate" give those kinds; every other word gives organize.
ProposalKind parse_proposal_kind(std::string_view word);

// "pending", "done", "failed", "ignored", "undone", "reapproved", "released".
const char* proposal_status_word(ProposalStatus status);
// None for a word that is not a status.
std::optional<ProposalStatus> parse_proposal_status(std::string_view word);

// The 18 keys in order: id, kind, src, name, destDir, newName, category, fileKind, reasons,
// confidence, status, size, createdAt, prefKey, duplicateOf, error, qualifier, destExists
// (absent values as null).
nlohmann::ordered_json proposal_to_json(const Proposal& proposal);

}  // namespace quorvel
