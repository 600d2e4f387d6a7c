#include "lifeadmin/dates/settling_rules.h"

#include <algorithm>
#include <cctype>

#include "lifeadmin/iso_date.h"

namespace quorvel {
namespace {

bool is_one_of(AmountRole role, std::initializer_list<AmountRole> roles) {
  return std::find(roles.begin(), roles.end(), role) != roles.end();
}

// Neither a credit nor a payment taken back: these never pay a bill.
bool may_pay(const DocumentRecord& record) {
  return record.type != DocumentType::credit_or_refund && record.type != DocumentType::reversal;
}

bool collection_to_come(const DocumentRecord& record, CalendarDate today) {
  return std::any_of(record.dates.begin(), record.dates.end(), [&](const RoledDate& date) {
    return date.role == DateRole::collected_on && date.date > today;
  });
}

bool announces_collection(const DocumentRecord& record) {
  return std::any_of(record.dates.begin(), record.dates.end(),
                     [](const RoledDate& date) { return date.role == DateRole::collected_on; });
}

// The amounts it states as paid or as its total: what a payment of the bill must match.
std::vector<Money> paid_amounts(const DocumentRecord& record) {
  std::vector<Money> amounts;
  for (const RoledAmount& amount : record.amounts) {
    if (is_one_of(amount.role, {AmountRole::paid, AmountRole::total, AmountRole::premium, AmountRole::item})) amounts.push_back(amount.money);
  }
  return amounts;
}

// Every amount it states as handed over, a deposit or part taken among them: a payment of the bill
// states the bill's amount among these.
std::vector<Money> handed_over_amounts(const DocumentRecord& record) {
  std::vector<Money> amounts = paid_amounts(record);
  for (const RoledAmount& amount : record.amounts) {
    if (amount.role == AmountRole::deposit) amounts.push_back(amount.money);
  }
  return amounts;
}

bool states_amount(const std::vector<Money>& amounts, const Money& money) {
  return std::any_of(amounts.begin(), amounts.end(), [&](const Money& stated) { return same_money(stated, money); });
}

// The label part of a reference key ("policyno." of "policyno.car-55120"); empty for a bare number.
std::string_view key_label(const LabelledReference& reference) {
  if (!reference.labelled) return {};
  const std::string_view key = reference.key;
  const size_t end = key.find("no.");
  return end == std::string_view::npos ? key : key.substr(0, end + 3);
}

std::string_view key_number(const LabelledReference& reference) {
  return std::string_view(reference.key).substr(key_label(reference).size());
}

// The document's mention of the bill's reference, by label and number, or by number alone.
const LabelledReference* named_reference(const DocumentRecord& record, const BillFacts& bill) {
  if (!bill.reference) return nullptr;
  for (const LabelledReference& reference : record.references) {
    if (reference.labelled ? reference.key == bill.reference->key : reference.key == key_number(*bill.reference)) {
      return &reference;
    }
  }
  return nullptr;
}

bool names_other_own_number(const DocumentRecord& record, const BillFacts& bill) {
  if (!bill.reference || !bill.reference->own_number) return false;
  return std::any_of(record.references.begin(), record.references.end(), [&](const LabelledReference& reference) {
    return reference.own_number && reference.key != bill.reference->key;
  });
}

bool names_other_number_of_its_label(const DocumentRecord& record, const BillFacts& bill) {
  if (!bill.reference) return false;
  bool same_label = false;
  for (const LabelledReference& reference : record.references) {
    if (!reference.labelled || key_label(reference) != key_label(*bill.reference)) continue;
    if (reference.key == bill.reference->key) return false;
    same_label = true;
  }
  return same_label;
}

bool disjoint(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return !a.empty() && !b.empty() &&
         std::none_of(a.begin(), a.end(), [&](const std::string& x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

std::vector<std::string> due_dates(const DocumentRecord& record) {
  std::vector<std::string> dates;
  for (const RoledDate& date : record.dates) {
    if (date.role == DateRole::due) dates.push_back(format_iso_date(date.date));
  }
  return dates;
}

bool names_due_date(const DocumentRecord& record, const BillFacts& bill) {
  const std::vector<std::string> dates = due_dates(record);
  return std::find(dates.begin(), dates.end(), bill.date) != dates.end();
}

// It states something of another bill: another own number or another number under the bill's
// label, the bill's number as open, another amount paid, other due dates, other periods. A line
// that names the bill's number and says it is paid speaks of the bill itself: the dates and
// periods around it may be the document's own.
bool contradicts(const DocumentRecord& record, const BillFacts& bill) {
  const LabelledReference* named = named_reference(record, bill);
  if (!named && (names_other_own_number(record, bill) || names_other_number_of_its_label(record, bill))) return true;
  if (named && named->status == LineStatus::open) return true;
  const std::vector<Money> paid = handed_over_amounts(record);
  if (bill.amount && !paid.empty() && !states_amount(paid, *bill.amount)) return true;
  if (named && named->status == LineStatus::paid) return false;
  if (!due_dates(record).empty() && !names_due_date(record, bill)) return true;
  return disjoint(record.months, bill.months);
}

// Something besides a payment sign ties the document to this bill.
bool names_bill(const DocumentRecord& record, const BillFacts& bill) {
  if (named_reference(record, bill)) return true;
  if (record.name_key && record.name_key == bill.name_key) return true;
  if (!record.issuer || record.issuer != bill.party) return false;
  const bool same_amount = bill.amount && states_amount(paid_amounts(record), *bill.amount);
  const bool same_period = !record.months.empty() && !disjoint(record.months, bill.months) && !bill.months.empty();
  return same_amount || names_due_date(record, bill) || same_period;
}

bool certainly_pays(const DocumentRecord& record, const BillFacts& bill) {
  if (record.type != DocumentType::payment_confirmation || announces_collection(record)) return false;
  const LabelledReference* named = named_reference(record, bill);
  if (!named || !named->labelled || !bill.amount) return false;
  const bool marked_paid = record.paid_marker || named->status == LineStatus::paid;
  return marked_paid && states_amount(paid_amounts(record), *bill.amount);
}

}  // namespace

bool same_money(const Money& a, const Money& b) {
  return a.cents == b.cents && (a.currency.empty() || b.currency.empty() || a.currency == b.currency);
}

bool owes_amount(const DocumentRecord& record) {
  if (record.owing_words || record.unexplained_amount) return true;
  return std::any_of(record.amounts.begin(), record.amounts.end(), [](const RoledAmount& amount) {
    return is_one_of(amount.role, {AmountRole::owed_now, AmountRole::instalment}) && amount.money.cents > 0;
  });
}

bool document_is_paid(const DocumentRecord& record, CalendarDate today) {
  return record.paid_marker && !owes_amount(record) && may_pay(record) && record.type != DocumentType::notice &&
         !collection_to_come(record, today);
}

bool own_bills_look_paid(const DocumentRecord& record, CalendarDate today) {
  return record.paid_stamp && may_pay(record) && !document_is_paid(record, today);
}

bool shows_payment(const DocumentRecord& record) {
  if (record.paid_marker || record.payment_words) return true;
  return std::any_of(record.references.begin(), record.references.end(),
                     [](const LabelledReference& reference) { return reference.status == LineStatus::paid; });
}

BillVerdict verdict_for_bill(const DocumentRecord& record, const BillFacts& bill, CalendarDate today) {
  if (!may_pay(record) || !shows_payment(record) || collection_to_come(record, today)) return BillVerdict::unrelated;
  if (contradicts(record, bill) || !names_bill(record, bill)) return BillVerdict::unrelated;
  if (!owes_amount(record) && certainly_pays(record, bill)) return BillVerdict::settles;
  return BillVerdict::looks_paid;
}

namespace {

bool shares_own_number(const DocumentRecord& bill, const DocumentRecord& correction) {
  return std::any_of(bill.references.begin(), bill.references.end(), [&](const LabelledReference& own) {
    return own.own_number && own.labelled &&
           std::any_of(correction.references.begin(), correction.references.end(),
                       [&](const LabelledReference& other) { return other.own_number && other.key == own.key; });
  });
}

// Whether the correction names the bill's own number as the one it replaces ("invoiceno.sb-400"
// ends with "sb-400", after a character that is no part of a number).
bool names_as_replaced(const DocumentRecord& bill, const DocumentRecord& correction) {
  return std::any_of(bill.references.begin(), bill.references.end(), [&](const LabelledReference& own) {
    if (!own.own_number) return false;
    return std::any_of(correction.replaced_numbers.begin(), correction.replaced_numbers.end(),
                       [&](const std::string& number) {
                         if (!own.key.ends_with(number)) return false;
                         if (own.key.size() == number.size()) return true;
                         const char before = own.key[own.key.size() - number.size() - 1];
                         return !std::isalnum(static_cast<unsigned char>(before)) || !own.labelled ||
                                !std::isdigit(static_cast<unsigned char>(number.front()));
                       });
  });
}

}  // namespace

bool replaced_by(const DocumentRecord& bill, const DocumentRecord& correction) {
  if (!correction.correction || bill.issuer != correction.issuer) return false;
  // A correction that carries the bill's own number is itself no bill it replaces.
  if (shares_own_number(bill, correction)) return !bill.correction;
  return names_as_replaced(bill, correction);
}

}  // namespace quorvel
