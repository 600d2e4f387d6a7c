// DocumentRecord: what one document states, read once from its text by read_document_record
// (document_record_reader.h): its reference numbers with their labels, its amounts and dates each
// with its role, the paid markers that refer to it, and what kind of document it is. Every
// decision to settle a bill reads this record (settling_rules.h), never the text. Plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "understand/words/dates.h"

namespace quorvel {

// What the document is. Only a payment confirmation may settle another document's bill.
enum class DocumentType { bill, payment_confirmation, statement, notice, credit_or_refund, reversal, other };

// `total` is what a phrase of the whole states ("Total", "Amount"); `item` one charge, fee or price
// among others.
enum class AmountRole { owed_now, paid, previous_balance, credit, deposit, instalment, subtotal, tax, total, premium, item };

enum class DateRole { due, paid_on, collected_on };

// An amount as compared: whole cents and the currency written next to it ("£", "CHF"; empty when
// none). Two amounts are the same only when the cents are and neither names another currency.
struct Money {
  int64_t cents = 0;
  std::string currency;
  bool operator==(const Money&) const = default;
};

bool same_money(const Money& a, const Money& b);

struct RoledAmount {
  AmountRole role = AmountRole::total;
  Money money;
  std::string shown;  // as the list shows it ("£1,400", "99.90 CHF"); empty for a credit, a zero, a column
};

// One instalment of a plan: its own due date and amount.
struct Instalment {
  CalendarDate date;
  RoledAmount amount;
};

struct RoledDate {
  DateRole role = DateRole::due;
  CalendarDate date;
};

// What a line that names a reference says of its payment ("NTS-10100 £50.00 Status: Paid").
enum class LineStatus { none, paid, open };

struct LabelledReference {
  std::string key;           // label and number lower-cased without spaces ("invoiceno.inv-1"); bare: the number
  bool own_number = false;   // an invoice or bill number: it names one bill
  bool labelled = true;      // false for a bare number read from a status line
  LineStatus status = LineStatus::none;
};

struct DocumentRecord {
  DocumentType type = DocumentType::other;
  std::vector<LabelledReference> references;  // in text order, without repeats
  std::vector<RoledAmount> amounts;           // in text order
  std::vector<RoledDate> dates;
  std::vector<std::string> months;            // the periods it is about, "%Y-%m"
  std::vector<Instalment> instalments;        // a plan's instalments in date order; none, or two and more
  std::optional<std::string> amount_in_words; // as shown, when figures confirm it ("₹2,500")
  std::optional<std::string> issuer;          // lower-cased
  std::optional<std::string> name_key;        // its file name less copy markers, when it holds four digits
  bool paid_marker = false;    // a stamp alone on its line, a status line or a paid sentence about it
  bool paid_stamp = false;     // the stamp or status line among those
  bool unexplained_amount = false;  // beside its due date, an amount above zero no phrase gives a role
  bool owing_words = false;    // unpaid, overdue, "not received", "open again", a phrase of an amount owed ...
  bool nothing_owed_words = false;  // "Nothing to pay", "No payment required"
  bool payment_words = false;  // any wording of a payment made, conditional and postal wording left out
  bool correction = false;     // a corrected, revised or replacement issue of a bill it numbers
  std::vector<std::string> replaced_numbers;  // the numbers of the bills it says it replaces, lower-cased
};

}  // namespace quorvel
