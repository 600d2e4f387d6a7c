// The patterns and number words of how amounts are shown, one entry a line.
#include "lifeadmin/dates/amount_patterns.h"

namespace quorvel {

// The forms of "grouped" stand first because the first alternative that fits wins: the plain
// number at the end would take only "1.23" of "1.234,56". The optional date is read before the
// number, so in "by 15/08/2026: 500" the figure is 500 and not 15.
const char* const kAmountAfterPhraseTemplate =
    R"re((?i)^\s*(?:\(\s*(?:in\s+)?{}\s*\)|in\s+{}\b)?\s*(?:(?:on|by|before|till)\s+)?(?P<date>[0-9a-z ,./\-]{6,22}?\b(?:19|20)\d\d\b)?\s*[:=\-–]?\s*{}?\s*(?P<neg>-|\(-\))?\s*(?P<num>(?P<grouped>[0-9]{1,3}(?:\.[0-9]{3})+,[0-9]{2}|[0-9]{1,3}(?:[ \x{A0}\x{202F}][0-9]{3})+,[0-9]{2}|[0-9]{1,3}(?:['’][0-9]{3})+(?:\.[0-9]{2})?)|[0-9]{1,3}(?:,[0-9]{2,3})+(?:\.[0-9]{1,2})?|[0-9]+,[0-9]{2}(?![0-9])|[0-9]+(?:\.[0-9]{1,2})?)(?:[ \x{A0}\x{202F}]?{}(?!\p{L}))?(?P<rest>.{0,12}))re";
// The placeholder is the group's name, which lets one list stand four times in a pattern under
// different names. Lower case is enough because the pattern it fills sets (?i).
const char* const kCurrencyGroupTemplate =
    R"re((?P<{}>₹|rs\.?|inr|\$|usd|us\$|€|eur|£|gbp|r\$|a\$|c\$|zł|kč|kr|chf|aud|cad|nzd|pln|czk|brl|sek|nok|dkk|huf|jpy|cny|hkd|sgd|zar|hk\$|nz\$|¥))re";
const char* const kCutNumberPattern = R"re(^[.,'’]?[0-9])re";
const char* const kTableRowPattern = R"re(^\s+(?:-\s*)?[0-9])re";
const char* const kRupeeWordPattern = R"re((?i)\b(?:rs|inr)\b)re";
const char* const kNumberPattern = R"re(\d[\d,]*(?:\.\d{1,2})?)re";
// The capture is lazy and ends at the first "rupees" or "only": "in words: Five Hundred Rupees
// Only" gives "Five Hundred".
const char* const kAmountInWordsPattern =
    R"re((?i)in\s+words\s*[:\-/]?\s*(?:rs\.?|inr|rupees)?\s*([a-z][a-z \-]{2,120}?)\s*(?:rupees|only))re";

const std::array<NumberWord, 28> kNumberWords = {{
    {"zero", 0},
    {"one", 1},
    {"two", 2},
    {"three", 3},
    {"four", 4},
    {"five", 5},
    {"six", 6},
    {"seven", 7},
    {"eight", 8},
    {"nine", 9},
    {"ten", 10},
    {"eleven", 11},
    {"twelve", 12},
    {"thirteen", 13},
    {"fourteen", 14},
    {"fifteen", 15},
    {"sixteen", 16},
    {"seventeen", 17},
    {"eighteen", 18},
    {"nineteen", 19},
    {"twenty", 20},
    {"thirty", 30},
    {"forty", 40},
    {"fifty", 50},
    {"sixty", 60},
    {"seventy", 70},
    {"eighty", 80},
    {"ninety", 90},
}};

const std::array<NumberWord, 6> kScaleWords = {{
    {"thousand", 1'000},
    {"lakh", 100'000},
    {"lakhs", 100'000},
    {"lac", 100'000},
    {"crore", 10'000'000},
    {"crores", 10'000'000},
}};

}  // namespace quorvel
