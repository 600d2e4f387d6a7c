// The literal patterns of document references, named months and the copy markers of file names.
// Read only by payments.cpp.
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

// Group 1 the label word, group 2 the number. "no", "number" and "id" end at a word boundary or
// run straight into digits ("Invoice No1234567"), so "INVOICE\nNorthwind" or "Customer Identity"
// hold no reference. The groups of a number stay on one line.
extern const char* const kReferencePattern;
// A month and year ("January 2027", "Dez. 2026", "März 2027"): group 1 the month's first letters
// (English or German), group 2 the year.
extern const char* const kNamedMonthPattern;
// Copy markers only: "(1)", " copy", "_copy 2", " paid", " - Copy", " receipt". A number of its
// own at the end ("bill-2025-3") names another document and stays.
extern const char* const kNameSuffixPattern;
// Label words (lower case, as the reference pattern reads them) of a bill's own number, and of a
// number that every bill of one account, policy or tenancy carries; any other label names one
// document.
extern const std::array<std::string_view, 2> kOwnNumberLabels;
extern const std::array<std::string_view, 12> kAccountNumberLabels;

}  // namespace quorvel
