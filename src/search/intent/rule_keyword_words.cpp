// The word tables of reading a rule's keyword, one entry a line.
#include "search/intent/rule_keyword_words.h"

#include <array>

namespace quorvel {
namespace {

// After a topic they add nothing a file carries: "Tax stuff" means tax.
constexpr std::array<std::string_view, 10> kFiller = {
    "files",
    "file",
    "stuff",
    "things",
    "documents",
    "docs",
    "items",
    "papers",
    "paperwork",
    "folders",
};

// Before a topic or party they name no file: "my invoices" means invoices.
constexpr std::array<std::string_view, 16> kLeading = {
    "a",
    "an",
    "each",
    "my",
    "the",
    "all",
    "any",
    "our",
    "your",
    "every",
    "these",
    "those",
    "some",
    "new",
    "anything",
    "everything",
};

// Kinds of document that follow a party: "Amazon orders" are the files that mention Amazon.
constexpr std::array<std::string_view, 28> kKinds = {
    "orders",
    "order",
    "statements",
    "statement",
    "bills",
    "bill",
    "invoices",
    "invoice",
    "receipts",
    "receipt",
    "payslips",
    "payslip",
    "letters",
    "letter",
    "emails",
    "email",
    "mails",
    "contracts",
    "contract",
    "quotes",
    "quote",
    "tickets",
    "ticket",
    "reports",
    "report",
    "policies",
    "policy",
    "bookings",
};

// A condition on age, size or time, which a keyword cannot say: "screenshots older than 30 days".
constexpr std::array<std::string_view, 24> kConditions = {
    "older",
    "newer",
    "than",
    "before",
    "after",
    "since",
    "until",
    "ago",
    "days",
    "weeks",
    "months",
    "years",
    "today",
    "yesterday",
    "bigger",
    "larger",
    "smaller",
    "except",
    "without",
    "unless",
    "not",
    "last",
    "recent",
    "old",
};

}  // namespace

std::span<const std::string_view> keyword_filler_words() { return kFiller; }
std::span<const std::string_view> keyword_leading_words() { return kLeading; }
std::span<const std::string_view> keyword_kind_words() { return kKinds; }
std::span<const std::string_view> keyword_condition_words() { return kConditions; }

}  // namespace quorvel
