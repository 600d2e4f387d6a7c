// Round trips of a trivial command over the loopback bridge: requests per second with 8 clients
// on kept-alive connections, and the 99th-percentile latency of all requests, printed at the end.
// Also a page's round trip while 200 connections hold heads that never end, beside one without
// them (beside_peer.h; goal: answered within 1 s beside them; the heads are dropped only at their
// 3 s deadline, so a starved page would wait that long).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "app/dispatcher/dispatcher.h"
#include "beside_peer.h"
#include "platform/bridge/bridge_server.h"
#include "platform/bridge/secret_text.h"
#include "platform/unique_fd.h"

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

// A connection that has sent the start of a head and nothing more.
UniqueFd slow_head(int port) {
  UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string start = "POST /invoke/get_status HTTP/1.1\r\nX-Line: 1\r\n";
    (void)::send(socket.get(), start.data(), start.size(), MSG_NOSIGNAL);
  }
  return socket;
}

// One round trip on a fresh connection; false when it failed.
bool fresh_round_trip(BridgeUnderTest& server) {
  httplib::Client client("127.0.0.1", server.bridge.port());
  auto reply = client.Post("/invoke/get_status", {{"X-Quorvel-Invoke-Key", server.key}}, "{}", "application/json");
  return reply && reply->status == 200;
}

void BM_RoundTripBesideSlowHeads(benchmark::State& state) {
  BridgeUnderTest& server = bridge_under_test();
  bench::time_beside_peer(state,
                          {"beside_heads",
                           [&] {
                             std::vector<UniqueFd> heads;
                             for (int i = 0; i < 200; ++i) heads.push_back(slow_head(server.bridge.port()));
                             return bench::timed([&] { return fresh_round_trip(server); });
                           }},
                          {"alone", [&] { return bench::timed([&] { return fresh_round_trip(server); }); }});
}
BENCHMARK(BM_RoundTripBesideSlowHeads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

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
