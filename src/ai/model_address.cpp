/*
 * Turns address text into a socket address that is ready to connect to. resolve tries a bracketed
 * IPv6 literal, then a dotted IPv4 literal, and asks the system resolver last;
 * resolve_model_address passes the result through unspecified_as_loopback. Nothing on that path
 * refuses a remote address: is_loopback_address is a separate test for the caller to apply to the
 * result.
 */
#include "ai/model_address.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>
#include <string>

namespace quorvel {
namespace {

std::optional<uint16_t> parse_port(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Wider than the 16-bit result, so 65536 parses as itself and fails the range check instead of
  // wrapping to 0.
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > 65'535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

std::optional<SocketAddress> literal_ipv4(std::string_view host, uint16_t port) {
  SocketAddress out;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&out.storage);
  // inet_pton needs a terminated string, which a view does not promise, and answers 1 only for a
  // full dotted address. A name such as "localhost" gives none here and goes on to the resolver.
  if (inet_pton(AF_INET, std::string(host).c_str(), &v4->sin_addr) != 1) return std::nullopt;
  v4->sin_family = AF_INET;
  v4->sin_port = htons(port);
  out.length = sizeof(sockaddr_in);
  return out;
}

// "[addr%zone]" without the brackets.
std::optional<SocketAddress> literal_ipv6(std::string_view host, uint16_t port) {
  SocketAddress out;
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&out.storage);
  const size_t percent = host.find('%');
  // Without a '%', percent is npos and substr keeps the whole host.
  if (inet_pton(AF_INET6, std::string(host.substr(0, percent)).c_str(), &v6->sin6_addr) != 1) return std::nullopt;
  if (percent != std::string_view::npos) {
    const std::string zone(host.substr(percent + 1));
    // An interface name is tried first and 0 means no such interface; then the zone is read as a
    // decimal index, so "fe80::1%3" gets scope id 3 unless an interface is named "3".
    unsigned index = if_nametoindex(zone.c_str());
    if (index == 0) {
      const auto [end, error] = std::from_chars(zone.data(), zone.data() + zone.size(), index);
      if (zone.empty() || error != std::errc() || end != zone.data() + zone.size()) return std::nullopt;
    }
    v6->sin6_scope_id = index;
  }
  v6->sin6_family = AF_INET6;
  v6->sin6_port = htons(port);
  out.length = sizeof(sockaddr_in6);
  return out;
}

std::optional<SocketAddress> first_resolved(const std::string& host, uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Asking for one socket type keeps the resolver from listing the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  SocketAddress out;
  if (found->ai_addrlen <= sizeof(out.storage)) {
    // The address belongs to the resolver's list, so it is copied out before freeaddrinfo. If it
    // did not fit, length stays 0 and the lookup counts as failed.
    std::memcpy(&out.storage, found->ai_addr, found->ai_addrlen);
    out.length = found->ai_addrlen;
  }
  freeaddrinfo(found);
  if (out.length == 0) return std::nullopt;
  if (out.family() == AF_INET) {
    // No service was given to getaddrinfo, so the port is written here, at the place the family
    // dictates.
    reinterpret_cast<sockaddr_in*>(&out.storage)->sin_port = htons(port);
  } else if (out.family() == AF_INET6) {
    reinterpret_cast<sockaddr_in6*>(&out.storage)->sin6_port = htons(port);
  } else {
    return std::nullopt;
  }
  return out;
}

// "0.0.0.0" and "::" are what a server listens on to be reached on every interface (a common
// OLLAMA_HOST); a client asking for them means this machine, so they become the loopback address.
std::optional<SocketAddress> unspecified_as_loopback(std::optional<SocketAddress> address) {
  if (!address) return address;
  if (address->family() == AF_INET) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address->storage);
    if (v4->sin_addr.s_addr == htonl(INADDR_ANY)) v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  } else if (address->family() == AF_INET6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address->storage);
    if (IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr)) v6->sin6_addr = in6addr_loopback;
  }
  return address;
}

std::optional<SocketAddress> resolve(std::string_view address) {
  if (address.starts_with('[')) {
    // For "[::1]:11434" close is 4: the port text starts at 6 and the host is the 3 characters
    // from 1. A bracketed text that fails here still falls through to the split at the last colon.
    const size_t close = address.find("]:");
    if (close != std::string_view::npos) {
      const auto port = parse_port(address.substr(close + 2));
      if (port) {
        if (auto v6 = literal_ipv6(address.substr(1, close - 1), *port)) return v6;
      }
    }
  }
  const size_t colon = address.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto port = parse_port(address.substr(colon + 1));
  if (!port) return std::nullopt;
  const std::string_view host = address.substr(0, colon);
  if (auto v4 = literal_ipv4(host, *port)) return v4;
  return first_resolved(std::string(host), *port);
}

}  // namespace

std::optional<SocketAddress> resolve_model_address(std::string_view address) {
  return unspecified_as_loopback(resolve(address));
}

bool is_loopback_address(const SocketAddress& address) {
  if (address.family() == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address.storage);
    return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  }
  if (address.family() == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(&address.storage)->sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&a)) return true;
    // A mapped address keeps its IPv4 part in bytes 12 to 15, so byte 12 is the first octet, as in
    // ::ffff:127.0.0.1.
    return IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127;
  }
  return false;
}

}  // namespace quorvel
