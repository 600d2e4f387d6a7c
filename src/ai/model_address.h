// Turning the model server's address text ("127.0.0.1:11434", "[::1]:11434", "localhost:11434")
// into one socket address, and the loopback rule: document excerpts travel to the server as
// plain HTTP, so only an address on this machine is ever connected to. Pure apart from the system
// resolver; safe from any thread.
#pragma once

#include <sys/socket.h>

#include <optional>
#include <string_view>

namespace quorvel {

struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;

  int family() const { return storage.ss_family; }
};

// A literal IPv4 address or a bracketed IPv6 address (optionally with a %zone) and its port is
// used as it is; otherwise the text is split at its last ':' into a host for the resolver and a
// decimal port (0-65535, a leading '+' allowed), and only the first resolved address is taken.
// The unspecified address (0.0.0.0 or ::) is taken as this machine's loopback (127.0.0.1 or ::1).
// None for no port, a bad port, or a failed or empty lookup.
std::optional<SocketAddress> resolve_model_address(std::string_view address);

// 127.0.0.0/8, ::1 and IPv4-mapped 127.0.0.0/8.
bool is_loopback_address(const SocketAddress& address);

}  // namespace quorvel
