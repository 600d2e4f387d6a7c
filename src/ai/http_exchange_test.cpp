/*
 * Tests the exchange against a fake server on this machine that replies with prepared bytes, and
 * the parsing and address rules also by direct calls. The cases cover the exact request sent, how
 * status and chunks decide the body, which addresses may be reached, and the limits on time and
 * size. Tests that need IPv6 or a second local address skip that part where the machine has none.
 */
#include "ai/http_exchange.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>

#include "ai/http_response.h"
#include "ai/model_address.h"
#include "platform/unique_fd.h"
#include "support/fake_model_server.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::FakeModelServer;
using testing::ModelReply;

// The reply is the same whatever is asked. The handler holds its own copy of the bytes, as it is
// called after this function has returned.
std::unique_ptr<FakeModelServer> serving(std::string raw, bool ipv6 = false) {
  return FakeModelServer::start([raw](const std::string&) { return ModelReply{raw}; }, ipv6);
}

TEST(HttpExchange, SendsTheExactRequestAndReadsTheBody) {
  auto server = serving("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
  ASSERT_TRUE(server);
  const std::string address = server->address();
  // The accented letter takes two bytes in UTF-8, so the length expected below is 10 although the
  // body has nine characters.
  EXPECT_EQ(http_request(address, "POST", "/api/chat", R"({"a":"é"})", 2), "{}");
  ASSERT_EQ(server->requests().size(), 1u);
  EXPECT_EQ(server->requests()[0], "POST /api/chat HTTP/1.1\r\nHost: " + address +
                                       "\r\nContent-Type: application/json\r\nContent-Length: 10\r\nConnection: "
                                       "close\r\n\r\n{\"a\":\"é\"}");
}

TEST(HttpExchange, AnswersAreReadByStatusAndChunks) {
  // The odd capitals show that the header's name and value are compared without regard to case.
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-ENCODING: Chunked\r\n\r\n";
  // Sizes are hexadecimal, so "+A" announces ten bytes, and whatever follows the zero chunk is
  // dropped. A body that stops after a whole chunk is still used, but one that stops inside a
  // chunk is not: "a" promises ten bytes and only seven follow.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"HTTP/1.1 200 OK\r\n\r\nhello", "hello"},
      {"HTTP/1.0 200 OK\r\n\r\nhello", "hello"},
      {"HTTP/1.1 404 Not Found\r\n\r\nnope", std::nullopt},
      {"HTTP/2 200 OK\r\n\r\nhello", std::nullopt},
      {"HTTP/1.1 20\r\n\r\n", std::nullopt},  // a head shorter than 12 characters
      {"HTTP/1.1 200\r\n\r\n", ""},
      {"HTTP/1.1 200 OK\r\nno end of head", std::nullopt},
      {"HTTP/1.1 200 OK\r\n\r\nbad \xff byte", "bad \uFFFD byte"},
      {chunked + "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world"},
      {chunked + "+A\r\n0123456789\r\n0\r\n\r\nignored", "0123456789"},
      {chunked + "5\r\nhello\r\n", "hello"},                     // no zero chunk
      {chunked + "5\r\nhello\r\n6", "hello"},                    // no line end after the size
      {chunked + "5;name=value\r\nhello\r\n0\r\n\r\n", std::nullopt},  // an extension
      {chunked + "a\r\nhello\r\n", std::nullopt},                // cut short
      {chunked + "\r\nhello\r\n", std::nullopt},                 // no size
      {chunked + "1\r\n\xc3\xa9\r\n0\r\n\r\n", std::nullopt},   // ends inside a character
      {chunked + "11111111111111111\r\nx\r\n", std::nullopt},    // over 64 bits
  };
  for (const auto& [raw, body] : cases) EXPECT_EQ(http_response_body(raw), body) << raw;

  // The same through a connection.
  for (const auto& [raw, body] : {cases[1], cases[2], cases[8], cases[10], cases[12]}) {
    // The picked cases are an HTTP/1.0 answer, a 404, and chunked bodies that are complete, lack
    // the zero chunk or carry an extension.
    auto server = serving(raw);
    EXPECT_EQ(http_request(server->address(), "GET", "/api/tags", "", 2), body) << raw;
  }
}

TEST(HttpExchange, ConnectsOnlyToLoopbackAddresses) {
  // Three outcomes: true for loopback, false for an address that resolves but is not loopback, and
  // none for text that does not resolve, such as a missing port or one above 65535. An IPv4
  // address wrapped in IPv6 is judged by the IPv4 part, and the unspecified addresses count as
  // loopback.
  const std::vector<std::pair<std::string, std::optional<bool>>> cases = {
      {"127.0.0.1:11434", true},       {"127.8.9.10:+80", true},       {"localhost:80", true},
      {"[::1]:80", true},              {"[::ffff:127.0.0.2]:80", true}, {"10.1.2.3:80", false},
      {"0.0.0.0:80", true},            {"[::]:80", true},               {"[::ffff:10.0.0.1]:80", false},
      {"[2001:db8::1]:80", false},
      {"128.0.0.1:80", false},         {"127.0.0.1", std::nullopt},     {"127.0.0.1:65536", std::nullopt},
      {"127.0.0.1:-1", std::nullopt},  {"127.0.0.1:", std::nullopt},
  };
  for (const auto& [address, loopback] : cases) {
    const auto resolved = resolve_model_address(address);
    EXPECT_EQ(resolved.has_value(), loopback.has_value()) << address;
    if (resolved && loopback) EXPECT_EQ(is_loopback_address(*resolved), *loopback) << address;
  }
  // This address belongs to a block reserved for documentation; the loopback check refuses it, so
  // the test needs no network.
  EXPECT_EQ(http_request("192.0.2.1:80", "GET", "/api/tags", "", 2), std::nullopt);
}

