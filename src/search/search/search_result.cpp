/*
 * Builds the JSON answer of a search, one record per hit in result order, set beside the labels of
 * how the query was read.
 */
#include "search/search/search_result.h"

#include "util/json_or_null.h"

namespace quorvel {

nlohmann::ordered_json search_hit_to_json(const SearchHit& hit) {
  nlohmann::ordered_json out;
  out["path"] = hit.path;
  out["name"] = hit.name;
  out["category"] = hit.category;
  write_file_kind_field(out, "kind", hit.kind);
  out["vendor"] = json_or_null(hit.vendor);
  out["project"] = json_or_null(hit.project);
  out["size"] = hit.size;
  out["modified"] = hit.modified;
  out["snippet"] = json_or_null(hit.snippet);
  out["exists"] = hit.exists;
  return out;
}

nlohmann::ordered_json search_result_to_json(const SearchResult& result) {
  // Made an array explicitly: a default-constructed value is null, and a search without hits would
  // then answer null instead of [].
  nlohmann::ordered_json hits = nlohmann::ordered_json::array();
  for (const auto& hit : result.hits) hits.push_back(search_hit_to_json(hit));
  return {{"interpreted", result.interpreted}, {"hits", std::move(hits)}};
}

}  // namespace quorvel
