/*
 * Runs a bridge server over a dispatcher and routes the application's events into it while it is
 * up.
 */
#include "support/command_bridge.h"

#include <stdexcept>

#include "app/events/events.h"
#include "platform/bridge/secret_text.h"

namespace quorvel::testing {

using namespace std::chrono_literals;

CommandBridge::CommandBridge(SerialExecutor& main_thread, BlockingPool& pool)
    : dispatcher_(main_thread, pool), key_(generate_invoke_key()) {}

CommandBridge::~CommandBridge() { stop(); }

BridgeClient CommandBridge::start() {
  BridgeOptions options;
  options.events.heartbeat = 200ms;
  bridge_ = std::make_unique<BridgeServer>(dispatcher_, key_, options);
  if (!bridge_->start()) throw std::runtime_error("the bridge found no loopback port");
  // The aliasing constructor with an empty owner gives a pointer that never deletes the streams;
  // the bridge owns them.
  set_event_sink(std::shared_ptr<EventSink>(std::shared_ptr<void>(), &bridge_->events()));
  return BridgeClient(bridge_->port(), key_);
}

void CommandBridge::stop() {
  if (!bridge_) return;
  // The sink points into the bridge, so it is cleared before the bridge is destroyed.
  set_event_sink(nullptr);
  bridge_->stop();
  bridge_.reset();
}

}  // namespace quorvel::testing
