// Throughput of plan_file_destination over 10,000 prepared records (names, texts and
// classifications made once) in a home with a few dozen folders, 20 companies, rules, learned
// destinations and an own business: invoices, receipts, reports, screenshots, photos, code,
// installers, archives and unknown files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/settings.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/plan/plan_file_destination.h"
#include "support/temp_home.h"
#include "understand/classify/classify_file.h"
#include "understand/kinds/file_name_parts.h"
#include "util/text/compact_name_key.h"

namespace quorvel {
namespace {

// Each benchmark iteration plans this many files, so the time reported per iteration is for the
// whole batch, not for one file.
constexpr size_t kRecords = 10'000;

struct Sample {
  FileRecord record;
  Classification classification;
  // Owns the text, because the planner is handed only a view of it; nullopt stands for a file
  // without readable text.
  std::optional<std::string> text;
};

const char* const kNames[] = {
    "Invoice_2024-03-05.pdf", "AWS invoice March.pdf", "Q3 report.pdf", "scan_001.pdf",
    "Screenshot 2024-05-01 at 10.22.31.png", "IMG_2041.jpg", "main.rs", "acme-logo.svg",
    "Payslip June 2024.pdf", "globex contract final.docx", "untitled (2).pdf", "budget.xlsx",
    "Receipt-Amazon-123.pdf", "Slack-4.36.134-macOS.dmg", "holiday.mov", "IMG-20240301-WA0001.jpg",
    "photos.zip", "data.bin",
};

// The empty last entry becomes a sample with no text at all, see make_samples.
const char* const kTexts[] = {
    "TAX INVOICE\nNorth Star Ltd\nInvoice Number: 42\nInvoice Date: 05/03/2024\nBill To: Name: Acme Traders\n"
    "Subtotal 1,000.00\nGrand Total 1,180.00",
    "Payment receipt\nOrder ID 1234\nAmount paid $45.00 via card\nTransaction ID 998877",
    "Quarterly Report\nAnalysis and findings for the third quarter for Globex. Revenue grew.",
    "Uncaught error: Traceback in npm run build on localhost",
    "",
};

// Builds the fixed surroundings that every plan is judged against. The folders are created before
// the known folder index is loaded from the same home, so that they are on disk by then; the
// company folders of the loop below exist only as strings.
LearningContext make_context(const testing::TempHome& home) {
  for (const char* folder : {"Documents/Bills", "Documents/Receipts/2023", "Documents/Reports", "Pictures/Screenshots",
                             "Projects/rust", "Clients/Acme/Invoices", "Clients/Globex", "Clients/North Star Ltd",
                             "Downloads/photos"}) {
    std::filesystem::create_directories(home.path(folder));
  }
  LearningContext context;
  context.settings = default_settings(home.home());
  context.home = home.home();
  // Noon UTC on 15 June 2024, a constant so that ages computed from it do not shift between runs.
  context.now = 1'718'452'800;
  context.known_folders = load_known_folder_index(home.home(), {});
  for (int i = 0; i < 17; ++i) {
    const std::string name = "Client Company " + std::to_string(i);
    context.companies.push_back({name, compact_name_key(name), "~/Clients/" + name, {}, true, false});
  }
  for (const char* name : {"North Star Ltd", "Globex", "Acme"}) {
    context.companies.push_back({name, compact_name_key(name), std::string("~/Clients/") + name, {}, true, false});
  }
  // North Star Ltd is also in the company list above, and the first sample text is headed by it,
  // so one name plays both roles.
  context.own_businesses.own_keys = {"northstarltd"};
  context.rules = {{1, "Orion files", "orion", "~/Work/Orion", 0}, {2, "Tax files", "form 16", "~/Documents/Tax", 0}};
  context.learned["report|"] = {{home.path("Work/Reports").string(), 4}};
  context.habit_keys = {"screenshot|"};
  // Adds paths r0.pdf to r199.pdf to the lookup data without creating the files.
  for (int i = 0; i < 200; ++i) {
    context.files_by_category["receipt"].push_back(home.path("Documents/Receipts/r" + std::to_string(i) + ".pdf").string());
  }
  return context;
}

// Prepares every record outside the timed loop, so name splitting and classification don't count
// towards the planning time. The paths are only composed, no file is written, and many records
// share a path because the names come from a short table.
std::vector<Sample> make_samples(const testing::TempHome& home) {
  std::vector<Sample> samples;
  samples.reserve(kRecords);
  uint32_t seed = 12345;
  // A linear congruential step whose unsigned overflow wraps modulo 2^32; with the constant seed,
  // each run draws the same names and texts in the same order.
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (size_t i = 0; i < kRecords; ++i) {
    Sample sample;
    FileRecord& record = sample.record;
    record.path = home.path(std::string("Downloads/") + kNames[next() % std::size(kNames)]);
    record.name = record.path.filename().string();
    const FileNameParts parts = split_file_name(record.name);
    record.stem = parts.stem;
    record.ext = parts.extension;
    // Three days before the context's now: 1,718,452,800 - 259,200 = 1,718,193,600.
    record.modified = 1'718'452'800 - 3 * 86'400;
    record.arrived = *record.modified;
    const std::string text = kTexts[next() % std::size(kTexts)];
    if (!text.empty()) sample.text = text;
    // The view points into sample.text, so it is used before the sample is moved into the vector
    // and not kept.
    std::optional<std::string_view> view;
    if (sample.text) view = *sample.text;
    sample.classification = classify_file(record.stem, record.ext, view, std::nullopt, Clock::system());
    samples.push_back(std::move(sample));
  }
  return samples;
}

void BM_PlanFileDestination(benchmark::State& state) {
  // Declared first and so destroyed last, after the context and samples built from its paths.
  const testing::TempHome home;
  const LearningContext context = make_context(home);
  const std::vector<Sample> samples = make_samples(home);
  for (auto _ : state) {
    for (const Sample& s : samples) {
      std::optional<std::string_view> text;
      if (s.text) text = *s.text;
      // Keeps the compiler from dropping a plan whose result nobody reads.
      benchmark::DoNotOptimize(plan_file_destination(s.record, s.classification, text, context));
    }
  }
  // kIsRate divides the total by the measured time: 5 iterations of 10,000 records in 0.5 s give
  // 100,000 plans per second.
  state.counters["plans_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * samples.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanFileDestination)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
