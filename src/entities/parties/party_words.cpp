// The party word lists, one word a line.
#include "entities/parties/party_words.h"

#include <algorithm>
#include <array>

namespace quorvel {
namespace {

// The array length is part of the type: a word added without raising it fails to compile, while a
// length set too high leaves empty entries that match an empty word.
constexpr std::array<std::string_view, 13> kIssuerLeadWords = {
    "invoice",
    "tax",
    "gst",
    "receipt",
    "page",
    "of",
    "bill",
    "original",
    "from",
    "sold",
    "by",
    "statement",
    "proforma",
};

constexpr std::array<std::string_view, 29> kGenericPartyWords = {
    "tax",
    "invoice",
    "bill",
    "receipt",
    "statement",
    "renewal",
    "notice",
    "warranty",
    "card",
    "certificate",
    "electricity",
    "water",
    "gas",
    "credit",
    "original",
    "for",
    "recipient",
    "duplicate",
    "reminder",
    "health",
    "insurance",
    "policy",
    "private",
    "car",
    "domain",
    "passport",
    "cum",
    "—",
    "-",
};

// collect_name_words compares these with the letters and digits a word starts with, so "GSTIN/UIN"
// stops a name through "gstin". The stop word itself is left out: "THE BOOK HOUSE" ends before
// "house".
constexpr std::array<std::string_view, 47> kLabelStopWords = {
    "gstin",
    "gst",
    "gstinuin",
    "uin",
    "pan",
    "vat",
    "state",
    "address",
    "attn",
    "phone",
    "mobile",
    "mob",
    "email",
    "tel",
    "contact",
    "invoice",
    "place",
    "date",
    "dated",
    "india",
    "plot",
    "house",
    "flat",
    "floor",
    "road",
    "street",
    "near",
    "opp",
    "sector",
    "block",
    "building",
    "tower",
    "complex",
    "district",
    "city",
    "pin",
    "pincode",
    "code",
    "account",
    "customer",
    "ship",
    "shipping",
    "billing",
    "details",
    "no",
    "number",
    "id",
};

// A match also removes the word before it once three are collected: "Acme Fish Fry Market" meets
// "market" after three words and drops "Fry", leaving "Acme Fish".
constexpr std::array<std::string_view, 18> kStreetWords = {
    "road",
    "rd",
    "street",
    "lane",
    "marg",
    "nagar",
    "colony",
    "vihar",
    "enclave",
    "chowk",
    "bazaar",
    "bazar",
    "gali",
    "avenue",
    "bridge",
    "gate",
    "market",
    "mandi",
};

// Compared with the whole word once its closing dots are gone, so "Ltd." matches. Removal repeats
// from the end, taking both words of "Pvt Ltd"; a name made only of these ends up empty and is
// refused.
constexpr std::array<std::string_view, 12> kCompanySuffixWords = {
    "pvt",
    "ltd",
    "private",
    "limited",
    "llp",
    "inc",
    "llc",
    "corp",
    "corporation",
    "co",
    "gmbh",
    "plc",
};

constexpr std::array<std::string_view, 4> kSmallTitleWords = {
    "THE",
    "AND",
    "OF",
    "FOR",
};

// Exact and case-sensitive, so callers must fold the case first.
template <size_t N>
bool is_in(const std::array<std::string_view, N>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

bool is_issuer_lead_word(std::string_view lower_word) { return is_in(kIssuerLeadWords, lower_word); }
bool is_generic_party_word_entry(std::string_view lower_word) { return is_in(kGenericPartyWords, lower_word); }
bool is_label_stop_word(std::string_view lower_word) { return is_in(kLabelStopWords, lower_word); }
bool is_street_word(std::string_view lower_word) { return is_in(kStreetWords, lower_word); }
bool is_company_suffix_word(std::string_view lower_word) { return is_in(kCompanySuffixWords, lower_word); }
bool is_small_title_word(std::string_view upper_word) { return is_in(kSmallTitleWords, upper_word); }

}  // namespace quorvel
