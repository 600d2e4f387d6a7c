/*
 * Fills a temporary Downloads folder with invented documents and runs one organising pass over it,
 * so that a test can start from a home with a history. A document's kind, name and amounts follow
 * from its index, its filler words from a seeded generator and its dates from today, so two runs
 * differ in the dates alone. The outcome of the pass, a count or an error, is kept in the object.
 */
#include "support/engine/organised_home.h"

#include <utime.h>

#include <chrono>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/run/organize_run.h"
#include "platform/clock.h"
#include "support/pdf_maker.h"

namespace quorvel::testing {
namespace {

const char* const kIssuers[] = {"Stadtwerke Nordhafen", "Telco Mobile", "Allsafe Insurance", "Lakeview Bank",
                                "Northwind Traders", "Contoso Supplies", "Tidewater Energy", "Meridian Broadband"};
const char* const kWords[] = {"the",     "customer", "account", "service",  "period",  "tariff",   "please",
                              "contact", "charges",  "terms",   "notice",   "payment", "agreement", "conditions",
                              "meter",   "reading",  "usage",   "monthly",  "online",  "details",  "reference",
                              "address", "support",  "change",  "provider", "balance", "statement", "information"};

// About three kilobytes of the small print real documents carry, different for each.
std::string small_print(std::mt19937& random) {
  // Each call moves the shared generator on, so the order of the calls decides which document gets
  // which words.
  std::string text;
  for (int line = 0; line < 40; ++line) {
    for (int word = 0; word < 12; ++word) {
      text += kWords[random() % std::size(kWords)];
      text += ' ';
    }
    text += '\n';
  }
  return text;
}

std::string day_text(int64_t days_from_now) {
  // A negative count gives a past day; the text is in local time, with a two-digit day and the
  // month's full name.
  const std::time_t when = std::time(nullptr) + days_from_now * 86'400;
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d %B %Y", &local);
  return text;
}

struct Document {
  std::string name;  // in Downloads
  std::string text;
  bool pdf = true;
};

// The i-th document: six of ten carry a date to remember (bills, renewals, ID cards, warranties,
// supplier invoices), the others are receipts, statements and letters.
Document document(size_t i) {
  // Eight issuers against ten templates: a pairing comes back only after 40 documents. Document 8
  // is an invoice from issuer 0, document 18 one from issuer 2.
  const std::string issuer = kIssuers[i % std::size(kIssuers)];
  // Spreads the dates from 300 days ago to 599 days ahead. Document 10 gives 370 - 300 = 70 days
  // ahead; document 25 gives 925 % 900 - 300 = -275, a day already past. As 37 and 900 share no
  // factor, no offset repeats within 900 documents.
  const int64_t offset = static_cast<int64_t>((i * 37) % 900) - 300;
  const std::string when = day_text(offset);
  // Document 10 gives 20 + 130 = 150 and 70 cents, so 150.70; the :02 keeps both zeros in document
  // 0's 20.00.
  const std::string amount = fmt::format("{}.{:02}", 20 + (i * 13) % 900, (i * 7) % 100);
  // The number goes into the file name, so no two documents are written to the same path.
  const std::string n = std::to_string(1000 + i);
  switch (i % 10) {
    case 0:
      return {"Rechnung_Strom_" + n + ".pdf",
              fmt::format("{}\nElectricity bill\nCustomer number: {}\nDue date: {}\nAmount due: EUR {}\n", issuer, n,
                          when, amount)};
    case 1:
      return {"phone-bill-" + n + ".pdf",
              fmt::format("{}\nPostpaid bill\nAccount {}\nPayment due by {}\nTotal: EUR {}\n", issuer, n, when, amount)};
    case 2:
      return {"policy-schedule-" + n + ".pdf",
              fmt::format("{}\nCar insurance policy schedule\nPolicy No. P/{}\nRenewal date {}\nPremium EUR {}\n", issuer,
                          n, when, amount)};
    case 3:
      return {"scan" + n + ".pdf",
              fmt::format("Passport\nSurname: Doe\nGiven names: Jane\nPassport No. C0{}\nDate of expiry: {}\n", n, when)};
    case 4:
      return {"warranty-card-" + n + ".pdf",
              fmt::format("{}\nWarranty card\nSerial number {}\nWarranty valid until {}\n", issuer, n, when)};
    case 5:
      return {"receipt-" + n + ".pdf",
              fmt::format("{}\nPayment receipt\nReceipt No: R-{}\nAmount paid EUR {}\nThank you for your payment\n",
                          issuer, n, amount)};
    case 6:
      return {"statement-" + n + ".pdf",
              fmt::format("{}\nAccount statement\nStatement period ending {}\nClosing balance EUR {}\n", issuer, when,
                          amount)};
    case 7:
      return {"notes-" + n + ".txt", fmt::format("Meeting notes {}\nWe agreed to review the figures with {}.\n", n, issuer),
              false};
    case 8:
      return {"invoice-" + n + ".pdf",
              fmt::format("{}\nINVOICE\nInvoice number: INV-{}\nBill To:\nJane Doe\nPayment due date: {}\nTotal due: "
                          "EUR {}\n",
                          issuer, n, when, amount)};
    default:
      return {"letter-" + n + ".txt", fmt::format("Dear Jane,\nthank you for your letter about account {}.\n", n), false};
  }
}

// Sets the file's access and modification times back by an hour, so it does not look as if it was
// written a moment ago.
void settle(const std::filesystem::path& path) {
  const auto hour_ago = static_cast<time_t>(std::time(nullptr) - 3600);
  struct utimbuf times {hour_ago, hour_ago};
  ::utime(path.c_str(), &times);
}

}  // namespace

OrganisedHome::OrganisedHome(size_t count) : settings_(default_settings(fixture_.home().home())) {
  const TempHome& home = fixture_.home();
  // A fixed seed gives the same filler on each run, since the standard fixes this generator's
  // output.
  std::mt19937 random(42);
  for (size_t i = 0; i < count; ++i) {
    Document d = document(i);
    d.text += small_print(random);
    const std::string rel = "Downloads/" + d.name;
    settle(d.pdf ? home.write(rel, text_pdf({d.text})) : home.write(rel, d.text));
  }
  settings_.onboarded = true;
  settings_.mode = Mode::Automatic;
  settings_.stabilitySecs = 0;
  settings_.watched = {home.path("Downloads").string()};
  const Clock& clock = Clock::system();
  auto run = run_organize_pass(fixture_.db(), settings_, home.home(), OrganizeRunOptions{clock, nullptr, std::nullopt, true});
  // A failed pass does not throw: the error is stored and the constructor ends without setting the
  // count.
  if (!run) {
    organised_ = run.error();
    return;
  }
  moved_ = run->autoApplied;
}

}  // namespace quorvel::testing
