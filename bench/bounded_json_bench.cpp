// Reading a request body or a settings record of 40,000 keys: the bounded reader (as the bridge
// and the settings reader call it) next to the library's plain reader (an unordered map, linear)
// on the same bytes, in the same run. The counter `vs_plain` is the bounded reader's time over the
// plain one's. Goal: a small constant (under 3), the same at 10,000 and at 40,000 keys; the
// library's ordered reader, which the bridge used before, grows with the square of the keys.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "app/settings/settings.h"
#include "platform/json/bounded_json.h"

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

std::string object_of(int64_t members) {
  std::string text = R"({"onboarded":true)";
  for (int64_t i = 0; i < members; ++i) text += ",\"extra" + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

// Times `read` and the plain reader alternately on the same text; reports their ratio.
template <typename Read>
void against_plain(benchmark::State& state, Read read) {
  const std::string text = object_of(state.range(0));
  double ours = 0;
  double plain = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(read(text));
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
    const auto end = Clock::now();
    ours += std::chrono::duration<double>(middle - start).count();
    plain += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["vs_plain"] = ours / plain;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_BridgeBody(benchmark::State& state) {
  against_plain(state, [](const std::string& text) { return read_bounded_json(text, RepeatedKeys::last_wins); });
}

void BM_SettingsRecord(benchmark::State& state) {
  against_plain(state, [](const std::string& text) { return settings_from_json_text(text, "/home/bench"); });
}

// The ordered reader of the library, for the square it grows with.
void BM_LibraryOrderedReader(benchmark::State& state) {
  const std::string text = object_of(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text, nullptr, false));
}

BENCHMARK(BM_BridgeBody)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsRecord)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryOrderedReader)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
