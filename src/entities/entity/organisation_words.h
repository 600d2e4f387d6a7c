// The word lists of company and institution recognition: business suffixes dropped from the end
// of a company name, words after an institution name that make it a label ("Bank Details"), legal
// forms that make a name a company's, and the kind each institution word gives. Membership tests
// on lower-case words; pure, thread-safe.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "entities/entity/entity_kind.h"

namespace quorvel {

// "technologies", "pvt", "india" ...
bool is_business_suffix_word(std::string_view lower_word);
// "details", "fees", "ifsc" ...
bool is_institution_label_word(std::string_view lower_word);
// "limited", "pvt", "ltd", "llp", "inc".
bool is_company_form_word(std::string_view lower_word);
// The kind an institution word gives ("bank" -> bank); none for a word without one
// ("corporation" of "Municipal Corporation").
std::optional<EntityKind> institution_kind(std::string_view lower_word);

// The whole tables, in table order.
std::span<const std::string_view> company_suffix_words();
std::span<const std::string_view> institution_label_words();
std::span<const std::string_view> company_form_words();

}  // namespace quorvel
