/*
 * Turns a search interpretation into one SQL query, runs it and returns the hits whose files still
 * exist. search_sql writes the placeholders, bind_values fills them and read_hit reads the
 * selected columns, so these three must change together. The retry wrapper first asks for all
 * terms and loosens to any term when nothing is left.
 */
#include "search/search/file_search.h"

#include <sys/stat.h>

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/db/row_reader.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

std::string placeholders(size_t count) {
  std::string marks;
  for (size_t i = 0; i < count; ++i) marks += i == 0 ? "?" : ",?";
  return marks;
}

std::string search_sql(const SearchInterpretation& query) {
  std::string sql = "SELECT f.path, f.name, f.category, f.kind, f.vendor, f.project, f.size, f.modified, ";
  const bool with_terms = !query.terms.empty();
  if (with_terms) {
    sql += "snippet(files_fts, 4, '', '', '\u2026', 12) FROM files_fts JOIN files f ON f.id = files_fts.rowid";
    sql += "\n             WHERE files_fts MATCH ?";
  } else {
    // NULL stands in for the snippet so both forms return the same columns, and "1 = 1" lets each
    // filter below start with AND.
    sql += "NULL FROM files f WHERE 1 = 1";
  }
  std::vector<std::string> filters;
  if (!query.categories.empty()) filters.push_back(fmt::format("f.category IN ({})", placeholders(query.categories.size())));
  if (!query.kinds.empty()) filters.push_back(fmt::format("f.kind IN ({})", placeholders(query.kinds.size())));
  // Categories and kinds widen each other: a file passes by matching either list, while the dates
  // narrow the result.
  if (!filters.empty()) sql += fmt::format(" AND ({})", fmt::join(filters, " OR "));
  if (query.from) sql += " AND f.modified >= ?";
  if (query.to) sql += " AND f.modified < ?";
  sql += with_terms ? " ORDER BY rank LIMIT 80" : " ORDER BY f.modified DESC LIMIT 80";
  return sql;
}

// Follows the order in which search_sql writes its marks. With terms, two categories, one kind and
// a start date, the match takes 1, the categories 2 and 3, the kind 4 and the date 5.
void bind_values(Statement& stmt, const SearchInterpretation& query, std::string_view joiner) {
  int index = 0;
  if (!query.terms.empty()) stmt.bind(++index, fts_match_expression(query.terms, joiner));
  for (const auto& category : query.categories) stmt.bind(++index, category);
  for (const FileKind kind : query.kinds) stmt.bind(++index, file_kind_word(kind));
  if (query.from) stmt.bind(++index, *query.from);
  if (query.to) stmt.bind(++index, *query.to);
}

// Reads run in SELECT order. A read error drops this row only, not the whole search.
std::optional<SearchHit> read_hit(const Statement& row) {
  RowReader read(row);
  SearchHit hit;
  hit.path = read.text();
  hit.name = read.text();
  hit.category = read.text();
  hit.kind = parse_file_kind(read.text());
  hit.vendor = read.optional_text();
  hit.project = read.optional_text();
  hit.size = read.integer();
  hit.modified = read.integer();
  hit.snippet = read.optional_text();
  if (read.error()) return std::nullopt;
  if (hit.snippet) {
    // Stored texts keep their line breaks; a snippet reads as one run of text.
    std::replace(hit.snippet->begin(), hit.snippet->end(), '\n', ' ');
    if (trim_white_space(*hit.snippet).empty()) hit.snippet.reset();
  }
  return hit;
}

bool exists_on_disk(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

// Each term becomes a quoted prefix, so tax gives "tax"*. Quotes within a term are left out, as
// they would end the string early.
std::string fts_match_expression(const std::vector<std::string>& terms, std::string_view joiner) {
  std::string expression;
  for (const auto& term : terms) {
    if (!expression.empty()) expression += joiner;
    expression += '"';
    for (const char c : term) {
      if (c != '"') expression += c;
    }
    expression += "\"*";
  }
  return expression;
}

Result<std::vector<SearchHit>> run_file_search(const Database& db, const SearchInterpretation& query,
                                               std::string_view joiner) {
  auto stmt = db.prepare(search_sql(query));
  if (!stmt) return stmt.error();
  bind_values(*stmt, query, joiner);
  std::vector<SearchHit> hits;
  for (;;) {
    auto row = stmt->step();
    if (!row) return row.error();
    if (!*row) break;
    auto hit = read_hit(*stmt);
    // This check comes after the SQL limit, so fewer than 80 hits can return even when more rows
    // match.
    if (hit && exists_on_disk(hit->path)) hits.push_back(std::move(*hit));
  }
  return hits;
}

Result<std::vector<SearchHit>> run_file_search_with_retry(const Database& db, const SearchInterpretation& query) {
  auto hits = run_file_search(db, query, kAllTerms);
  // An error is returned without a retry. With a single term the joiner is never used, so a second
  // run would ask the same thing.
  if (hits && hits->empty() && query.terms.size() >= 2) return run_file_search(db, query, kAnyTerm);
  return hits;
}

}  // namespace quorvel
