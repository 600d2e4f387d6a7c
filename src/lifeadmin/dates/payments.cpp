/*
 * Finds in free text the reference numbers and months that tie a document to a bill, reduces file
 * names to a comparable key, and renames due items of the user's own sales invoices. references_in
 * does the matching for both reference lookups and gives each hit a tier, by which
 * document_reference picks one. The written form "{label} No. {number}" is also read back by
 * is_own_number_reference, so building and parsing must share kNumberMark.
 */
#include "lifeadmin/dates/payments.h"

#include <algorithm>
#include <array>

#include "entities/parties/counterparty.h"
#include "lifeadmin/dates/payment_patterns.h"
#include "understand/kinds/file_name_parts.h"
#include "util/regex.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::string_view kPaymentFrom = "Payment from ";
constexpr std::string_view kUnnamedCustomer = "your customer";

bool has_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr std::string_view kNumberMark = " No. ";

// How much a reference says about one bill: its own number, another document's number, or a
// number that every bill of the account, policy or tenancy carries.
enum class ReferenceTier { own_number = 0, document_number = 1, account_number = 2 };

// Expects a lower-case label, as the lists are. One found in neither list, such as "order" or
// "receipt", counts as another document's number.
ReferenceTier label_tier(std::string_view lower_label) {
  const auto listed = [&](const auto& labels) {
    return std::find(labels.begin(), labels.end(), lower_label) != labels.end();
  };
  if (listed(kOwnNumberLabels)) return ReferenceTier::own_number;
  if (listed(kAccountNumberLabels)) return ReferenceTier::account_number;
  return ReferenceTier::document_number;
}

struct Reference {
  std::string text;  // "{label} No. {number}"
  ReferenceTier tier;
};

std::vector<Reference> references_in(std::string_view text) {
  static const Regex pattern(kReferencePattern);
  std::vector<Reference> references;
  pattern.for_each(text, [&](const RegexMatch& m) {
    // A number without a digit is a word read as one ("Invoice No. ABCD"), never a reference.
    if (!has_digit(m.group(2))) return true;
    const std::string word = lower_case(m.group(1));
    // Only the shown label changes, so "A/C" and "Account" give the same text; the tier is looked
    // up with the word as matched, which is why the list holds "a/c" too.
    std::string label = word == "a/c" ? std::string("account") : word;
    if (label[0] >= 'a' && label[0] <= 'z') label[0] = static_cast<char>(label[0] - 'a' + 'A');
    references.push_back({label + std::string(kNumberMark) + std::string(trim_white_space(m.group(2))),
                          label_tier(word)});
    return true;
  });
  return references;
}

bool has_four_digit_run(std::string_view text) {
  size_t run = 0;
  for (char c : text) {
    // Any other character starts the count again: "2025-4" has a run of four, "12-34" does not.
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run >= 4) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> document_references(std::string_view text) {
  std::vector<std::string> references;
  for (const Reference& reference : references_in(text)) references.push_back(reference.text);
  return references;
}

std::optional<std::string> document_reference(std::string_view text) {
  const std::vector<Reference> references = references_in(text);
  // min_element returns the first of equal tiers, so text order breaks ties: with a consumer
  // number before a card number, both account numbers, the consumer number is returned.
  const auto best = std::min_element(references.begin(), references.end(),
                                     [](const Reference& a, const Reference& b) { return a.tier < b.tier; });
  if (best == references.end()) return std::nullopt;
  return best->text;
}

bool is_own_number_reference(std::string_view reference) {
  const size_t end = reference.find(kNumberMark);
  // Text without the mark, such as "Invoice 4455", is not an own number.
  return end != std::string_view::npos && label_tier(lower_case(reference.substr(0, end))) == ReferenceTier::own_number;
}

std::vector<std::string> named_months(std::string_view text) {
  static const Regex pattern(kNamedMonthPattern);
  static constexpr std::array<std::pair<std::string_view, unsigned>, 16> kStarts = {{
      {"jan", 1}, {"feb", 2}, {"mar", 3}, {"mär", 3}, {"apr", 4}, {"may", 5}, {"mai", 5}, {"jun", 6},
      {"jul", 7}, {"aug", 8}, {"sep", 9}, {"oct", 10}, {"okt", 10}, {"nov", 11}, {"dec", 12}, {"dez", 12}}};
  std::vector<std::string> months;
  pattern.for_each(text, [&](const RegexMatch& m) {
    // Cuts by characters, not bytes: "mär" takes four bytes in UTF-8, and a cut after three would
    // lose the "r" and match no entry.
    const std::string start(utf8::first_chars(lower_case(m.group(1)), 3));
    unsigned month = 0;
    for (const auto& [letters, number] : kStarts) {
      if (start == letters) month = number;
    }
    const std::string period = std::string(m.group(2)) + (month < 10 ? "-0" : "-") + std::to_string(month);
    if (std::find(months.begin(), months.end(), period) == months.end()) months.push_back(period);
    return true;
  });
  return months;
}

std::optional<std::string> bill_name_key(std::string_view file_name) {
  static const Regex copy_markers(kNameSuffixPattern);
  // Lowered before the markers are removed, because their pattern knows only lower case; "-Paid"
  // would otherwise stay in the key.
  const std::string stem = lower_case(split_file_name(file_name).stem);
  const std::string key(trim_white_space(copy_markers.replace_all(stem, "")));
  if (!has_four_digit_run(key)) return std::nullopt;
  return key;
}

void relabel_customer_payments(std::vector<DetectedDate>& items, std::string_view text,
                               const std::vector<std::string>& own_business_keys) {
  if (own_business_keys.empty()) return;
  // The answer depends on the text and the keys only, so it is sought once for all items.
  std::optional<std::optional<std::string>> label;
  for (DetectedDate& item : items) {
    if (item.kind != DateKind::due) continue;
    // The outer optional says whether the search has run, the inner one whether an issuer was
    // found. A search without result is thus not repeated for the next due item, and a list
    // without due items never starts one.
    if (!label) {
      label.emplace();
      for (const std::string& key : own_business_keys) {
        const auto counterparty = find_invoice_counterparty(text, key, std::nullopt);
        // A key whose business did not issue the invoice is passed over; the first that did
        // settles the label.
        if (!counterparty || counterparty->role != PartyRole::Issued) continue;
        *label = std::string(kPaymentFrom) + counterparty->party.value_or(std::string(kUnnamedCustomer));
        break;
      }
    }
    if (*label) item.what = **label;
  }
}

}  // namespace quorvel
