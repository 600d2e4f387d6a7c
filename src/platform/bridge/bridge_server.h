// BridgeServer: the loopback HTTP server between the page and the application. It serves the
// embedded page, carries POST /invoke/<command> to a CommandInvoker and streams events from its
// EventStreams (GET /events). Every request must be addressed to 127.0.0.1 or localhost on its
// port, come from its own page when it names an Origin, and carry the invoke key, which the page
// receives as a cookie by opening a single-use launch URL. The key and tokens are never logged.
// POST /shell/<operation> goes to a second invoker, the shell operations, under the same checks.
// Connections are served on a growing pool, so long commands and open streams starve nothing.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/bridge/command_invoker.h"
#include "platform/bridge/embedded_asset.h"
#include "platform/bridge/event_streams.h"
#include "platform/clock.h"

namespace quorvel {

struct BridgeOptions {
  std::span<const EmbeddedAsset> assets = {};
  // Answers POST /shell/<operation>; without it every /shell/ path is 404.
  CommandInvoker* shell_operations = nullptr;
  EventStreamsOptions events{};
  int64_t launch_token_seconds = 60;
  const Clock* clock = &Clock::system();
  size_t max_connection_threads = 128;
  // Runs first on every thread the server starts (for instance to name it).
  std::function<void()> on_thread_start{};
};

class BridgeServer {
 public:
  BridgeServer(CommandInvoker& invoker, std::string invoke_key, BridgeOptions options = {});
  ~BridgeServer();
  BridgeServer(const BridgeServer&) = delete;
  BridgeServer& operator=(const BridgeServer&) = delete;

  // Binds 127.0.0.1 on a free port and starts serving; false when no port could be bound.
  bool start();
  // Ends the event streams, stops accepting and waits for the connections in progress.
  void stop();

  int port() const;
  // "http://127.0.0.1:<port>/launch/<token>": sets the key cookie and leads to the page, once,
  // within the token's lifetime. Each new URL makes the previous one unusable. The panel's URL
  // ends in "?panel" and leads to the page's panel face.
  std::string new_launch_url(bool panel = false);

  EventStreams& events();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
