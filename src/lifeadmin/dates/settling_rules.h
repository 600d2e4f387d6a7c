// The evidence rules of paid marking: whether a document is itself paid, and what it means for
// another document's open bill (settles it, looks paid, or nothing). They read only the typed
// DocumentRecord and the BillFacts of the bill, never a text, so that every decision rests on
// what the record states. A wrongly ended reminder costs a late fee, a wrongly kept one a click:
// anything short of certain evidence is at most "looks paid", for the user to confirm. Pure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lifeadmin/dates/document_record.h"

namespace quorvel {

// What the rules know of an open bill, from its stored row (bill_facts, document_record_reader.h).
struct BillFacts {
  std::optional<LabelledReference> reference;
  std::optional<Money> amount;
  std::string date;                     // its due date, "%Y-%m-%d"
  std::optional<std::string> party;     // lower-cased
  std::optional<std::string> name_key;  // its file name less copy markers
  std::vector<std::string> months;      // the periods its text names
};

enum class BillVerdict { unrelated, looks_paid, settles };

// An amount above zero still owed (owed now or an instalment), wording that something is owed, or
// beside its due date an amount whose role it does not state.
bool owes_amount(const DocumentRecord& record);

// Itself paid: owes nothing, a paid marker refers to it, it is no notice, credit or reversal, and
// no collection it announces is still to come.
bool document_is_paid(const DocumentRecord& record, CalendarDate today);

// Its own open bills look paid: a paid stamp or status refers to it, yet it is not certainly paid.
bool own_bills_look_paid(const DocumentRecord& record, CalendarDate today);

// Whether the document speaks of a payment at all: the only ones worth comparing with other bills.
bool shows_payment(const DocumentRecord& record);

// The document's verdict on another document's open bill. It settles only as a payment
// confirmation that names the bill's own number or an account-like number it carries, states the
// bill's exact amount as paid, and states nothing (number, amount, due date, period) that
// contradicts it; a collection still to come settles nothing. A payment sign that names the bill
// (a number, its file name, or its issuer with its amount, due date or period) without
// contradiction looks paid. Anything else is unrelated.
BillVerdict verdict_for_bill(const DocumentRecord& record, const BillFacts& bill, CalendarDate today);

// Whether `correction` is a corrected, revised or replacement issue of the bill `bill` states, from
// the same issuer: it says so, and either both carry the same invoice or bill number and `bill`
// does not say so, or it names `bill`'s own number as the one it replaces ("This invoice supersedes
// invoice SB-400"). The correction's dates and amounts then stand instead of the bill's.
bool replaced_by(const DocumentRecord& bill, const DocumentRecord& correction);

}  // namespace quorvel
