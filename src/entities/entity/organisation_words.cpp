// The organisation word lists, one entry a line.
#include "entities/entity/organisation_words.h"

#include <algorithm>
#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 14> kCompanySuffixWords = {
    "technologies",
    "technology",
    "solutions",
    "infotech",
    "software",
    "labs",
    "studio",
    "studios",
    "services",
    "systems",
    "private",
    "pvt",
    "global",
    "india",
};

constexpr std::array<std::string_view, 12> kInstitutionLabelWords = {
    "details",
    "detail",
    "name",
    "transfer",
    "charges",
    "board",
    "fees",
    "fee",
    "code",
    "ifsc",
    "a",
    "reference",
};

constexpr std::array<std::string_view, 5> kCompanyFormWords = {
    "limited",
    "pvt",
    "ltd",
    "llp",
    "inc",
};

struct InstitutionKindWord {
  std::string_view word;
  EntityKind kind;
};

// "Municipal Corporation" ends in "corporation", which has no kind and so is not listed.
constexpr std::array<InstitutionKindWord, 21> kInstitutionKindWords = {{
    {"school", EntityKind::School},
    {"college", EntityKind::School},
    {"university", EntityKind::School},
    {"academy", EntityKind::School},
    {"institute", EntityKind::School},
    {"vidyalaya", EntityKind::School},
    {"polytechnic", EntityKind::School},
    {"bank", EntityKind::Bank},
    {"hospital", EntityKind::Hospital},
    {"clinic", EntityKind::Hospital},
    {"diagnostics", EntityKind::Hospital},
    {"ministry", EntityKind::Government},
    {"department", EntityKind::Government},
    {"municipality", EntityKind::Government},
    {"authority", EntityKind::Government},
    {"commission", EntityKind::Government},
    {"trust", EntityKind::Organization},
    {"foundation", EntityKind::Organization},
    {"society", EntityKind::Organization},
    {"council", EntityKind::Organization},
    {"association", EntityKind::Organization},
}};

bool is_in(std::span<const std::string_view> table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

}  // namespace

bool is_business_suffix_word(std::string_view lower_word) { return is_in(kCompanySuffixWords, lower_word); }
bool is_institution_label_word(std::string_view lower_word) { return is_in(kInstitutionLabelWords, lower_word); }
bool is_company_form_word(std::string_view lower_word) { return is_in(kCompanyFormWords, lower_word); }

std::optional<EntityKind> institution_kind(std::string_view lower_word) {
  for (const InstitutionKindWord& entry : kInstitutionKindWords) {
    if (entry.word == lower_word) return entry.kind;
  }
  return std::nullopt;
}

std::span<const std::string_view> company_suffix_words() { return kCompanySuffixWords; }
std::span<const std::string_view> institution_label_words() { return kInstitutionLabelWords; }
std::span<const std::string_view> company_form_words() { return kCompanyFormWords; }

}  // namespace quorvel