// An IPv4 address of this machine other than loopback, if it has one.
std::optional<std::string> other_local_address() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (const ifaddrs* entry = all; entry && !found; entry = entry->ifa_next) {
    // An interface may have no address at all, so the null test must come before the family is
    // read.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK) ||
        !(entry->ifa_flags & IFF_UP)) {
      continue;
    }
    char text[INET_ADDRSTRLEN];
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) found = text;
  }
  // The text was copied into a string, so the list can go before the result is returned.
  freeifaddrs(all);
  return found;
}

// Another address is refused before any socket is opened: a listener on this machine's own
// address never sees a connection.
TEST(HttpExchange, AnotherAddressOfThisMachineIsNeverConnectedTo) {
  const auto address = other_local_address();
  if (!address) GTEST_SKIP() << "this machine has no address but loopback";
  // Non-blocking, so that the accept at the end returns at once when nobody has connected.
  const UniqueFd listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  sockaddr_in any{};
  any.sin_family = AF_INET;
  // Listening on every interface means that a connection to the address found above would really
  // arrive. The port stays zero, which lets the system pick a free one.
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t length = sizeof any;
  ASSERT_EQ(bind(listener.get(), reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  ASSERT_EQ(listen(listener.get(), 4), 0);
  // Reads back the port the system chose, which the target needs.
  ASSERT_EQ(getsockname(listener.get(), reinterpret_cast<sockaddr*>(&any), &length), 0);
  const std::string target = *address + ":" + std::to_string(ntohs(any.sin_port));
  EXPECT_EQ(http_request(target, "GET", "/api/tags", "", 2), std::nullopt);
  // The system completes connections into the listen queue by itself, so even one that was dropped
  // at once would show up here; -1 means that none came.
  EXPECT_EQ(accept(listener.get(), nullptr, nullptr), -1) << target << " was connected to";
}

// A server listening on every interface is reached through this machine's loopback.
TEST(HttpExchange, TheUnspecifiedAddressReachesThisMachine) {
  for (const bool ipv6 : {false, true}) {
    auto server = serving("HTTP/1.1 200 OK\r\n\r\nhere", ipv6);
    if (!server) continue;  // no IPv6 loopback here
    const std::string address = (ipv6 ? "[::]:" : "0.0.0.0:") + std::to_string(server->port());
    EXPECT_EQ(http_request(address, "GET", "/api/tags", "", 2), "here") << address;
    ASSERT_EQ(server->requests().size(), 1u) << address;
    // The Host line repeats the address as the caller wrote it, not the loopback it leads to.
    EXPECT_NE(server->requests()[0].find("\r\nHost: " + address + "\r\n"), std::string::npos) << address;
  }
}

TEST(HttpExchange, RefusedPortGivesNothing) {
  // Nothing listens on this port, so the connection is refused and the failure comes back as none.
  EXPECT_EQ(http_request("127.0.0.1:" + std::to_string(testing::unused_loopback_port()), "GET", "/api/tags", "", 2),
            std::nullopt);
}

TEST(HttpExchange, IPv6Loopback) {
  auto server = serving("HTTP/1.1 200 OK\r\n\r\nsix", true);
  if (!server) GTEST_SKIP() << "no IPv6 loopback here";
  EXPECT_EQ(http_request(server->address(), "GET", "/api/tags", "", 2), "six");
}

TEST(HttpExchange, ReadLimitBoundsTheWholeRead) {
  // 34 bytes at one byte per 5 s would take nearly three minutes; the read limit is 1 s.
  auto trickle = FakeModelServer::start([](const std::string&) {
    return ModelReply{"HTTP/1.1 200 OK\r\n\r\n0123456789abcdef", 0ms, 1, 5s};
  });
  const auto start = std::chrono::steady_clock::now();
  // After one second the head is still unfinished, so the few bytes that arrived give no body.
  EXPECT_EQ(http_request(trickle->address(), "GET", "/api/tags", "", 1), std::nullopt);
  // A loose bound that leaves room for a slow machine yet lies far below the time the whole
  // trickle would take.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);

  // A server that answers and holds the connection open: what arrived is used.
  auto held = FakeModelServer::start(
      [](const std::string&) { return ModelReply{"HTTP/1.1 200 OK\r\n\r\npartial", 0ms, 0, 0ms, true}; });
  // The head was complete here, so running out of time gives the part of the body that came.
  EXPECT_EQ(http_request(held->address(), "GET", "/api/tags", "", 1), "partial");
}

TEST(HttpExchange, AnswersOverFourMebibytesGiveNothing) {
  const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
  // The cap covers head and body together: the head has 19 bytes, which leaves 4,194,285 for the
  // largest body that fits.
  const size_t body = kMaxModelAnswerBytes - head.size();
  auto exact = serving(head + std::string(body, 'x'));
  const auto whole = http_request(exact->address(), "GET", "/api/tags", "", 5);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->size(), body);
  // One byte more passes the cap, and the whole answer is dropped, not shortened.
  auto over = serving(head + std::string(body + 1, 'x'));
  EXPECT_EQ(http_request(over->address(), "GET", "/api/tags", "", 5), std::nullopt);
}

}  // namespace
}  // namespace quorvel
