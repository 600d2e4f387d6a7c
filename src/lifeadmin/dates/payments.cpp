#include "lifeadmin/dates/payments.h"

#include <algorithm>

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

// The last white-space-separated word of the text.
std::string_view last_word(std::string_view text) {
  text = trim_white_space(text);
  size_t start = text.size();
  while (start > 0) {
    const size_t previous = utf8::last_char_start(text.substr(0, start));
    size_t at = previous;
    if (is_white_space(utf8::decode_next(text, at))) break;
    start = previous;
  }
  return text.substr(start);
}

bool is_phrase_word(std::string_view word) {
  return std::find(kStampPhraseWords.begin(), kStampPhraseWords.end(), word) != kStampPhraseWords.end();
}

// A "PAID" stamp counts unless a phrase word precedes it or an amount or "BY" follows it.
bool stamp_counts(std::string_view flat, const RegexMatch& m) {
  if (is_phrase_word(last_word(flat.substr(0, m.start())))) return false;
  const std::string_view after = trim_white_space(flat.substr(m.end()));
  if (after.empty()) return true;
  const char first = after.front();
  if ((first >= '0' && first <= '9') || first == ':') return false;
  for (std::string_view start : {"$", "₹", "€", "£", "BY"}) {
    if (after.starts_with(start)) return false;
  }
  return true;
}

bool has_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool has_four_digit_run(std::string_view text) {
  size_t run = 0;
  for (char c : text) {
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run >= 4) return true;
  }
  return false;
}

}  // namespace

bool looks_paid(std::string_view flat_text) {
  static const Regex unpaid(kUnpaidPattern);
  static const Regex zero_balance(kZeroBalancePattern);
  static const Regex paid_phrase(kPaidPhrasePattern);
  static const Regex stamp(kPaidStampPattern);
  if (unpaid.search(flat_text)) return false;
  if (zero_balance.search(flat_text) || paid_phrase.search(flat_text)) return true;
  bool paid = false;
  stamp.for_each(flat_text, [&](const RegexMatch& m) {
    paid = stamp_counts(flat_text, m);
    return !paid;
  });
  return paid;
}

std::optional<std::string> document_reference(std::string_view text) {
  static const Regex reference(kReferencePattern);
  // A number without a digit is a word read as one ("Invoice No. ABCD"), never a reference.
  std::optional<RegexMatch> m;
  reference.for_each(text, [&](const RegexMatch& candidate) {
    if (has_digit(candidate.group(2))) m = candidate;
    return !m;
  });
  if (!m) return std::nullopt;
  std::string label = lower_case(m->group(1));
  if (label == "a/c") {
    label = "Account";
  } else {
    if (label[0] >= 'a' && label[0] <= 'z') label[0] = static_cast<char>(label[0] - 'a' + 'A');
  }
  return label + " No. " + std::string(trim_white_space(m->group(2)));
}

std::optional<std::string> bill_name_key(std::string_view file_name) {
  static const Regex copy_markers(kNameSuffixPattern);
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
    if (!label) {
      label.emplace();
      for (const std::string& key : own_business_keys) {
        const auto counterparty = find_invoice_counterparty(text, key, std::nullopt);
        if (!counterparty || counterparty->role != PartyRole::Issued) continue;
        *label = std::string(kPaymentFrom) + counterparty->party.value_or(std::string(kUnnamedCustomer));
        break;
      }
    }
    if (*label) item.what = **label;
  }
}

}  // namespace quorvel
