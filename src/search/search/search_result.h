// SearchResult and SearchHit: what a search answers the Find screen, and their JSON records.
// Plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "understand/kinds/file_kind.h"

namespace quorvel {

struct SearchHit {
  std::string path;
  std::string name;
  std::string category;  // display word
  FileKind kind = FileKind::Other;
  std::optional<std::string> vendor;
  std::optional<std::string> project;
  int64_t size = 0;
  int64_t modified = 0;
  std::optional<std::string> snippet;  // a passage around the match, or the moved-file note
  bool exists = true;
};

struct SearchResult {
  std::vector<std::string> interpreted;  // labels of how the query was read
  std::vector<SearchHit> hits;
};

// {"path", "name", "category", "kind", "vendor", "project", "size", "modified", "snippet", "exists"}.
nlohmann::ordered_json search_hit_to_json(const SearchHit& hit);
// {"interpreted", "hits"}.
nlohmann::ordered_json search_result_to_json(const SearchResult& result);

}  // namespace quorvel
