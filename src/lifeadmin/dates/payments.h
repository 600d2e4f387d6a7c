// The reference numbers, periods and name key that tie a document to a bill, and the relabelling
// of the user's own sales invoices as payments to receive. The document-record reader, the
// deadline refresh and the dated-documents scan call these. Pure; patterns are compiled once on
// first use, so any thread may call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lifeadmin/dates/detected_date.h"

namespace quorvel {

// Every reference the text states, in text order, each as "{label} No. {number}" ("Invoice No.
// INV-2024-0117", "Account No. 1234 5678"); a number without a digit is no reference.
std::vector<std::string> document_references(std::string_view text);

// The document's own reference: its first invoice or bill number; else its first other document
// number (order, receipt, certificate ...); else its first account, customer, policy, reference
// or tenant number, which every bill of that account carries. None without a reference.
std::optional<std::string> document_reference(std::string_view text);

// Whether the reference ("{label} No. {number}") is a bill's own number (an invoice or bill
// number), which names that one bill; any other number may be carried by many.
bool is_own_number_reference(std::string_view reference);

// The months the text names with their year ("Rent for January 2027"), each "%Y-%m", in text
// order without repeats: the period a bill or payment is about.
std::vector<std::string> named_months(std::string_view text);

// The lower-cased stem of a file name less its copy markers ("(1)", "-paid", "_copy 2"), when it
// holds a run of at least four digits; none otherwise ("bill-paid.pdf").
std::optional<std::string> bill_name_key(std::string_view file_name);

// Relabels the due items of a sales invoice that one of the own businesses issued as "Payment from
// {customer}". The keys are tried in their stored order; an empty list changes nothing.
void relabel_customer_payments(std::vector<DetectedDate>& items, std::string_view text,
                               const std::vector<std::string>& own_business_keys);

}  // namespace quorvel
