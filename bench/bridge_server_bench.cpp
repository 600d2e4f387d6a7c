// Round trips of a trivial command over the loopback bridge: requests per second with 8 clients
// on kept-alive connections, and the 99th-percentile latency of all requests, printed at the end.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "app/dispatcher/dispatcher.h"
#include "platform/bridge/bridge_server.h"
#include "platform/bridge/secret_text.h"

namespace quorvel {
namespace {

struct BridgeUnderTest {
  BridgeUnderTest() {
    dispatcher.set_body("get_status", command_body([] { return CommandResult(nlohmann::ordered_json{{"ok", true}}); }));
    dispatcher.set_body("capabilities", command_body([] { return CommandResult(nullptr); }));
    main_thread = std::thread([this] { main_executor.run(); });
    bridge.start();
  }
  SerialExecutor main_executor;
  std::thread main_thread;
  BlockingPool pool;
  Dispatcher dispatcher{main_executor, pool};
  std::string key = generate_invoke_key();
  BridgeServer bridge{dispatcher, key};
};

BridgeUnderTest& bridge_under_test() {
  static auto* shared = new BridgeUnderTest();  // lives until the process ends
  return *shared;
}

std::mutex latencies_mutex;
std::vector<std::pair<std::string, std::vector<double>>> latencies;  // per benchmark, in microseconds

void round_trips(benchmark::State& state, const char* command) {
  BridgeUnderTest& server = bridge_under_test();
  httplib::Client client("127.0.0.1", server.bridge.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);  // as browsers do
  const httplib::Headers headers{{"X-Quorvel-Invoke-Key", server.key}};
  const std::string path = std::string("/invoke/") + command;
  std::vector<double> mine;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto reply = client.Post(path, headers, "{}", "application/json");
    mine.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (!reply || reply->status != 200) state.SkipWithError("request failed");
  }
  state.SetItemsProcessed(state.iterations());
  std::lock_guard<std::mutex> lock(latencies_mutex);
  const std::string name = std::string(command) + "/threads:" + std::to_string(state.threads());
  auto entry = std::find_if(latencies.begin(), latencies.end(), [&](const auto& e) { return e.first == name; });
  if (entry == latencies.end()) entry = latencies.insert(latencies.end(), {name, {}});
  entry->second.insert(entry->second.end(), mine.begin(), mine.end());
}

void BM_AsyncCommandRoundTrip(benchmark::State& state) { round_trips(state, "get_status"); }
void BM_SyncCommandRoundTrip(benchmark::State& state) { round_trips(state, "capabilities"); }

BENCHMARK(BM_AsyncCommandRoundTrip)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SyncCommandRoundTrip)->Threads(8)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  for (auto& [name, samples] : quorvel::latencies) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))]; };
    std::printf("%-28s requests %8zu  p50 %7.1f us  p99 %7.1f us\n", name.c_str(), samples.size(), at(0.50), at(0.99));
  }
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);  // the server's threads are left running; nothing to tidy
}
