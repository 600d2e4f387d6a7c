/*
 * Turns the program's first output line into a client: it cuts out the launch address, requests it
 * once and takes the key from the cookie in the reply.
 */
#include "e2e/open_bridge.h"

#include <httplib.h>

#include <string>
#include <string_view>

namespace quorvel::testing {

namespace {
constexpr std::string_view kAddressLine = "Quorvel is running; its interface is at ";
}  // namespace

BridgeClient open_bridge(QuorvelProcess& quorvel) {
  const auto line = quorvel.next_line();
  if (!line || !line->starts_with(kAddressLine)) return BridgeClient(0, "");
  const std::string address = line->substr(kAddressLine.size());
  // The search starts behind the scheme, whose own slashes would otherwise end the host too early.
  const size_t path_at = address.find('/', 7);
  const std::string host = address.substr(7, path_at - 7);
  httplib::Client client(host);
  auto launched = client.Get(address.substr(path_at));
  if (!launched) return BridgeClient(0, "");
  const std::string cookie = launched->get_header_value("Set-Cookie");
  // The key runs from the first '=' to the first ';', which drops the cookie's attributes.
  const size_t value_at = cookie.find('=') + 1;
  return BridgeClient(std::stoi(host.substr(host.find(':') + 1)), cookie.substr(value_at, cookie.find(';') - value_at));
}

}  // namespace quorvel::testing
