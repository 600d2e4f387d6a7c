/*
 * Finds the company or person a file is about, trying the file name first and the text after it.
 * Name matches from all companies compete on fit, position and length, while the text search takes
 * the first company in list order with enough evidence. Both searches go through
 * any_matching_text, which offers the key before the aliases. The result points into the caller's
 * list, so that list must outlive it.
 */
#include "engine/plan/company_match.h"

#include "entities/parties/known_brands.h"
#include "util/text/compact_name_count.h"
#include "util/text/name_words.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kTextHeadChars = 400;
constexpr size_t kTextBodyChars = 8'000;
constexpr size_t kShortestTextAlias = 4;

std::optional<NameHit> find_in_words(std::string_view words, std::string_view matching_text) {
  const GluedMatch match = matches_glued_brand_key(words, matching_text);
  if (!match.found) return std::nullopt;
  // The length is that of the key or alias in bytes, not of the stretch it covered in the name.
  return NameHit{match.first_word, matching_text.size()};
}

// Calls `visit` with the key, then each alias, until it returns true.
template <typename Visit>
bool any_matching_text(const CompanyContext& company, Visit visit) {
  if (visit(std::string_view(company.key), true)) return true;
  for (const auto& alias : company.aliases) {
    if (visit(std::string_view(alias), false)) return true;
  }
  return false;
}

struct NameCandidate {
  const CompanyContext* company;
  NameHit hit;
};

// Whether a later company's name match should replace the best so far.
bool replaces(const NameCandidate& later, const NameCandidate& best, bool personal) {
  // Fit outranks position: for an invoice named "priya globex", the company at word 1 beats the
  // person at word 0.
  const bool later_fits = later.company->person == personal;
  const bool best_fits = best.company->person == personal;
  if (later_fits != best_fits) return later_fits;
  if (later.hit.word != best.hit.word) return later.hit.word < best.hit.word;
  // A full tie returns false, so the company listed earlier stays.
  return later.hit.length > best.hit.length;
}

CompanyMatch match_by_name(const std::vector<CompanyContext>& companies, std::string_view name_words, bool personal) {
  std::optional<NameCandidate> best;
  for (const auto& company : companies) {
    if (!first_company_alias_in_name(company, name_words)) continue;
    // The dereference holds because both functions search the same texts, so a hit in the first
    // means a hit in the second.
    const NameCandidate candidate{&company, *earliest_company_alias_in_name(company, name_words)};
    if (!best || replaces(candidate, *best, personal)) best = candidate;
  }
  if (!best) return {};
  return {best->company, CompanyMatchKind::ByName};
}

CompanyMatch match_by_text(const std::vector<CompanyContext>& companies, std::string_view text, bool personal) {
  // The text is cut before it is turned into words, so punctuation and blanks use up the limit
  // too.
  const std::string head = name_to_words(utf8::first_chars(text, kTextHeadChars));
  const std::string body = name_to_words(utf8::first_chars(text, kTextBodyChars));
  for (const bool fitting_only : {true, false}) {
    for (const auto& company : companies) {
      // The second pass only needs the companies the first one passed over.
      if ((company.person == personal) != fitting_only) continue;
      if (company_alias_in_text(company, head, body)) return {&company, CompanyMatchKind::ByText};
    }
  }
  return {};
}

}  // namespace

bool is_personal_category(DocCategory category) {
  switch (category) {
    case DocCategory::Payslip:
    case DocCategory::Resume:
    case DocCategory::Education:
    case DocCategory::IdDocument:
    case DocCategory::HealthRecord:
      return true;
    default:
      return false;
  }
}

std::optional<NameHit> first_company_alias_in_name(const CompanyContext& company, std::string_view name_words) {
  std::optional<NameHit> found;
  any_matching_text(company, [&](std::string_view text, bool) { return (found = find_in_words(name_words, text)).has_value(); });
  return found;
}

std::optional<NameHit> earliest_company_alias_in_name(const CompanyContext& company, std::string_view name_words) {
  std::optional<NameHit> earliest;
  any_matching_text(company, [&](std::string_view text, bool) {
    const auto hit = find_in_words(name_words, text);
    if (hit && (!earliest || hit->word < earliest->word || (hit->word == earliest->word && hit->length > earliest->length))) {
      earliest = hit;
    }
    // Returning false keeps the visit going, so a later alias can still beat an earlier hit.
    return false;
  });
  return earliest;
}

bool company_alias_in_text(const CompanyContext& company, std::string_view words_400, std::string_view words_8000) {
  return any_matching_text(company, [&](std::string_view text, bool is_key) {
    // The key is exempt from the minimum length; a two-letter alias such as "ow" would turn up in
    // text by chance.
    if (!is_key && text.size() < kShortestTextAlias) return false;
    // The longer stretch includes the head, so one mention in each also makes two.
    return count_compact_name_in_words(words_400, text) >= 1 || count_compact_name_in_words(words_8000, text) >= 2;
  });
}

CompanyMatch match_company_for_file(const std::vector<CompanyContext>& companies, std::string_view name_words,
                                    std::optional<std::string_view> text, bool personal) {
  CompanyMatch match = match_by_name(companies, name_words, personal);
  // A name match ends the search even if it does not fit the document, such as a company on a
  // payslip.
  if (match.company || !text) return match;
  return match_by_text(companies, *text, personal);
}

}  // namespace quorvel
