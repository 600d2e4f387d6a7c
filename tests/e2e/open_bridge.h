// The bridge of a running instance, opened as the page opens it: the launch address its first
// line of output names sets the invoke key as a cookie.
#pragma once

#include "e2e/quorvel_process.h"
#include "support/bridge_client.h"

namespace quorvel::testing {

// A client with the instance's port and key; port 0 when no address or no cookie came.
BridgeClient open_bridge(QuorvelProcess& quorvel);

}  // namespace quorvel::testing
