// Title keywords, per category as written (classification tries the longest first), one entry a line.
#include <array>

#include "understand/classify/keyword_tables.h"

namespace quorvel {
namespace {

// The order of the categories is a priority: the first keyword found among a text's opening words
// settles the title, so "Report on system architecture" becomes a Specification through
// "architecture" before "report" is tried. Within a category the row order matters only between
// keywords of equal length. Matching is by whole word, which is why "spec" and "specs" both have a
// row. Keywords must be written in the form the text is reduced to, lower case with single spaces,
// or they cannot match. The array length of 51 has to follow the number of rows.
constexpr std::array<CategoryPhrase, 51> kTitleKeywords = {{
    {DocCategory::Specification, "specification"},
    {DocCategory::Specification, "spec"},
    {DocCategory::Specification, "specs"},
    {DocCategory::Specification, "requirements"},
    {DocCategory::Specification, "requirement document"},
    {DocCategory::Specification, "prd"},
    {DocCategory::Specification, "srs"},
    {DocCategory::Specification, "design document"},
    {DocCategory::Specification, "design doc"},
    {DocCategory::Specification, "technical design"},
    {DocCategory::Specification, "rfc"},
    {DocCategory::Specification, "architecture"},
    {DocCategory::Specification, "functional specification"},
    {DocCategory::Specification, "feature specification"},
    {DocCategory::Manual, "user guide"},
    {DocCategory::Manual, "user manual"},
    {DocCategory::Manual, "manual"},
    {DocCategory::Manual, "handbook"},
    {DocCategory::Manual, "documentation"},
    {DocCategory::Manual, "tutorial"},
    {DocCategory::Manual, "how to"},
    {DocCategory::Manual, "getting started"},
    {DocCategory::Manual, "guide"},
    {DocCategory::Education, "syllabus"},
    {DocCategory::Education, "assignment"},
    {DocCategory::Education, "lecture"},
    {DocCategory::Education, "question paper"},
    {DocCategory::Education, "marksheet"},
    {DocCategory::Education, "mark sheet"},
    {DocCategory::Education, "transcript"},
    {DocCategory::Education, "semester"},
    {DocCategory::Education, "course outline"},
    {DocCategory::Education, "exam"},
    {DocCategory::Proposal, "proposal"},
    {DocCategory::Proposal, "pitch deck"},
    {DocCategory::Proposal, "statement of work"},
    {DocCategory::Proposal, "rfp"},
    {DocCategory::Report, "report"},
    {DocCategory::Report, "analysis"},
    {DocCategory::Report, "findings"},
    {DocCategory::Report, "whitepaper"},
    {DocCategory::Report, "white paper"},
    {DocCategory::Report, "case study"},
    {DocCategory::Resume, "resume"},
    {DocCategory::Resume, "curriculum vitae"},
    {DocCategory::EmploymentLetter, "offer letter"},
    {DocCategory::EmploymentLetter, "appointment letter"},
    {DocCategory::EmploymentLetter, "letter of appointment"},
    {DocCategory::EmploymentLetter, "relieving letter"},
    {DocCategory::EmploymentLetter, "experience letter"},
    {DocCategory::EmploymentLetter, "offer of employment"},
}};

}  // namespace

// Scoring copies these rows once, on first use, and sorts the copy, so the table itself stays as
// written.
std::span<const CategoryPhrase> title_keywords() { return kTitleKeywords; }

}  // namespace quorvel
