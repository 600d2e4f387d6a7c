#include "engine/store/proposal.h"

#include <array>

#include "engine/store/json_or_null.h"

namespace quorvel {
namespace {

constexpr std::array<const char*, 7> kStatusWords = {"pending", "done", "failed", "ignored",
                                                     "undone", "reapproved", "released"};

}  // namespace

const char* proposal_kind_word(ProposalKind kind) {
  switch (kind) {
    case ProposalKind::cleanup: return "cleanup";
    case ProposalKind::duplicate: return "duplicate";
    case ProposalKind::organize: break;
  }
  return "organize";
}

ProposalKind parse_proposal_kind(std::string_view word) {
  if (word == "cleanup") return ProposalKind::cleanup;
  if (word == "duplicate") return ProposalKind::duplicate;
  return ProposalKind::organize;
}

const char* proposal_status_word(ProposalStatus status) { return kStatusWords[static_cast<size_t>(status)]; }

std::optional<ProposalStatus> parse_proposal_status(std::string_view word) {
  for (size_t i = 0; i < kStatusWords.size(); ++i) {
    if (word == kStatusWords[i]) return static_cast<ProposalStatus>(i);
  }
  return std::nullopt;
}

nlohmann::ordered_json proposal_to_json(const Proposal& p) {
  nlohmann::ordered_json json;
  json["id"] = p.id;
  json["kind"] = proposal_kind_word(p.kind);
  json["src"] = p.src;
  json["name"] = p.name;
  json["destDir"] = p.dest_dir;
  json["newName"] = json_or_null(p.new_name);
  json["category"] = p.category;
  json["fileKind"] = p.file_kind;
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
