// Which known company, client or person a file is about: by its match key or an alias written in
// the file's name (glued or split over words), else in the first part of its text. People win for
// personal documents, companies for the rest. Pure; used by the planner's company step.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/learning/company_context.h"
#include "understand/kinds/doc_category.h"

namespace quorvel {

enum class CompanyMatchKind { None, ByName, ByText };

struct CompanyMatch {
  const CompanyContext* company = nullptr;  // points into the list given to the matcher
  CompanyMatchKind how = CompanyMatchKind::None;
};

// Where a matching text of a company was found in the stem's words.
struct NameHit {
  size_t word = 0;    // index of the first word of the run
  size_t length = 0;  // length of the matching text
};

// Payslip, Resume, Education, ID document and Health record: documents about a person.
bool is_personal_category(DocCategory category);

// `name_words` are the words of the file's stem; `text` the file's text (valid UTF-8) or none.
CompanyMatch match_company_for_file(const std::vector<CompanyContext>& companies, std::string_view name_words,
                                    std::optional<std::string_view> text, bool personal);

// The first of the company's matching texts (key, then aliases) found in the words.
std::optional<NameHit> first_company_alias_in_name(const CompanyContext& company, std::string_view name_words);
// Among all matching texts found in the words, the one starting earliest; on a tie the longer.
std::optional<NameHit> earliest_company_alias_in_name(const CompanyContext& company, std::string_view name_words);

// True when a matching text occurs once in the words of the first 400 characters, or twice in
// those of the first 8,000; aliases shorter than 4 characters are not looked for.
bool company_alias_in_text(const CompanyContext& company, std::string_view words_400, std::string_view words_8000);

}  // namespace quorvel
