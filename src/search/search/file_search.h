// The one full-text query of a search: the interpretation's terms as a quoted-prefix MATCH
// expression (bound, never spliced into the SQL), its category and kind filters and its window;
// ranked by relevance with terms, newest first without. Rows whose file is gone are left out.
// The caller holds the database lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "search/search/search_interpretation.h"
#include "search/search/search_result.h"

namespace quorvel {

inline constexpr std::string_view kAllTerms = " AND ";
inline constexpr std::string_view kAnyTerm = " OR ";

// Each term without double quotes, written "term"*, joined by the joiner.
std::string fts_match_expression(const std::vector<std::string>& terms, std::string_view joiner);

// At most 80 hits; the database error's text when the statement cannot be prepared or bound.
Result<std::vector<SearchHit>> run_file_search(const Database& db, const SearchInterpretation& query,
                                               std::string_view joiner);

// run_file_search with all terms; when that finds nothing and there are two terms or more, with
// any term instead.
Result<std::vector<SearchHit>> run_file_search_with_retry(const Database& db, const SearchInterpretation& query);

}  // namespace quorvel
