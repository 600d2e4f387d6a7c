// Start-up's check of the database's pages on a home of 100,000 indexed files (a line of text each
// of about 1.5 KB, with its full-text rows) and 100,000 recorded moves: the time of one check
// (goal: under a second, since every start waits for it). The file index and its text search are
// left to be checked by use; the whole file's quick_check is timed beside it for comparison.
// Run: build/bench/database_damage_bench
#include <benchmark/benchmark.h>

#include <string>

#include "app/db/database.h"
#include "app/db/database_damage.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

constexpr int kFiles = 100'000;

void seed(const Database& db) {
  std::string text;
  for (int word = 0; text.size() < 1500; ++word) text += "word" + std::to_string(word * 7919 % 5000) + " ";
  (void)db.exec("BEGIN");
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = "/home/ann/Documents/folder" + std::to_string(i % 300) + "/file" + std::to_string(i) + ".pdf";
    (void)db.execute(
        "INSERT INTO files (id, path, name, ext, kind, category, size, modified, text, seen_at) "
        "VALUES (?1, ?2, ?3, 'pdf', 'pdf', 'Invoice', 100, ?1, ?4, ?1)",
        int64_t{i} + 1, path, "file" + std::to_string(i) + ".pdf", text);
    (void)db.execute("INSERT INTO files_fts (rowid, name, path, text) VALUES (?1, ?2, ?3, ?4)", int64_t{i} + 1,
                     "file" + std::to_string(i) + ".pdf", path, text);
    (void)db.execute(
        "INSERT INTO actions (session_id, kind, src, dst, category, size, created_dirs, at) "
        "VALUES ('s', 'move', ?1, ?2, 'Invoice', 100, '[]', ?3)",
        path, path + ".moved", int64_t{i});
  }
  (void)db.exec("COMMIT");
  db.truncate_journal();
}

void BM_CheckDatabasePages(benchmark::State& state) {
  testing::TestDatabase fixture;
  seed(fixture.db());
  for (auto _ : state) benchmark::DoNotOptimize(check_database_pages(fixture.db_path()));
}
BENCHMARK(BM_CheckDatabasePages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeFileQuickCheck(benchmark::State& state) {
  testing::TestDatabase fixture;
  seed(fixture.db());
  for (auto _ : state) benchmark::DoNotOptimize(fixture.db().exec("PRAGMA quick_check"));
}
BENCHMARK(BM_WholeFileQuickCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
