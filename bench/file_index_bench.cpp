// How many file records per second the file index takes, each with its full-text row rewritten,
// on a real database file (WAL, synchronous NORMAL) in the temporary folder ($TMPDIR picks the
// file system). Each record alone, as one call commits it, and 100 to a transaction, as a caller
// that groups its writes would. Goal: at least 2,000/s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/db/database.h"
#include "engine/index/file_index.h"
#include "support/zipf_text.h"

namespace {

namespace fs = std::filesystem;

// About 2 KB of Zipf-distributed words per file, made once outside the timed loop.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> pool = quorvel::testing::zipf_texts(256, 2'000, 42);
  return pool;
}

quorvel::FileIndexRecord record_for(int64_t n) {
  quorvel::FileIndexRecord r;
  r.path = "/home/user/Downloads/file-" + std::to_string(n) + ".pdf";
  r.name = "file-" + std::to_string(n) + ".pdf";
  r.ext = "pdf";
  r.kind = quorvel::FileKind::Pdf;
  r.category = "Invoice";
  r.vendor = "Zentrova";
  r.size = 10'000 + n;
  r.modified = 1'700'000'000 + n;
  r.hash = std::string(64, 'a');
  r.text = texts()[static_cast<size_t>(n) % texts().size()];
  r.seen_at = 1'700'000'000;
  return r;
}

// Records `count` files starting at number `first`, stopping the benchmark on an error.
void record_files(const quorvel::Database& db, int64_t first, int64_t count, int64_t modulo, benchmark::State& state) {
  for (int64_t n = first; n < first + count; ++n) {
    auto id = quorvel::record_file(db, record_for(modulo ? n % modulo : n));
    if (!id) state.SkipWithError(id.error().message.c_str());
  }
}

// state.range(0): 0 inserts new paths, 1 updates paths already indexed.
// state.range(1): files per transaction; 1 lets every statement commit by itself.
void BM_RecordFile(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const fs::path root = pattern;
  {
    auto db = quorvel::open_database(root / "quorvel.db");
    if (!db) {
      state.SkipWithError(db.error().message.c_str());
    } else {
      constexpr int64_t kExisting = 5'000;
      const int64_t modulo = state.range(0) == 1 ? kExisting : 0;
      const int64_t batch = state.range(1);
      if (modulo) (void)db->transaction([&] { record_files(*db, 0, kExisting, 0, state); return quorvel::Status(); });
      (void)texts();
      int64_t n = 0;
      for (auto _ : state) {
        if (batch == 1) {
          record_files(*db, n, 1, modulo, state);
        } else {
          (void)db->transaction([&] { record_files(*db, n, batch, modulo, state); return quorvel::Status(); });
        }
        n += batch;
      }
      state.SetItemsProcessed(state.iterations() * batch);
    }
  }
  fs::remove_all(root);
}

BENCHMARK(BM_RecordFile)
    ->ArgNames({"update", "batch"})
    ->ArgsProduct({{0, 1}, {1, 100}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
