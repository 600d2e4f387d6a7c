// One window load from the embedded table through the bridge: the four files of the page,
// once sent as stored (brotli) and once decompressed for a client that does not take brotli.
// Goal: under 5 ms per load on 2 cores.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/bridge/bridge_server.h"
#include "platform/bridge/secret_text.h"

namespace quorvel {
namespace {

class NoCommands final : public CommandInvoker {
 public:
  bool invoke(std::string, nlohmann::ordered_json, InvokeAnswerFn) override { return false; }
};

void load_window(benchmark::State& state, const char* accept_encoding) {
  NoCommands invoker;
  const std::string key = generate_invoke_key();
  BridgeServer server(invoker, key, {.assets = ui_assets()});
  if (!server.start()) {
    state.SkipWithError("no port");
    return;
  }
  httplib::Client client("127.0.0.1", server.port());
  client.set_decompress(false);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers{{"X-Quorvel-Invoke-Key", key}, {"Accept-Encoding", accept_encoding}};
  size_t bytes = 0;
  for (auto _ : state) {
    for (const EmbeddedAsset& asset : ui_assets()) {
      auto reply = client.Get(std::string(asset.path), headers);
      if (!reply || reply->status != 200) state.SkipWithError("asset not served");
      bytes += reply ? reply->body.size() : 0;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  server.stop();
}

void BM_WindowLoadSentAsStored(benchmark::State& state) { load_window(state, "gzip, deflate, br"); }
void BM_WindowLoadDecompressed(benchmark::State& state) { load_window(state, "identity"); }

BENCHMARK(BM_WindowLoadSentAsStored)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowLoadDecompressed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
