// The ordinary-word test: building the word set from the list the program carries (paid once, by
// the first discovery run; goal under 100 ms) and the test over 100,000 file-name words.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "entities/entity/ordinary_words.h"
#include "entities/entity/word_list_bytes.h"

namespace quorvel {
namespace {

constexpr size_t kWords = 100'000;

const char* const kFileNameWords[] = {
    "invoice", "screenshot", "whatsappimage", "bluepeak", "priya",  "mehta",   "walked",
    "final",   "scan",       "zentrova",      "report",   "img",    "march",   "photos",
    "acme",    "northstar",  "contracts",     "resume",   "vikram", "updated", "kiranfoods",
};

std::vector<std::string> file_name_words() {
  std::vector<std::string> words;
  words.reserve(kWords);
  for (size_t i = 0; i < kWords; ++i) {
    std::string word = kFileNameWords[i % std::size(kFileNameWords)];
    if (i % 3 == 0) word += "s";
    if (i % 7 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    words.push_back(std::move(word));
  }
  return words;
}

void BM_BuildWordSet(benchmark::State& state) {
  for (auto _ : state) {
    WordSet words = word_set_from_gzip(embedded_word_list_gzip());
    benchmark::DoNotOptimize(words.size());
  }
}
BENCHMARK(BM_BuildWordSet)->Unit(benchmark::kMillisecond);

void BM_IsOrdinaryWord(benchmark::State& state) {
  const std::vector<std::string> words = file_name_words();
  benchmark::DoNotOptimize(ordinary_word_set().size());  // built outside the timing
  for (auto _ : state) {
    size_t ordinary = 0;
    for (const std::string& word : words) ordinary += is_ordinary_word(word) ? 1 : 0;
    benchmark::DoNotOptimize(ordinary);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_IsOrdinaryWord)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
