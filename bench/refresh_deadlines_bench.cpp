// Time of a second deadline refresh over 10,000 indexed texts of about 20 KB (bills, policies,
// receipts and texts without dates): every row it would write exists already, as on every pass
// but the first, and every text is read again, as on a process's first pass of the day (no
// readings kept). Goal: under 3 s, since `life_admin` waits for it with the database locked.
// Argument 1 makes every fourth text a paid receipt, each of which reads all open bills; 0 has
// no paid document, which leaves the cost of reading the texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "lifeadmin/refresh/refresh_deadlines.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

constexpr size_t kTexts = 10'000;
constexpr size_t kTextBytes = 20'000;

const char* const kHeads[] = {
    "Electricity bill\nConsumer No. 123456789\nDue Date: 15/08/2026\nTotal Amount Due: Rs. 1,499.00\n",
    "Car insurance policy schedule\nPolicy No. P/77/2026\nRenewal date 01/04/2027\nNet Premium ₹12,000\n",
    "Payment receipt\nInvoice No. INV-2024-0117\nPayment received with thanks\nDue date 10/06/2026\n",
    "Meeting notes\nWe agreed to review the figures each month and to share the report.\n",
};

constexpr size_t kReceipt = 2;

void fill_index(const Database& db, bool with_receipts) {
  const std::string filler =
      " The parties agree to review the figures each month, report any change and keep copies of all "
      "statements for 3 years. Section 12.4 applies to invoices over 1,000.\n";
  (void)db.exec("BEGIN");
  for (size_t i = 0; i < kTexts; ++i) {
    const size_t head = i % std::size(kHeads);
    std::string text = kHeads[head == kReceipt && !with_receipts ? 0 : head];
    text += "Document " + std::to_string(i) + "\n";
    while (text.size() < kTextBytes) text += filler;
    (void)db.execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) VALUES "
                     "(?1, ?2, 'pdf', 'pdf', 'Invoice', 1, 1, ?3, 1)",
                     "/bench/doc" + std::to_string(i) + ".pdf", "doc" + std::to_string(i) + ".pdf", text);
  }
  (void)db.exec("COMMIT");
}

void BM_SecondRefreshPass(benchmark::State& state) {
  testing::TestDatabase fixture;
  const testing::FakeClock clock;
  const SystemCloudPlaceholders placeholders;
  fill_index(fixture.db(), state.range(0) != 0);
  TextReadings first;
  (void)refresh_deadlines_from_index(fixture.db(), clock, placeholders, first);  // the first pass writes the rows
  for (auto _ : state) {
    TextReadings none;  // every text read again, as a process's first pass of the day does
    benchmark::DoNotOptimize(refresh_deadlines_from_index(fixture.db(), clock, placeholders, none));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTexts));
}
BENCHMARK(BM_SecondRefreshPass)->ArgName("receipts")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
