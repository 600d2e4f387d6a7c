// The reference, named-month and copy-marker patterns. One entry a line.
#include "lifeadmin/dates/payment_patterns.h"

namespace quorvel {

const char* const kReferencePattern =
    R"re((?i)\b(invoice|bill|policy|account|a/c|consumer|card|relationship|customer|contract|tenant|order|receipt|reference|ref|certificate|serial|registration)\s*(?:no(?:\b|(?=\d))\.?|number(?:\b|(?=\d))|#|id(?:\b|(?=\d)))\s*[:.\-]?\s*([A-Z0-9][A-Z0-9/\-]{3,}(?:\h[0-9X]{4}){0,3}))re";
// A month added here also needs its first three letters in kStarts in payments.cpp; without them
// it would come out as month 00.
const char* const kNamedMonthPattern =
    R"re((?i)\b(jan(?:uary|uar)?|feb(?:ruary|ruar)?|mar(?:ch)?|märz|apr(?:il)?|may|mai|june?|juni|july?|juli|aug(?:ust)?|sep(?:t|tember)?|oct(?:ober)?|okt(?:ober)?|nov(?:ember)?|dec(?:ember)?|dez(?:ember)?)\.?\s+((?:19|20)[0-9]{2})\b)re";
// Matches lower case only, so the caller lowers the stem first. The repeated group takes stacked
// markers off in one match, as in " (2) - paid receipt".
const char* const kNameSuffixPattern =
    R"re((?:\s*\(\d+\)|[\s_\-]+(?:paid|copy(?:\s*\d+)?|receipt))+$)re";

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
