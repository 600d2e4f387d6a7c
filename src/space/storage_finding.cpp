/*
 * Writes a finding as a JSON object whose group and safety are fixed lower-case words. The
 * finding's check is left out.
 */
#include "space/storage_finding.h"

#include <nlohmann/json.hpp>

namespace quorvel {

std::string_view finding_group_word(FindingGroup group) {
  switch (group) {
    case FindingGroup::Caches: return "caches";
    case FindingGroup::Developer: return "developer";
    case FindingGroup::Projects: return "projects";
    case FindingGroup::Files: return "files";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // about a new group without a word.
  return "caches";
}

std::string_view finding_safety_word(FindingSafety safety) {
  switch (safety) {
    case FindingSafety::Safe: return "safe";
    case FindingSafety::Reinstall: return "reinstall";
    case FindingSafety::Yours: return "yours";
  }
  return "safe";
}

nlohmann::ordered_json finding_json(const StorageFinding& finding) {
  nlohmann::ordered_json json{{"path", finding.path},
                              {"title", finding.title},
                              {"detail", finding.detail},
                              {"group", finding_group_word(finding.group)},
                              {"safety", finding_safety_word(finding.safety)}};
  // Added after the braces because the helper writes into an existing object; ordered_json keeps
  // insertion order, so kind follows safety.
  write_file_kind_field(json, "kind", finding.kind);
  json["bytes"] = finding.bytes;
  json["items"] = finding.items;
  json["modified"] = finding.modified ? nlohmann::ordered_json(*finding.modified) : nlohmann::ordered_json();
  return json;
}

}  // namespace quorvel
