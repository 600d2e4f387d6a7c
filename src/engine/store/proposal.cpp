/*
 * Translates a proposal's kind and status to and from their stored words and builds the JSON sent
 * to the interface. The same words serve the database and the JSON, so changing one affects both.
 */
#include "engine/store/proposal.h"

#include <array>

#include "engine/store/stored_words.h"
#include "util/json_or_null.h"

namespace quorvel {
namespace {

// Words stand in the order of the enumerators, since nothing else ties a word to its value. A new
// enumerator needs its word at the same position.
constexpr std::array<const char*, 3> kKindWords = {"organize", "cleanup", "duplicate"};
constexpr std::array<const char*, 7> kStatusWords = {"pending", "done", "failed", "ignored",
                                                     "undone", "reapproved", "released"};

}  // namespace

const char* proposal_kind_word(ProposalKind kind) { return word_of(kKindWords, kind); }

ProposalKind parse_proposal_kind(std::string_view word) {
  return value_of_word<ProposalKind>(kKindWords, word).value_or(ProposalKind::organize);
}

const char* proposal_status_word(ProposalStatus status) { return word_of(kStatusWords, status); }

std::optional<ProposalStatus> parse_proposal_status(std::string_view word) {
  return value_of_word<ProposalStatus>(kStatusWords, word);
}

// ordered_json keeps keys as they are inserted, so the order of these assignments is the order in
// the output. rule_id and user_chose are left out.
nlohmann::ordered_json proposal_to_json(const Proposal& p) {
  nlohmann::ordered_json json;
  json["id"] = p.id;
  json["kind"] = proposal_kind_word(p.kind);
  json["src"] = p.src;
  json["name"] = p.name;
  json["destDir"] = p.dest_dir;
  json["newName"] = json_or_null(p.new_name);
  json["category"] = p.category;
  write_file_kind_field(json, "fileKind", p.file_kind);
  json["reasons"] = p.reasons;
  json["confidence"] = p.confidence;
  json["status"] = proposal_status_word(p.status);
  json["size"] = p.size;
  json["createdAt"] = p.created_at;
  json["prefKey"] = p.pref_key;
  json["duplicateOf"] = json_or_null(p.duplicate_of);
  json["error"] = json_or_null(p.error);
  json["qualifier"] = json_or_null(p.qualifier);
  json["destExists"] = p.dest_exists;
  return json;
}

}  // namespace quorvel
