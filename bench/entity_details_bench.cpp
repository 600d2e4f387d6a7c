// The People view opens on two commands' bodies: the company list with 300 companies and 5,000
// indexed invoices, and a company's page over a folder of 20,000 files. Both warm (the folder
// index and the page cache already hold their reads); goal: p95 under 100 ms each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/db/database.h"
#include "app/settings/settings.h"
#include "commands/company_list.h"
#include "commands/entity_details.h"
#include "platform/clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

constexpr int kCompanies = 300;
// Invoice i names company i % 300, so companies 0 to 199 get 17 invoices each and the other
// hundred get 16.
constexpr int kInvoices = 5'000;
constexpr int kFolderFiles = 20'000;

// The order of the members matters: state opens the database at the path fixture provides, so
// fixture must be built first and is destroyed last.
struct PeopleHome {
  testing::TestDatabase fixture;
  AppState state{open_database(fixture.db_path()).value(), default_settings(fixture.home().home())};

  // Rows go in through the fixture's own handle and are committed before the constructor ends, so
  // the handle in state finds them. One transaction spares a separate commit for each of the 5,300
  // inserts.
  PeopleHome() {
    const Database& db = fixture.db();
    (void)db.exec("BEGIN");
    for (int i = 0; i < kCompanies; ++i) {
      const std::string name = "Company " + std::to_string(i) + " Traders";
      (void)db.execute("INSERT INTO companies (name, path, created_at) VALUES (?1, ?2, 1)", name,
                       fixture.home().path("Documents/Clients/" + name).string());
    }
    for (int i = 0; i < kInvoices; ++i) {
      const std::string path = fixture.home().path("Documents/Invoices/invoice " + std::to_string(i) + ".pdf").string();
      (void)db.execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                       "VALUES (?1, ?2, 'pdf', 'pdf', 'Invoice', 1, 1, ?3, 1)",
                       path, "invoice " + std::to_string(i) + ".pdf",
                       "TAX INVOICE\nCompany " + std::to_string(i % kCompanies) + " Traders\nBill To: Asha Rao\nTotal 100.00");
    }
    (void)db.exec("COMMIT");
    // i % 20 puts 1,000 files in each of Year 0 to Year 19. They all belong to company 0, the one
    // whose page and folder are timed below.
    for (int i = 0; i < kFolderFiles; ++i) {
      fixture.home().write("Documents/Clients/Company 0 Traders/Year " + std::to_string(i % 20) + "/f" +
                               std::to_string(i) + ".pdf",
                           "x");
    }
  }
};

// Takes the value at the truncated rank 0.95 * (n - 1). For 20 repetitions that is 18.05, so index
// 18, the second slowest. The list must not be empty, or size() - 1 would wrap around.
double p95(const std::vector<double>& times) {
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  return sorted[static_cast<size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
}

// Built on the first call and shared by the three benchmarks. Each calls it before its timed loop,
// so the setup is not measured.
PeopleHome& people_home() {
  static PeopleHome home;
  return home;
}

void BM_CompanyList(benchmark::State& state) {
  PeopleHome& home = people_home();
  OwnKeysMemo own;  // the command's own, kept between its calls
  for (auto _ : state) {
    auto entries = list_company_entries(home.state, home.fixture.home().home(), own);
    benchmark::DoNotOptimize(entries.ok());
  }
}
// The p95 is taken over 20 repetitions, and each of those is already a mean over its iterations,
// so a single slow call is averaged out.
BENCHMARK(BM_CompanyList)->Unit(benchmark::kMillisecond)->Repetitions(20)->ComputeStatistics("p95", p95);

void BM_EntityDetails(benchmark::State& state) {
  PeopleHome& home = people_home();
  for (auto _ : state) {
    auto details = entity_details(home.state, home.fixture.home().home(), "Company 0 Traders", Clock::system());
    benchmark::DoNotOptimize(details.ok());
  }
}
BENCHMARK(BM_EntityDetails)->Unit(benchmark::kMillisecond)->Repetitions(20)->ComputeStatistics("p95", p95);

void BM_EntityFolderWalk(benchmark::State& state) {
  PeopleHome& home = people_home();
  for (auto _ : state) {
    auto files = walk_entity_folder(home.fixture.home().path("Documents/Clients/Company 0 Traders"));
    benchmark::DoNotOptimize(files.size());
  }
}
BENCHMARK(BM_EntityFolderWalk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
