// The word lists that turn raw document text into party names: lead words and generic words to
// skip, labels and stop words that end a name, street words, legal suffixes and the small words
// title-casing leaves alone. Membership tests on lower-case words (small title words: capitals).
#pragma once

#include <string_view>

namespace quorvel {

// "invoice", "tax", "from" ...: dropped from the front of a suffixed company name.
bool is_issuer_lead_word(std::string_view lower_word);
// "invoice", "original", "recipient" ...: words that never make a line a party line.
bool is_generic_party_word_entry(std::string_view lower_word);
// "gstin", "address", "road" ...: a word that ends a name.
bool is_label_stop_word(std::string_view lower_word);
// "road", "nagar", "lane" ...: ends a name and takes the street's own name with it.
bool is_street_word(std::string_view lower_word);
// "pvt", "ltd", "gmbh" ...: removed from the end of a name.
bool is_company_suffix_word(std::string_view lower_word);
// "THE", "AND", "OF", "FOR", compared in capitals.
bool is_small_title_word(std::string_view upper_word);

// The labels removed once from the start of a candidate, in the order they are tried.
inline constexpr std::string_view kLeadingLabels[] = {
    "address",
    "name",
    "details",
};

}  // namespace quorvel
