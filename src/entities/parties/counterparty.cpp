/*
 * Names the other side of a bill by first settling which side the own business is on. One match is
 * built from the text and shared by the role decision and both searches, so they agree on where
 * the marker is. A billed business leads to a search for the seller, an issuing one to the name
 * after the marker; an unknown side ends the search without a result.
 */
#include "entities/parties/counterparty.h"

#include "entities/parties/issuer.h"
#include "entities/parties/known_brands.h"
#include "entities/parties/party_name.h"
#include "util/text/compact_name_key.h"
#include "util/text/name_words.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kBrandSearchChars = 1500;

// A name can be the counterparty only when it is not the own business under another spelling.
bool is_other_party(std::string_view name, std::string_view own_key) {
  const std::string key = compact_name_key(name);
  // Keys are compared in both directions: with the own key "acmetraders", both "acme" and
  // "acmetradersindia" are refused.
  return !key.empty() && key.find(own_key) == std::string::npos && own_key.find(key) == std::string_view::npos;
}

std::optional<std::string> seller_of(const BillToMatch& match, std::string_view own_key,
                                     std::optional<std::string_view> vendor_hint) {
  std::optional<std::string_view> candidate = vendor_hint;
  // Brands are tried only when no hint was given. A hint that turns out to be the own business
  // goes straight to the suffix search.
  if (!candidate) candidate = match_known_brand(name_to_words(utf8::first_chars(match.source_text, kBrandSearchChars)));
  if (candidate && is_other_party(*candidate, own_key)) return std::string(*candidate);
  return find_issuer_by_company_suffix(match, own_key);
}

std::optional<std::string> customer_of(const BillToMatch& match, std::string_view own_key) {
  if (!match.found) return std::nullopt;
  // One past the marker's last character: in "Bill To: Acme" the "o" is byte 6, so the name is
  // read from byte 7. Looking up match.end itself would overrun the offsets when the marker ends
  // the text.
  const size_t after_marker = match.byte_offsets[match.end - 1] + 1;
  auto name = clean_party_name(match.source_text.substr(after_marker));
  if (!name || !is_other_party(*name, own_key)) return std::nullopt;
  return name;
}

}  // namespace

std::optional<Counterparty> find_invoice_counterparty(std::string_view text, std::string_view own_key,
                                                      std::optional<std::string_view> vendor_hint) {
  const BillToMatch match = find_bill_to_marker(text);
  switch (locate_party_role_in_text(match, own_key)) {
    // The role is returned even when the seller can't be named; the party is then empty.
    case PartyRole::Billed: return Counterparty{seller_of(match, own_key, vendor_hint), PartyRole::Billed};
    case PartyRole::Issued: return Counterparty{customer_of(match, own_key), PartyRole::Issued};
    case PartyRole::Unknown: break;
  }
  return std::nullopt;
}

}  // namespace quorvel
