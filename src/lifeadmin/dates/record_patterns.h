// The literal patterns and tables of the document-record reader: amount phrases with their roles,
// the wording of payments, of debts, of conditions and postage, the kinds of document, and the
// paid stamp. Read only by document_record_reader.cpp. One entry a line.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "lifeadmin/dates/document_record.h"

namespace quorvel {

// Phrases before an amount, most specific first; an amount is claimed by the first phrase that
// reaches it.
extern const std::array<std::pair<std::string_view, AmountRole>, 30> kRoledAmountPhrases;
// An amount at the start of the text: currency before or after, a minus or bracket, a credit "CR";
// thousands grouped by ",", ".", "'", spaces, or the Indian way ("1,23,456").
// Groups: "c1", "neg", "num", "c2", "cr".
extern const char* const kAmountPattern;
// What may stand between a phrase and its amount ("(GBP):", "(50%):", "of", "on 15 Jan 2027:"); a minus
// stuck to the amount is its sign ("Amount due: -250.00" is a credit).
extern const char* const kPhraseGapPattern;
// A paid stamp alone on its line ("PAID", "*** PAID ***", "PAID 12/01/2027", "BEZAHLT"); capitals.
extern const char* const kPaidStampLinePattern;
// "Status: Paid" or "Status: Open" on a line; group 1 the status word.
extern const char* const kStatusPattern;
// The status word that ends a line naming a reference ("Invoice No. INV-1 £40.00 unpaid").
extern const char* const kLineEndStatusPattern;
extern const char* const kOpenStatusWords;
// A number without a label, as statements list them ("NTS-10100", "PE-INV-1101"); capitals.
extern const char* const kBareNumberPattern;
// Wording that a payment was made.
extern const char* const kPaymentWordsPattern;
// Wording that makes a sentence about another payment, a condition or postage.
extern const char* const kNotAboutThisPattern;
// Wording that something is still owed.
extern const char* const kOwingPattern;
// Wording that nothing is owed ("Nothing to pay", "No payment required").
extern const char* const kNothingOwedPattern;
// Dates: a payment's day and a collection's day follow these.
extern const char* const kPaidOnPattern;
extern const char* const kCollectedOnPattern;
// A plan paid in instalments, and its "3 instalments of" (group 1 the count).
extern const char* const kInstalmentPlanPattern;
extern const char* const kInstalmentCountPattern;
// The label of the date a document was issued on, at the start of a line ("Invoice date:").
extern const char* const kIssueDatePattern;
// The month names in English, whole: a month word is one of these or its start of three letters or more.
extern const std::array<std::string_view, 12> kMonthWords;
// A day and month without a year ("1 March", "March 1st"): groups d1/m1 or m2/d2.
extern const char* const kYearlessDatePattern;
// A date as written, to count them in a line: day-month-year with "/", "." or "-", ISO, day
// month-name year, month-name day year.
extern const char* const kDateWordsPattern;
// A corrected, revised or replacement issue of a bill.
extern const char* const kCorrectionPattern;
// The number of the bill a replacement names ("This invoice supersedes invoice SB-400"): group "num".
extern const char* const kReplacedNumberPattern;
// What kind of document the text is.
extern const char* const kReversalPattern;
extern const char* const kCreditPattern;
extern const char* const kNoticePattern;
extern const char* const kStatementPattern;
extern const char* const kBillPattern;
// Currency words and signs as compared: each written form and the one it stands for.
extern const std::array<std::pair<std::string_view, std::string_view>, 26> kCurrencyForms;

}  // namespace quorvel
