// Throughput of the dated-document readers the deadline refresh runs over every indexed text:
// detect_document_dates plus read_document_record over 10,000 synthetic texts of about 20 KB (bills,
// policies, identity documents, receipts and texts without any date cue). Goal: at least 2,000
// texts a second on one core, since the refresh holds the database lock while it reads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lifeadmin/dates/date_detector.h"
#include "lifeadmin/dates/document_record_reader.h"
#include "support/fake_clock.h"

namespace quorvel {
namespace {

constexpr size_t kTexts = 10'000;
constexpr size_t kTextBytes = 20'000;

const char* const kHeads[] = {
    "Electricity bill\nConsumer No. 123456789\nBill Date 01/07/2026\nDue Date: 15/08/2026\n"
    "Total Amount Due: Rs. 1,499.00\nAmount in words: Rupees One Thousand Four Hundred Ninety Nine Only\n",
    "Car insurance policy schedule\nPolicy No. P/77/2026\nPolicy expiry date 01/04/2027\n"
    "Renewal date 01/04/2027\nNet Premium ₹12,000\n",
    "REPUBLIC OF INDIA\nPassport\nDate of expiry 12 Sep 2031\n",
    "Payment receipt\nInvoice No. INV-2024-0117\nPayment received with thanks\nPAID\n",
    "Meeting notes\nWe agreed to review the figures each month and to share the report.\n",
    "Warranty card\nWarranty valid till 10/10/2027\nSerial No. SN-99812\n",
};

std::vector<std::string> make_texts() {
  const std::string filler =
      " The parties agree to review the figures each month, report any change and keep copies of all "
      "statements for 3 years. Section 12.4 applies to invoices over 1,000.\n";
  std::vector<std::string> texts;
  texts.reserve(kTexts);
  uint32_t seed = 2026;
  for (size_t i = 0; i < kTexts; ++i) {
    seed = seed * 1664525u + 1013904223u;
    std::string text = kHeads[seed % std::size(kHeads)];
    while (text.size() < kTextBytes) text += filler;
    texts.push_back(std::move(text));
  }
  return texts;
}

void BM_DetectDatesAndReadRecord(benchmark::State& state) {
  const std::vector<std::string> texts = make_texts();
  const testing::FakeClock clock;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      const auto items = detect_document_dates("/h/Documents/statement.pdf", text, clock);
      benchmark::DoNotOptimize(read_document_record("/h/Documents/statement.pdf", text, items, clock));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_DetectDatesAndReadRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
