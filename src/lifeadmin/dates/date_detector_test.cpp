#include "lifeadmin/dates/date_detector.h"

#include <gtest/gtest.h>

#include <string>

#include "lifeadmin/iso_date.h"
#include "support/fake_clock.h"

namespace quorvel {
namespace {

const testing::FakeClock kClock{1'780'000'000};  // mid 2026

// The found items as "kind date what [amount]" lines.
std::vector<std::string> found(std::string_view text, std::string_view path = "/h/Docs/scan.pdf") {
  std::vector<std::string> lines;
  for (const DetectedDate& d : detect_document_dates(path, text, kClock)) {
    lines.push_back(std::string(date_kind_word(d.kind)) + " " + format_iso_date(d.date) + " " + d.what +
                    (d.amount ? " " + *d.amount : ""));
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(DetectDocumentDates, ReadsTheFirstDateOfEachCue) {
  EXPECT_EQ(found("Due Date: 15/08/2026"), Lines{"due 2026-08-15 Bill"});
  EXPECT_EQ(found("Due date 08/15/2026"), Lines{"due 2026-08-15 Bill"});  // month first when day > 12
  EXPECT_EQ(found("Due date 05/06/2026"), Lines{"due 2026-06-05 Bill"});  // day first when both fit
  EXPECT_EQ(found("Valid till 12th Sep 2026"), Lines{"expiry 2026-09-12 Document"});
  EXPECT_EQ(found("Expires on Sep 12, 2026"), Lines{"expiry 2026-09-12 Document"});
  EXPECT_EQ(found("Expiry: 2026-09-12"), Lines{"expiry 2026-09-12 Document"});
  EXPECT_EQ(found("due date 1/1/30"), Lines{"due 2030-01-01 Bill"});
  EXPECT_EQ(found("Renewal date 01/01/1999"), Lines{});  // before 2000
  EXPECT_EQ(found(""), Lines{});
  EXPECT_EQ(found("Electricity bill\nDue Date: 15/08/2026\nAmount due: Rs. 1,499.00"),
            Lines{"due 2026-08-15 Electricity bill"});
}

// A due date in the other wordings bills use, in English and the languages whose amounts are read;
// wording that names no payment stays no due date.
TEST(DetectDocumentDates, DueDatesInTheWordingsBillsUse) {
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"Please pay the balance shown above by 14 September 2026.", {"due 2026-09-14 Bill"}},
      {"Payable by 03/09/2026", {"due 2026-09-03 Bill"}},
      {"Payable no later than 2026-09-03", {"due 2026-09-03 Bill"}},
      {"This sum is to be paid no later than 3 Sep 2026", {"due 2026-09-03 Bill"}},
      {"Payment should be received by 03.09.2026", {"due 2026-09-03 Bill"}},
      {"Kindly make sure your payment reaches us by 03/09/2026", {"due 2026-09-03 Bill"}},
      {"Zahlbar bis 03.09.2026 ohne Abzug", {"due 2026-09-03 Bill"}},
      {"Zahlbar spätestens am 03.09.2026", {"due 2026-09-03 Bill"}},
      {"Fällig am: 03.09.2026", {"due 2026-09-03 Bill"}},
      {"Zahlungsziel: 03.09.2026", {"due 2026-09-03 Bill"}},
      {"ÉCHÉANCE : 03/09/2026", {"due 2026-09-03 Bill"}},
      {"À régler avant le 03/09/2026", {"due 2026-09-03 Bill"}},
      {"Termin płatności: 03.09.2026", {"due 2026-09-03 Bill"}},
      {"Płatne do dnia 03.09.2026", {"due 2026-09-03 Bill"}},
      {"Uiterste betaaldatum: 03-09-2026", {"due 2026-09-03 Bill"}},
      {"Fecha de vencimiento: 03/09/2026", {"due 2026-09-03 Bill"}},
      {"Scadenza pagamento: 03/09/2026", {"due 2026-09-03 Bill"}},
      {"Kindly settle this invoice by 3 September 2026.", {"due 2026-09-03 Bill"}},
      {"Payment required by 03.09.2026", {"due 2026-09-03 Bill"}},
      {"Bitte überweisen Sie den Betrag bis zum 03.09.2026.", {"due 2026-09-03 Bill"}},
      {"Zapłać do 03.09.2026", {"due 2026-09-03 Bill"}},
      {"Payment is due within 30 days.", {}},
      {"Paid by card on 03/09/2026", {}},                    // a payment, not a date to pay by
      {"Scadenza / Expiry: 03/09/2026", {"expiry 2026-09-03 Document"}},  // an ID's end is no bill
      {"Please pay promptly. Thank you. Issued 03/09/2026", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(found(c.text), c.lines) << c.text;
}

TEST(DetectDocumentDates, AnImpossibleDateGivesWayToALaterCueMatch) {
  EXPECT_EQ(found("Due date 31/02/2026. Revised due date 10/03/2026"), Lines{"due 2026-03-10 Bill"});
  // Arabic-Indic digits after the cue are skipped; the later ASCII date is taken.
  EXPECT_EQ(found("Due date ١٥/٠٨/٢٠٢٦ or due date 16/08/2026"), Lines{"due 2026-08-16 Bill"});
}

TEST(DetectDocumentDates, WarrantyWordingIsNotAnExpiry) {
  EXPECT_EQ(found("Warranty valid till 10/10/2027. Later: warranty expiry date 10/10/2028"),
            Lines{"warranty 2027-10-10 Warranty"});
  // The same date found by the renewal cue drops the expiry item right after it.
  EXPECT_EQ(found("Policy expiry date 01/04/2027\nRenewal date 01/04/2027"), Lines{"renewal 2027-04-01 Policy"});
  EXPECT_EQ(found("Renewal date 01/04/2027 Expiry date 02/04/2027"),
            (Lines{"renewal 2027-04-01 Policy", "expiry 2027-04-02 Document"}));
}

TEST(DetectDocumentDates, LabelsByTheFirstDocumentKindInTableOrder) {
  EXPECT_EQ(found("Car insurance and passport. Expiry date 01/01/2030"), Lines{"expiry 2030-01-01 Passport"});
  EXPECT_EQ(found("mypassport Expiry date 01/01/2030"), Lines{"expiry 2030-01-01 Document"});
  EXPECT_EQ(found("Driving Licence No. 42 Valid till 01/01/2030"), Lines{"expiry 2030-01-01 Driving licence"});
  EXPECT_EQ(found("Expiry date 01/01/2030", "/h/Docs/My Passport.pdf"), Lines{"expiry 2030-01-01 Passport"});
  const std::string late = "Expiry date 01/01/2030 " + std::string(2000, 'x') + " passport";
  EXPECT_EQ(found(late), Lines{"expiry 2030-01-01 Document"});  // past the first 2,000 characters
  EXPECT_EQ(found("Renewal date 01/04/2027 Net premium ₹12,000"), Lines{"renewal 2027-04-01 Policy"});
}

TEST(DocumentKindLabel, KeywordsStandAloneBetweenNonLetters) {
  EXPECT_EQ(document_kind_label("x.pdf", "ÉPASSPORT"), std::nullopt);  // a letter before it
  EXPECT_EQ(document_kind_label("x.pdf", "passport٣"), std::nullopt);  // a digit of another script after it
  EXPECT_EQ(document_kind_label("x.pdf", "«passport»"), "Passport");
  EXPECT_EQ(document_kind_label("x.pdf", "driving license"), "Driving licence");
  EXPECT_EQ(document_kind_label("x.pdf", "driving licen5"), std::nullopt);  // only a letter may follow
}

}  // namespace
}  // namespace quorvel
