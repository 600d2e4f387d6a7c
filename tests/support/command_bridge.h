// CommandBridge: a dispatcher behind the real bridge, on the given main thread and pool, for
// tests that call commands over HTTP as the page does. While it runs, the bridge's event streams
// are where events go; stopping it (or its end) sends events nowhere again.
#pragma once

#include <memory>
#include <string>

#include "app/dispatcher/dispatcher.h"
#include "platform/bridge/bridge_server.h"
#include "support/bridge_client.h"

namespace quorvel::testing {

class CommandBridge {
 public:
  CommandBridge(SerialExecutor& main_thread, BlockingPool& pool);
  ~CommandBridge();

  Dispatcher& dispatcher() { return dispatcher_; }
  const std::string& key() const { return key_; }
  // Starts serving once every body of the test is set; a client with the invoke key.
  BridgeClient start();
  void stop();

 private:
  Dispatcher dispatcher_;
  std::string key_;
  std::unique_ptr<BridgeServer> bridge_;
};

}  // namespace quorvel::testing
