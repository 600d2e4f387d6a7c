// The patterns that tell whether a document is paid, the reference and copy-marker patterns, and
// the words that make a "PAID" before them part of a phrase. One entry a line.
#include "lifeadmin/dates/payment_patterns.h"

namespace quorvel {

const char* const kUnpaidPattern =
    R"re((?i)\b(?:unpaid|not\s+(?:yet\s+)?paid|partially\s+paid|part\s+payment|partial\s+payment|payment\s+pending|pending\s+payment)\b)re";
const char* const kZeroBalancePattern =
    R"re((?i)\b(?:balance|amount|total)\s+(?:due|payable|outstanding)\b\s*[:\-]?\s*(?:₹|rs\.?|inr|us\$|\$|usd|€|eur|£|gbp)?\s*0+(?:[.,]0{1,2})?(?:\s|$))re";
const char* const kPaidStatusPattern =
    R"re((?i)\b(?:payment\s+)?status\s*[:\-]?\s*paid\b)re";
const char* const kPaidPhrasePattern =
    R"re((?i)\b(?:(?:has|have)\s+been\s+paid|was\s+paid|paid\s+on\s+(?:\d{1,2}[\s/.\-]|(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\.?\s+\d+)|payment\s+(?:successful|completed|confirmed)|payment\s+received\s+with\s+thanks)\b)re";
const char* const kPaidStampPattern =
    R"re(\bPAID\b)re";
const char* const kReferencePattern =
    R"re((?i)\b(invoice|bill|policy|account|a/c|consumer|card|relationship|customer|contract|tenant|order|receipt|reference|ref|certificate|serial|registration)\s*(?:no(?:\b|(?=\d))\.?|number(?:\b|(?=\d))|#|id(?:\b|(?=\d)))\s*[:.\-]?\s*([A-Z0-9][A-Z0-9/\-]{3,}(?:\h[0-9X]{4}){0,3}))re";
const char* const kNamedMonthPattern =
    R"re((?i)\b(jan(?:uary|uar)?|feb(?:ruary|ruar)?|mar(?:ch)?|märz|apr(?:il)?|may|mai|june?|juni|july?|juli|aug(?:ust)?|sep(?:t|tember)?|oct(?:ober)?|okt(?:ober)?|nov(?:ember)?|dec(?:ember)?|dez(?:ember)?)\.?\s+((?:19|20)[0-9]{2})\b)re";
const char* const kNameSuffixPattern =
    R"re((?:\s*\(\d+\)|[\s_\-]+(?:paid|copy(?:\s*\d+)?|receipt))+$)re";

const std::array<std::string_view, 7> kStampPhraseWords = {
    "BE",
    "TO",
    "IS",
    "NOT",
    "BEEN",
    "TOTAL",
    "AMOUNT",
};

const std::array<std::string_view, 2> kOwnNumberLabels = {
    "invoice",
    "bill",
};

const std::array<std::string_view, 12> kAccountNumberLabels = {
    "account",
    "a/c",
    "consumer",
    "customer",
    "contract",
    "tenant",
    "relationship",
    "card",
    "policy",
    "registration",
    "reference",
    "ref",
};

}  // namespace quorvel
