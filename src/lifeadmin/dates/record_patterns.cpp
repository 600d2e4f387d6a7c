// The patterns and tables of the document-record reader. One entry a line.
#include "lifeadmin/dates/record_patterns.h"

namespace quorvel {

// Order decides the role, so keep a longer wording above the shorter one inside it: "total amount
// due" must come before "total amount", or a sum owed would become a plain total, and "amount
// paid" before the bare "amount". "Less" with one to five words after it counts as a deposit, so
// "Less payment on account" is a deduction. Entries are fragments without case flag or word
// boundaries, unlike most patterns below. The size is repeated in the header; with too few entries
// the array would end in empty patterns.
const std::array<std::pair<std::string_view, AmountRole>, 30> kRoledAmountPhrases = {{
    {R"(previous\s+(?:statement\s+)?balance(?:\s+outstanding)?|balance\s+(?:brought|carried)\s+forward|last\s+bill|vorheriger\s+saldo|solde\s+précédent)", AmountRole::previous_balance},
    {R"((?:less\s+)?deposits?(?:\s+(?:received|paid|held))?|kaution|anzahlung|acompte)", AmountRole::deposit},
    {R"((?:next\s+|first\s+|second\s+|third\s+|final\s+)?instal?ments?(?:\s+amount)?|ratenbetrag)", AmountRole::instalment},
    {R"(less(?:\s+[a-z]+){1,5})", AmountRole::deposit},
    {R"(credit\s+note(?:\s+total)?|credit\s+balance|credit|refund(?:\s+amount)?|refunded|gutschrift|avoir|creditnota)", AmountRole::credit},
    {R"(paid\s+by\s+(?:card|cash|cheque|check|bank\s+transfer|direct\s+debit|standing\s+order)|bereits\s+bezahlt|déjà\s+payé)", AmountRole::paid},
    {R"(amount\s+due\s+(?:from\s+you|now)|restbetrag|noch\s+offen)", AmountRole::owed_now},
    {R"(amount\s+(?:paid|received|debited|collected)|(?:total\s+)?paid\s+amount|total\s+paid|you\s+paid|(?:your\s+)?payment\s+of|payment\s+received|payment\s+amount)", AmountRole::paid},
    {R"(bezahlter\s+betrag|bezahlt|montant\s+payé|betaald\s+bedrag|importe\s+pagado|betalt\s+belopp)", AmountRole::paid},
    {R"(total\s+amount\s+(?:now\s+)?(?:due|payable|owing)|net\s+amount\s+payable|total\s+(?:now\s+)?(?:due|payable|outstanding|to\s+pay))", AmountRole::owed_now},
    {R"((?:amount|balance)\s+(?:now\s+)?(?:due|payable|owing|outstanding|to\s+pay)|outstanding\s+(?:balance|amount)|remaining\s+balance)", AmountRole::owed_now},
    {R"(net\s+payable|payable\s+amount|new\s+balance|please\s+pay|pay\s+now|still\s+to\s+pay|outstanding)", AmountRole::owed_now},
    {R"(amount\s+(?:remaining|owing|outstanding)|remaining\s+(?:amount|to\s+pay)|balance\s+remaining|left\s+to\s+pay|(?:you\s+)?still\s+owe|you\s+owe|arrears|sum\s+due|still\s+due|total\s+à\s+payer|reste\s+dû)", AmountRole::owed_now},
    {R"((?:account\s+|current\s+|closing\s+)?balance)", AmountRole::owed_now},
    {R"(zu\s+zahlen(?:der\s+betrag)?|zahlbetrag|offener\s+betrag|rechnungsbetrag|fälliger\s+betrag)", AmountRole::owed_now},
    {R"(montant\s+(?:dû|à\s+payer)|reste\s+à\s+payer|net\s+à\s+payer|te\s+betalen(?:\s+bedrag)?|openstaand\s+bedrag)", AmountRole::owed_now},
    {R"(importe\s+(?:a|por)\s+pagar|total\s+a\s+pagar|importo\s+da\s+pagare|att\s+betala|å\s+betale|at\s+betale)", AmountRole::owed_now},
    {R"((?:totale\s+|importo\s+)?da\s+pagare|(?:kwota\s+|razem\s+|pozostało\s+)?do\s+zapłaty|k\s+úhradě|k\s+zaplacení|fizetendő(?:\s+összeg)?)", AmountRole::owed_now},
    {R"(sub-?\s*total|zwischensumme|sous-total|subtotaal)", AmountRole::subtotal},
    {R"(vat(?:\s+@?\s*\d+(?:\.\d+)?\s*%)?|gst|sales\s+tax|tax|mwst\.?|ust\.?|tva|iva|btw|moms)", AmountRole::tax},
    {R"((?:total\s+|renewal\s+|net\s+)?premium(?:\s+(?:payable|amount))?|prämie)", AmountRole::premium},
    {R"(grand\s+total|total\s+amount|invoice\s+total|gesamtbetrag|gesamt|summe|totaal|montant\s+(?:total\s+)?ttc|montant\s+total|total\s+ttc)", AmountRole::total},
    {R"(importe\s+total|totale|totalt|total)", AmountRole::total},
    {R"(amount|betrag|montant|importe|bedrag|belopp|beløb)", AmountRole::total},
    {R"(charges?|new\s+charges|neue\s+posten)", AmountRole::item},
    {R"(rent|miete|loyer)", AmountRole::total},
    {R"(fee|gebühr|frais)", AmountRole::item},
    {R"(price|preis|prix)", AmountRole::item},
    {R"(cost|kosten|coût)", AmountRole::item},
    {R"(sum|value)", AmountRole::total},
}};

// The lookahead after "num" refuses part of a longer number: in "12.06.2026" the digits "12.06"
// are followed by ".2", and every shorter try fails too, so a date gives no amount. Only the shape
// is checked: "1.234" and "1,234,56" both match, though the tests expect no amount from either, so
// such readings are settled after the match. Without a case flag, codes count in capitals only.
// The no-break spaces are written as code points, so the engine must match characters, not bytes.
const char* const kAmountPattern =
    R"re(^(?<c1>£|\$|€|₹|¥|US\$|[ACR]\$|NZ\$|HK\$|CHF|SEK|NOK|DKK|EUR|GBP|USD|INR|JPY|CNY|PLN|CZK|HUF|AUD|CAD|NZD|HKD|SGD|BRL|ZAR|Rs\.?|kr\.?|zł|Kč)?\s*(?<neg>-|\()?\s*(?<num>\d{1,2}(?:,\d{2})+,\d{3}(?:\.\d{1,2})?|\d{1,3}(?:[,.'’\x{202F}\x{A0} ]\d{3})+(?:[.,]\d{1,2})?|\d+(?:[.,]\d{1,2})?)(?!\d|[.,/\-]\d)\s*(?<c2>CHF|SEK|NOK|DKK|EUR|GBP|USD|INR|JPY|CNY|PLN|CZK|HUF|AUD|CAD|NZD|HKD|SGD|BRL|ZAR|kr\b|zł|Kč|€|£|¥)?(?<cr>\s*CR\b)?)re";
// Everything here is optional, so it also matches nothing; what counts is where it stops, as the
// amount must start there. "Amount due ... see overleaf £40.00" stops at "see" and finds no
// amount. A hyphen before a digit or sign is left for the "neg" group, while "- 250.00" loses its
// hyphen as a separator. A dot before a digit is left too, so ".50" is not read as 50.
const char* const kPhraseGapPattern =
    R"re(^(?:\s*(?:\(\s*(?:in\s+)?[A-Z£$€₹]{1,3}\s*\)|\(\s*\d{1,3}\s*%\s*\)|of|is|was|now|only|due|(?:on|by|before)\s+[0-9A-Za-z ,./\-]{4,22}?\b(?:19|20)\d\d\b|[:=–—]|-(?![\d£$€₹])|\.(?!\d)|[_·…•]))*\s*)re";
// The anchors at both ends allow only marks and a date beside the word, so "PAID BY CARD" or "PAID
// £40.00" is no stamp.
const char* const kPaidStampLinePattern =
    R"re(^[\W_]*(?:PAID|BEZAHLT|PAYÉ|PAYE|BETAALD|PAGADO|PAGATO|BETALT|BETALD)(?:\s+(?:ON\s+)?\d{1,4}[\s/.\-]\S+(?:\s+\d{2,4})?)?[\W_]*$)re";
// The closing word boundary makes "openstaand" match whole rather than as "open". Group 1 may be a
// paid or an open word; kOpenStatusWords tells them apart.
const char* const kStatusPattern =
    R"re((?i)\b(?:payment\s+)?status\s*[:\-]?\s*(paid|settled|bezahlt|payé|betaald|pagado|open|unpaid|outstanding|due|overdue|offen|ouvert|openstaand|pendiente)\b)re";
// "$" has no multiline flag, so pass one line at a time. "Due" is absent from this list, unlike
// the one above; with it, a line ending in "amount due" would read as a status.
const char* const kLineEndStatusPattern =
    R"re((?i)[\s|](paid|settled|bezahlt|payé|betaald|pagado|open|unpaid|outstanding|overdue|offen|ouvert|openstaand|pendiente)\s*\.?\s*$)re";
// Holds the words of kStatusPattern that do not mean paid; keep the two in step. Compare whole
// words, since "paid" is also part of "unpaid".
const char* const kOpenStatusWords = "open unpaid outstanding due overdue offen ouvert openstaand pendiente";
// The lookahead asks for three digits in a row and the tail for a "-" or "/" part, so "AC-77" and
// "INV1234" are both passed over.
const char* const kBareNumberPattern =
    R"re(\b(?=[A-Z0-9/\-]*\d{3})[A-Z][A-Z0-9]*(?:[\-/][A-Z0-9]+)+\b)re";
// A match alone does not prove payment: "we have not yet received your payment" matches by its
// last three words, and kOwingPattern matches it by "not yet received".
const char* const kPaymentWordsPattern =
    R"re((?i)\b(?:(?:has|have)\s+been\s+(?:paid|received|settled)|was\s+(?:paid|received|settled)|paid\s+(?:on|in\s+full|with\s+thanks)|payment\s+(?:successful|completed|confirmed|confirmation|received|of)|thank(?:s|\s+you)\s+for\s+your\s+payment|(?:we\s+)?(?:have\s+)?received\s+your\s+payment|receipt\s+of\s+payment|payment\s+receipt|zahlung\s+(?:erhalten|eingegangen|bestätigt)|zahlungsbestätigung|paiement\s+(?:reçu|confirmé)|betaling\s+(?:ontvangen|bevestigd)|pago\s+(?:recibido|confirmado)|betalning\s+mottagen)\b)re";
const char* const kNotAboutThisPattern =
    R"re((?i)\b(?:if|unless|should|once|whether|falls|sofern|wenn|si|indien|previous|last|earlier|prior|postage|pre-?paid|business\s+reply|freepost|porto)\b)re";
// "Payment due" followed by "date" is left out because it is a label, not a claim that money is
// owed.
const char* const kOwingPattern =
    R"re((?i)\b(?:unpaid|not\s+(?:yet\s+)?(?:been\s+)?(?:paid|received|settled)|ha(?:ve|s)\s*n[o']t\s+(?:yet\s+)?(?:been\s+)?(?:received|paid)|partially\s+paid|part(?:ial)?\s+payment|payment\s+pending|pending\s+payment|overdue|past\s+due|arrears|owe[sd]?|owing|left\s+to\s+pay|amount\s+remaining|(?:remaining|outstanding)\s+balance|balance\s+(?:remaining|outstanding)|open\s+again|reopened|please\s+pay|payment\s+(?:is\s+)?due(?!\s+date)|(?:is|are|falls|becomes)\s+due|due\s+(?:on|by)|final\s+notice|declined|failed|unsuccessful|bounced|noch\s+offen|unbezahlt|impayé|onbetaald|impagado)\b)re";
// These phrases can also match kOwingPattern: "no payment is due" contains "payment is due".
const char* const kNothingOwedPattern =
    R"re((?i)\b(?:nothing\s+(?:to\s+pay|(?:is\s+)?(?:owed|owing|due))|no\s+payment\s+(?:is\s+)?(?:required|needed|due)|nichts\s+zu\s+zahlen|rien\s+à\s+payer)\b)re";
const char* const kPaidOnPattern =
    R"re((?i)\b(?:paid\s+on|payment\s+date|date\s+(?:of\s+)?paid|date\s+of\s+payment|bezahlt\s+am|payé\s+le)\b\s*[:\-]?\s*)re";
// Up to 60 steps may stand between the verb and "on", within one sentence. A dot passes only
// before a digit, so "collect £40.00 by Direct Debit on 1 February" matches up to the date, while
// a full stop ends the search.
const char* const kCollectedOnPattern =
    R"re((?i)\b(?:(?:collect|debit|take)(?:ed|n|s)?\b(?:[^.\n]|\.\d){0,60}?\bon(?:\s+or\s+(?:just\s+)?after)?|collection\s+date|debit\s+date|direct\s+debit\s+date|einzug\s+am|abbuchung\s+am|prélèvement\s+le)\b\s*[:\-]?\s*)re";
// Only a hint of a plan: "Instalments available on request" matches too, and the tests keep that
// document's single due date.
const char* const kInstalmentPlanPattern =
    R"re((?i)\b(?:instal?ments?|instal?ment\s+plan|payment\s+plan|(?:first|second|third|fourth|fifth|sixth|final|1st|2nd|3rd|4th|5th|6th)\s+payment|payment\s+\d{1,2}\s+of\s+\d{1,2}|(?:parts|payments)\s+of|ratenzahlung|raten|teilzahlungen|échéancier|mensualités|termijnen|plazos)\b)re";
// The match ends where the amount starts: "3 instalments of £534.00" gives "3" and leaves
// "£534.00" to be read. The count may also be a word, such as "three".
const char* const kInstalmentCountPattern =
    R"re((?i)\b(\d{1,2}|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)\s+(?:(?:equal|monthly|quarterly)\s+)*(?:instal?ments|payments|parts|raten)\s+of\s*)re";
// The label must open its line, which keeps "Due date:" out, and the gaps exclude line breaks so
// that a label never reaches into the next line.
const char* const kIssueDatePattern =
    R"re((?im)^[^\S\n]*(?:invoice\s+date|bill\s+date|statement\s+date|issue\s+date|date\s+of\s+(?:issue|invoice)|date|dated|issued(?:\s+on)?|rechnungsdatum|datum|date\s+de\s+(?:la\s+)?facture|fecha(?:\s+de\s+(?:emisión|factura))?|data(?:\s+fattura)?)[^\S\n]*[:\-]?[^\S\n]*)re";
// The last lookahead refuses a date that has its year, as in "1 March 2027" or "March 1, 2027".
// The month groups take any word of three to nine letters, so "3 monthly" matches as well and the
// word must be checked against kMonthWords.
const char* const kYearlessDatePattern =
    R"re((?i)\b(?:(?<d1>\d{1,2})(?:st|nd|rd|th)?\s+(?:of\s+)?(?<m1>[a-z]{3,9})\.?|(?<m2>[a-z]{3,9})\.?\s+(?<d2>\d{1,2})(?:st|nd|rd|th)?)\b(?!\.?,?\s*\d{4}\b))re";
const char* const kDateWordsPattern =
    R"re((?i)\b(?:\d{1,2}[/.\-]\d{1,2}[/.\-]\d{2,4}|\d{4}-\d{1,2}-\d{1,2}|\d{1,2}(?:st|nd|rd|th)?\s+[a-z]{3,9}\.?,?\s+\d{4}|[a-z]{3,9}\.?\s+\d{1,2}(?:st|nd|rd|th)?,?\s+\d{4})\b)re";
const char* const kCorrectionPattern =
    R"re((?i)\b(?:(?:corrected|revised|amended|replacement|adjusted|updated|credit[-\s]adjusted)\s+(?:tax\s+|vat\s+)?(?:invoice|bill|statement|demand)|(?:invoice|bill)\s+correction|correction\s+(?:of|to)\s+(?:invoice|bill)|(?:replaces|supersedes|cancels\s+and\s+replaces|(?:is|issued)\s+in\s+place\s+of)\s+(?:the\s+|our\s+|your\s+)?(?:earlier\s+|previous\s+|original\s+)?(?:invoice|bill)|(?:annule\s+et\s+)?remplace\s+(?:la\s+|notre\s+)?facture|ersetzt\s+(?:die\s+|unsere\s+)?rechnung|vervangt\s+(?:de\s+|onze\s+)?factuur|(?:anula\s+y\s+)?sustituye\s+(?:a\s+)?(?:la\s+)?factura|sostituisce\s+(?:la\s+)?fattura|rechnungskorrektur|korrigierte\s+rechnung|berichtigte\s+rechnung|facture\s+(?:rectificative|corrigée)|gecorrigeerde\s+factuur|factura\s+rectificativa)\b)re";
// The number needs at least one digit, so "replaces invoice dated" yields nothing, while
// "supersedes invoice SB-400." gives "SB-400" without the full stop.
const char* const kReplacedNumberPattern =
    R"re((?i)\b(?:replaces|supersedes|in\s+place\s+of|remplace|ersetzt|vervangt|sustituye|sostituisce)\s+(?:the\s+|our\s+|your\s+|la\s+|notre\s+|die\s+|unsere\s+|de\s+|onze\s+|a\s+la\s+)?(?:earlier\s+|previous\s+|original\s+)?(?:invoice|bill|facture|rechnung|factuur|factura|fattura)\s*(?:no\.?|number|nr\.?|n[°º]\.?|num(?:ber|éro)?|#)?\s*[:.]?\s*(?<num>(?=[A-Za-z0-9/\-]*\d)[A-Za-z0-9]+(?:[\-/][A-Za-z0-9]+)*))re";
// The payment and its return must stand in one sentence, at most 40 steps apart: "direct debit of
// £45.00 was returned" matches, "Payment received. Goods returned" does not.
const char* const kReversalPattern =
    R"re((?i)\b(?:charge-?back|charged\s+back|reversed|reversal|(?:returned|recalled|rejected|bounced)\s+(?:the\s+|your\s+|this\s+)?(?:payment|debit|direct\s+debit)|(?:payment|debit|direct\s+debit)\b(?:[^.\n]|\.\d){0,40}\b(?:returned|recalled|rejected|bounced|reversed)|rückbuchung|rücklastschrift|storniert|annulé|teruggeboekt)\b)re";
// A bare "credit" is not enough, so "credit card" does not match.
const char* const kCreditPattern =
    R"re((?i)\b(?:refund(?:ed)?|credit\s+note|credited\s+to\s+your|gutschrift|erstattung|avoir|remboursement|creditnota|terugbetaling|reembolso)\b)re";
const char* const kNoticePattern =
    R"re((?i)\b(?:reminder|final\s+notice|overdue|past\s+due|disregard|not\s+(?:yet\s+)?received\s+your\s+payment|mahnung|zahlungserinnerung|rappel|relance|herinnering|aanmaning|recordatorio)\b)re";
const char* const kStatementPattern =
    R"re((?i)\b(?:statement(?:\s+of\s+account)?|account\s+summary|kontoauszug|relevé|rekeningoverzicht|afschrift|extracto|kontoutdrag)\b)re";
// The broadest of the kinds: "credit note for invoice 12" matches here and in kCreditPattern, so a
// match does not rule out the others.
const char* const kBillPattern =
    R"re((?i)\b(?:invoice|bill|rechnung|facture|factuur|factura|fattura|faktura|council\s+tax|demand)\b)re";

// Lower case and in calendar order, so the index plus one is the month. Three letters are the
// least that tell "mar" from "may" and "jun" from "jul".
const std::array<std::string_view, 12> kMonthWords = {{
    "january",
    "february",
    "march",
    "april",
    "may",
    "june",
    "july",
    "august",
    "september",
    "october",
    "november",
    "december",
}};

// Forms are in capitals, so upper-case the text first, "zł" and "Kč" included, which needs more
// than ASCII rules. "Rs." becomes "RS." and then INR, equal to "₹". "KR" stands for itself, as
// several currencies use it. Some codes kAmountPattern accepts, such as SEK and NZD, have no row
// here, so a lookup can find nothing.
const std::array<std::pair<std::string_view, std::string_view>, 26> kCurrencyForms = {{
    {"£", "GBP"},
    {"GBP", "GBP"},
    {"$", "USD"},
    {"US$", "USD"},
    {"USD", "USD"},
    {"€", "EUR"},
    {"EUR", "EUR"},
    {"₹", "INR"},
    {"INR", "INR"},
    {"RS", "INR"},
    {"RS.", "INR"},
    {"CHF", "CHF"},
    {"KR", "KR"},
    {"KR.", "KR"},
    {"¥", "JPY"},
    {"JPY", "JPY"},
    {"ZŁ", "PLN"},
    {"PLN", "PLN"},
    {"KČ", "CZK"},
    {"CZK", "CZK"},
    {"FT", "HUF"},
    {"HUF", "HUF"},
    {"C$", "CAD"},
    {"CAD", "CAD"},
    {"A$", "AUD"},
    {"AUD", "AUD"},
}};

}  // namespace quorvel
