// How long one search of the Find screen takes over 10,000 and 100,000 indexed documents (each an
// existing file, with about 2 KB of Zipf-distributed words as its text), for a table of query
// shapes, reported as p50 and p95 in milliseconds. Beside it, the same run times the bare FTS5
// query with the same MATCH (ORDER BY rank LIMIT 80, no join, snippet or disk check) and reports
// the ratios of the two p50s and of the two p95s. Goal: p95 under 10 ms at 100,000 documents.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/db/database.h"
#include "engine/index/file_index.h"
#include "search/search/file_search.h"
#include "search/search/search_files.h"
#include "search/search/search_interpretation.h"
#include "support/fake_clock.h"
#include "support/zipf_text.h"

namespace {

namespace fs = std::filesystem;
using quorvel::testing::FakeClock;

constexpr int64_t kNow = 1'710'331'200;  // Wednesday 13 March 2024, 12:00 UTC
constexpr int64_t kDay = 86'400;
const char* const kCategories[] = {"Invoice", "Receipt", "Statement", "Document", "Contract"};

// A database and folder of `count` indexed files, built once per size and removed at exit.
class Corpus {
 public:
  explicit Corpus(int64_t count) {
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    auto db = quorvel::open_database(root_ / "quorvel.db");
    if (!db) std::abort();
    const auto texts = quorvel::testing::zipf_texts(4'096, 2'000, 7);
    (void)db->transaction([&] {
      for (int64_t n = 0; n < count; ++n) (void)quorvel::record_file(*db, record(n, texts));
      return db->execute("INSERT INTO context_events VALUES ('m1', 'Board review', ?1)", kNow - 10 * kDay).ok()
                 ? quorvel::Status()
                 : quorvel::fail("event");
    });
    state_ = std::make_unique<quorvel::AppState>(std::move(*db), quorvel::default_settings(root_));
  }
  ~Corpus() {
    state_.reset();
    fs::remove_all(root_);
  }
  quorvel::AppState& state() { return *state_; }
  const fs::path& root() const { return root_; }

 private:
  quorvel::FileIndexRecord record(int64_t n, const std::vector<std::string>& texts) {
    const fs::path folder = root_ / "docs" / std::to_string(n / 1'000);
    fs::create_directories(folder);
    quorvel::FileIndexRecord r;
    r.path = folder / ("file-" + std::to_string(n) + ".pdf");
    std::ofstream(r.path).put('x');
    r.name = r.path.filename().string();
    r.ext = "pdf";
    r.kind = n % 3 == 0 ? quorvel::FileKind::Pdf : quorvel::FileKind::Document;
    r.category = kCategories[n % 5];
    r.size = 1;
    r.modified = kNow - (n % 90) * kDay;
    r.text = texts[static_cast<size_t>(n) % texts.size()];
    r.seen_at = kNow;
    return r;
  }

  fs::path root_;
  std::unique_ptr<quorvel::AppState> state_;
};

Corpus& corpus(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Corpus>> built;
  auto& slot = built[count];
  if (!slot) slot = std::make_unique<Corpus>(count);
  return *slot;
}

const char* const kShapes[] = {
    "w15000x",                    // one rare term
    "w1x w2x",                    // two common terms
    "invoices pdfs last month",   // filters and a window only
    "w3x before Board review",    // a search before a meeting
};

double percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1))];
}

template <typename F>
double elapsed_ms(F&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The peer: the bare full-text query with the search's MATCH, stepped to its end.
double bare_fts_ms(quorvel::AppState& state, const std::string& match) {
  auto db = state.lock_db();
  return elapsed_ms([&] {
    auto stmt = db->prepare("SELECT rowid FROM files_fts WHERE files_fts MATCH ?1 ORDER BY rank LIMIT 80");
    stmt->bind(1, match);
    while (*stmt->step()) {
    }
  });
}

// state.range(0): documents; state.range(1): the query shape. Each search is followed by its peer,
// so that both see the same load on a shared machine; the iteration time is the search's alone.
void BM_SearchFiles(benchmark::State& state) {
  setenv("TZ", "UTC", 1);
  Corpus& data = corpus(state.range(0));
  const FakeClock clock(kNow);
  const std::string query = kShapes[state.range(1)];
  state.SetLabel(query);
  // The search before a meeting matches the terms before the phrase.
  const auto read = quorvel::interpret_query(query.substr(0, query.find(" before ")), clock);
  const std::string match = quorvel::fts_match_expression(read.terms, quorvel::kAllTerms);
  std::vector<double> samples;
  std::vector<double> peer;
  for (auto _ : state) {
    samples.push_back(elapsed_ms([&] {
      auto result = quorvel::search_files(data.state(), query, clock, data.root());
      if (!result) state.SkipWithError(result.error().message.c_str());
      benchmark::DoNotOptimize(result);
    }));
    state.SetIterationTime(samples.back() / 1'000);
    if (!read.terms.empty()) peer.push_back(bare_fts_ms(data.state(), match));
  }
  state.counters["p50_ms"] = percentile(samples, 0.50);
  state.counters["p95_ms"] = percentile(samples, 0.95);
  if (peer.empty()) return;  // nothing for the full-text index to answer alone
  state.counters["fts_p50_ms"] = percentile(peer, 0.50);
  state.counters["fts_p95_ms"] = percentile(peer, 0.95);
  state.counters["p50_ratio"] = percentile(samples, 0.50) / std::max(percentile(peer, 0.50), 1e-6);
  state.counters["p95_ratio"] = percentile(samples, 0.95) / std::max(percentile(peer, 0.95), 1e-6);
}

BENCHMARK(BM_SearchFiles)
    ->ArgNames({"docs", "shape"})
    ->ArgsProduct({{10'000, 100'000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
