// The cues of the dated-document detector, tried in this order, the date that must follow a cue,
// and the document kinds that label a found date (table order decides). One entry a line.
#include "lifeadmin/dates/date_cues.h"

namespace quorvel {

// The detector pairs each row with the compiled pattern of the same index, so a new row needs one
// in cue_patterns() too. Expiry comes last because its wording is the most general: "valid till"
// also occurs inside "warranty valid till". The adjacent literals form one string, so each
// continuation must begin with "|", or its first phrase would fuse with the last one before it.
// Gaps such as [^.]{0,60}? stop at a full stop, which keeps "Please pay promptly. Thank you.
// Issued 03/09/2026" from giving a due date.
const std::array<DateCue, 4> kDateCues = {{
    {DateKind::warranty, R"re(warranty\s+(?:valid\s+)?(?:till|until|upto|up\s+to|expires(?:\s+on)?|ends(?:\s+on)?|expiry(?:\s+date)?))re"},
    {DateKind::renewal, R"re(renewal\s+date|renew(?:s)?\s+(?:on|by)|policy\s+(?:end|expiry)\s+date|policy\s+expires(?:\s+on)?|cover\s+ends(?:\s+on)?|next\s+renewal)re"},
    {DateKind::due, R"re(payment\s+due\s+date|due\s+date|payment\s+due(?:\s+by)?|pay\s+(?:by|before)|last\s+date\s+(?:of|for)\s+payment|due\s+(?:on|by))re"
                   R"re(|payable\s+(?:by|before|on|no\s+later\s+than)|(?:to\s+be\s+)?paid\s+no\s+later\s+than|to\s+be\s+paid\s+(?:by|before|on)|payment\s+no\s+later\s+than)re"
                   R"re(|(?:please|kindly)\s+(?:pay|settle|remit)\b[^.]{0,60}?\b(?:by|before)|payment\s+(?:must|should)\s+be\s+(?:made|received)\s+(?:by|before|on)|payment\s+(?:is\s+)?(?:required|requested|expected)\s+(?:by|before|on)|reach(?:es)?\s+us\s+(?:by|before|on))re"
                   R"re(|zahlbar\s+(?:bis(?:\s+(?:zum|spätestens))?|spätestens\s+(?:am|bis(?:\s+zum)?)|am)|fällig\s+(?:am|bis(?:\s+zum)?|zum)|fälligkeit(?:sdatum)?|zahlungsziel|zahlungsfrist|bitte\s+(?:überweisen|zahlen|begleichen)\b[^.]{0,80}?\bbis(?:\s+(?:zum|spätestens))?)re"
                   R"re(|date\s+d['’]échéance|échéance|(?:à\s+(?:payer|régler)|payable)\s+(?:avant\s+le|au\s+plus\s+tard\s+le|le)|date\s+limite\s+de\s+(?:paiement|règlement))re"
                   R"re(|termin\s+(?:płatności|zapłaty)|(?:płatne|zapłacić|zapłać)\s+do(?:\s+dnia)?|uiterste\s+betaaldatum|betaaldatum|vervaldatum|te\s+betalen\s+(?:voor|vóór|uiterlijk(?:\s+op)?))re"
                   R"re(|fecha\s+(?:límite\s+)?de\s+pago|fecha\s+de\s+vencimiento|vencimiento\s+(?:del\s+)?pago|pagar\s+antes\s+del?)re"
                   R"re(|scadenza\s+(?:del\s+)?(?:pagamento|fattura)|data\s+(?:di\s+)?scadenza\s+(?:del\s+)?pagamento|(?:da\s+pagare|pagamento)\s+entro\s+il)re"},
    {DateKind::expiry, R"re(date\s+of\s+expiry|date\s+of\s+expiration|expiry\s+date|expiration\s+date|expires\s+on|expires|expiry|valid\s+(?:till|until|upto|up\s+to|thru|through)|validity(?:\s+upto|\s+till)?)re"},
}};

// The inner group keeps the cue's alternatives together; without it each "|" would split the whole
// pattern. The match must also take the connector and the spaces, as the date is then tried
// exactly where it ends: for "Due Date: 15/08/2026" that is at "15".
const char* const kDateCueTemplate = R"re((?i)\b(?:{})\b\s*(?:date)?\s*(?:is|on|:|-|–)?\s*)re";
// date_at_start reads the groups by number, so a new capturing group would shift those after it.
// The month may be any word of 3 to 9 letters here; whether it names a month is decided later.
const char* const kDatePattern =
    R"re((?i)^(?:(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{4}|\d{2})\b|(\d{4})-(\d{1,2})-(\d{1,2})\b|(\d{1,2})(?:st|nd|rd|th)?[\s\-]+([a-z]{3,9})\.?,?[\s\-]+(\d{4})\b|([a-z]{3,9})\.?\s+(\d{1,2})(?:st|nd|rd|th)?,?\s+(\d{4})\b))re";

// A specific keyword must stand before a general one it contains: "car insurance" before
// "insurance". Keywords are lower case because the searched text is lowered first. Keep the array
// size equal to the number of rows, since a shorter list still compiles and leaves an empty
// keyword that can match between two spaces.
const std::array<DocumentKind, 28> kDocumentKinds = {{
    {"passport", "Passport"},
    {"driving licen", "Driving licence"},
    {"visa", "Visa"},
    {"aadhaar", "Aadhaar card"},
    {"pan card", "PAN card"},
    {"car insurance", "Car insurance"},
    {"two wheeler", "Two-wheeler insurance"},
    {"vehicle insurance", "Vehicle insurance"},
    {"motor insurance", "Vehicle insurance"},
    {"health insurance", "Health insurance"},
    {"mediclaim", "Health insurance"},
    {"life insurance", "Life insurance"},
    {"term insurance", "Life insurance"},
    {"insurance", "Insurance"},
    {"rent agreement", "Rent agreement"},
    {"lease", "Lease"},
    {"electricity", "Electricity bill"},
    {"water bill", "Water bill"},
    {"gas bill", "Gas bill"},
    {"broadband", "Internet bill"},
    {"postpaid", "Phone bill"},
    {"credit card", "Credit card bill"},
    {"subscription", "Subscription"},
    {"membership", "Membership"},
    {"domain", "Domain"},
    {"ssl", "SSL certificate"},
    {"warranty", "Warranty"},
    {"demand bill", "Bill"},
}};

}  // namespace quorvel
