/*
 * Exercises a running BridgeServer over real loopback sockets, from launch cookies and access
 * checks to assets, commands, event streams and slow clients. A fixture starts one server per test
 * on a free port, with a fake invoker, a fake clock and three small assets. Ordinary requests go
 * through BridgeClient or httplib, while RawConnection writes bytes by hand where framing or
 * timing matters. The invoker counts the calls that reach it, so many tests pair the reply's
 * status with that count to show whether a request was refused before dispatch.
 */
#include "platform/bridge/bridge_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <brotli/encode.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/bridge/secret_text.h"
#include "platform/unique_fd.h"
#include "support/bridge_client.h"
#include "support/fake_clock.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::BridgeClient;
using testing::EventReader;

// Answers "echo" with its arguments, fails "fail" and "bad_args" (an argument error); every other
// name is unknown.
class FakeInvoker final : public CommandInvoker {
 public:
  // Answers on the calling thread before it returns. For an unknown name it returns false and
  // never calls `answer`, which the server turns into a 404.
  bool invoke(std::string name, nlohmann::ordered_json args, InvokeAnswerFn answer) override {
    // Counted before the name is looked at, so unknown names count too and a total of zero means
    // that nothing was dispatched.
    ++calls;
    // ordered_json keeps members in the order they came and dump() adds no spaces, so a compact
    // body comes back byte for byte. Tests compare the reply with the text they sent.
    if (name == "echo") answer({true, args.dump()});
    else if (name == "fail") answer({false, "That folder doesn't exist anymore"});
    else if (name == "bad_args") answer({false, "invalid args `id` for command `bad_args`: wrong", true});
    else return false;
    return true;
  }
  // Atomic because the server's threads increment it while the test's thread reads it.
  std::atomic<int> calls{0};
};

// Compresses in one call into a buffer of the encoder's worst-case size, then cuts the buffer to
// the length really written.
std::string brotli(std::string_view text) {
  std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  // Goes in as the room available and comes out as the compressed length.
  size_t size = out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const uint8_t*>(text.data()), &size, reinterpret_cast<uint8_t*>(out.data()));
  // Without this the zero bytes left after the compressed data would become part of the asset.
  out.resize(size);
  return out;
}

constexpr std::string_view kPage = "<!doctype html><title>Quorvel</title><script>x()</script>";
// 20,023 bytes, nearly all the same letter, so the stored form is far shorter than the text and
// the two can't be confused.
const std::string kScript = std::string(20000, 'a') + "console.log('Quorvel');";

// gtest builds a new fixture for each test, so each has its own server, key, clock and call count.
// The members are initialised in the order they are declared, before the constructor's body runs,
// and that order matters here.
class BridgeServerTest : public ::testing::Test {
 protected:
  // Fills the options before the server is made from them. The start is checked with EXPECT
  // because gtest's ASSERT macros can't be used in a constructor.
  BridgeServerTest() {
    options.assets = assets;
    // Short enough that a test waiting for a heartbeat sees one soon.
    options.events.heartbeat = 200ms;
    options.clock = &clock;
    server = std::make_unique<BridgeServer>(invoker, key, options);
    EXPECT_TRUE(server->start());
  }
  BridgeClient client() const { return BridgeClient(server->port(), key); }
  std::string host() const { return "127.0.0.1:" + std::to_string(server->port()); }

  const std::string compressed_script = brotli(kScript);
  const std::string compressed_mark = brotli("<svg/>");
  // Built from the compressed strings, so it must stay declared after them. The number is the
  // length before compression: 6 for "<svg/>", and 0 for the page, which is stored as it is. The
  // last field of the page is a script hash that its policy must repeat.
  const EmbeddedAsset assets[3] = {
      {"/index.html", "text/html; charset=utf-8", kPage, AssetEncoding::Identity, 0, "'sha256-abc='"},
      {"/assets/app.js", "text/javascript; charset=utf-8", compressed_script, AssetEncoding::Brotli, kScript.size()},
      {"/assets/mark.svg", "image/svg+xml", compressed_mark, AssetEncoding::Brotli, 6},
  };
  testing::FakeClock clock;
  FakeInvoker invoker;
  std::string key = generate_invoke_key();
  BridgeOptions options;
  // Declared last so that it is destroyed first, while the invoker, clock and assets it was given
  // still exist.
  std::unique_ptr<BridgeServer> server;
};

TEST_F(BridgeServerTest, CarriesCallsAndAnswers) {
  auto echoed = client().invoke("echo", R"({"path":"/tmp/a","n":2})");
  EXPECT_EQ(echoed.status, 200);
  EXPECT_EQ(echoed.body, R"({"path":"/tmp/a","n":2})");
  // Empty argument text reaches the invoker as an empty object, not as an error.
  EXPECT_EQ(client().invoke("echo", "").body, "{}");

  auto failed = client().invoke("fail");
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, "That folder doesn't exist anymore");
  EXPECT_EQ(failed.headers.find("Content-Type")->second, "text/plain; charset=utf-8");

  // The third field of this answer marks an argument error, which gives 400 where the plain
  // failure above gives 500.
  EXPECT_EQ(client().invoke("bad_args").status, 400);

  // The invoker returns false for this name, and the sentence repeats it with its capitals
  // unchanged.
  auto unknown = client().invoke("Get_Status");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.body, "Command Get_Status not found");

  EXPECT_EQ(client().invoke("echo", "[1,2]").status, 400);
  EXPECT_EQ(client().invoke("echo", "{not json").status, 400);
  EXPECT_EQ(echoed.headers.count("Access-Control-Allow-Origin"), 0u);
}

// A body as wide or as deep as no page sends, one that is not valid JSON, or one that names a key
// twice is refused with a sentence that says which, before it is dispatched; a wide one within the
// bound arrives whole, in order.
TEST_F(BridgeServerTest, ArgumentsPastTheReadersBoundsAreRefused) {
  // Builds a flat object with distinct keys: object_of(2) gives {"k0":0,"k1":0}. Only the first
  // member goes without a comma.
  const auto object_of = [](size_t members) {
    std::string body = "{";
    for (size_t i = 0; i < members; ++i) body += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return body + "}";
  };
  const size_t levels = 400'000;
  // The brackets are the value of a member, so the outermost value is still an object and the
  // depth alone is what gets refused.
  const std::string deep = R"({"a":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
  // Each sentence is compared whole, so rewording one in the server means changing it here as
  // well.
  const struct {
    const char* what;
    std::string body;
    std::string sentence;
  } refused[] = {
      {"100,000 keys", object_of(100'000), "The command's arguments have too many members."},
      {"400,000 levels", deep, "The command's arguments are nested too deeply."},
      {"NaN", R"({"n":NaN})", "The command's arguments are not valid JSON."},
      {"a number past a double", R"({"n":1e999})", "The command's arguments are not valid JSON."},
      {"a negative one", R"({"n":-1e999})", "The command's arguments are not valid JSON."},
      {"invalid UTF-8", "{\"p\":\"\xff\xfe\"}", "The command's arguments are not valid JSON."},
      {"a lone surrogate", R"({"p":"\ud800"})", "The command's arguments are not valid JSON."},
      {"trailing bytes", R"({"n":1}x)", "The command's arguments are not valid JSON."},
      {"a second value", R"({"n":1} {})", "The command's arguments are not valid JSON."},
      {"cut off", R"({"n":)", "The command's arguments are not valid JSON."},
      {"a key twice", R"({"b":1,"a":2,"b":3})", "The command's arguments name a key twice."},
      {"a key twice, nested", R"({"a":[{"c":1,"c":1}]})", "The command's arguments name a key twice."},
      {"an array", "[1,2]", "The command's arguments must be a JSON object."},
  };
  for (const auto& c : refused) {
    const auto reply = client().invoke("echo", c.body);
    EXPECT_EQ(reply.status, 400) << c.what;
    EXPECT_EQ(reply.body, c.sentence) << c.what;
  }
  // Covers the whole table, since the invoker would have counted a call from any row.
  EXPECT_EQ(invoker.calls, 0);

  // Together with the 100,000 keys refused above, this places the member limit somewhere from
  // 40,000 up to below 100,000.
  const std::string wide = object_of(40'000);
  const auto echoed = client().invoke("echo", wide);
  EXPECT_EQ(echoed.status, 200);
  EXPECT_EQ(echoed.body, wide);
  EXPECT_EQ(client().invoke("echo", R"({"n":1e308,"s":"\u00e9"})").status, 200);
}

TEST_F(BridgeServerTest, RefusesForeignOrKeylessRequestsWithoutDispatching) {
  const BridgeClient c = client();
  struct Case {
    const char* what;
    httplib::Headers headers;
    std::string content_type;
    int status;
  };
  // Made by the same generator as the real key, so it is refused for its value and not for its
  // form.
  const std::string wrong_key = generate_invoke_key();
  // The rows that expect 403 carry the right key, so the host, the origin or the content type must
  // be what refuses them.
  const Case cases[] = {
      {"no key", {}, "application/json", 401},
      {"wrong key", {{"X-Quorvel-Invoke-Key", wrong_key}}, "application/json", 401},
      {"wrong key cookie", {{"Cookie", "quorvel_key=" + wrong_key}}, "application/json", 401},
      {"foreign host", {{"X-Quorvel-Invoke-Key", key}, {"Host", "evil.example:" + std::to_string(c.port())}},
       "application/json", 403},
      {"foreign origin", {{"X-Quorvel-Invoke-Key", key}, {"Origin", "http://evil.example"}}, "application/json", 403},
      {"form post", {{"X-Quorvel-Invoke-Key", key}}, "text/plain", 403},
  };
  for (const Case& test : cases) {
    auto reply = c.send("POST", "/invoke/echo", test.headers, "{}", test.content_type);
    EXPECT_EQ(reply.status, test.status) << test.what;
    EXPECT_FALSE(reply.body.empty()) << test.what;
  }
  EXPECT_EQ(invoker.calls.load(), 0);
  EXPECT_EQ(c.send("GET", "/events", {}).status, 401);
  // The name begins with "localhost", so comparing only the start of the host would let it
  // through. No key is sent either, and the 403 shows that the host's refusal wins over the 401.
  EXPECT_EQ(c.send("GET", "/", {{"Host", "localhost.evil:" + std::to_string(c.port())}}).status, 403);
  // The key may come as a cookie instead of a header, and localhost on the server's port counts as
  // the page's own origin.
  EXPECT_EQ(c.send("GET", "/", {{"Cookie", "quorvel_key=" + key}, {"Origin", "http://localhost:" + std::to_string(c.port())}}).status, 200);
}

TEST_F(BridgeServerTest, LaunchUrlSetsTheKeyCookieOnceWithinItsLifetime) {
  const std::string url = server->new_launch_url();
  const std::string prefix = "http://" + host();
  ASSERT_EQ(url.rfind(prefix, 0), 0u);
  // Keeps only the path and token, because the client already knows the host and port.
  const std::string path = url.substr(prefix.size());
  auto opened = client().send("GET", path, {});
  EXPECT_EQ(opened.status, 303);
  EXPECT_EQ(opened.headers.find("Location")->second, "/");
  const std::string cookie = opened.headers.find("Set-Cookie")->second;
  // HttpOnly keeps the key from scripts in the page, and SameSite=Strict keeps the browser from
  // attaching it to requests that other sites cause.
  EXPECT_EQ(cookie, "quorvel_key=" + key + "; Path=/; HttpOnly; SameSite=Strict");
  EXPECT_EQ(client().send("GET", path, {}).status, 401);  // single use

  const std::string later = server->new_launch_url().substr(prefix.size());
  // One second past the default lifetime of 60, which the fixture leaves as it is. This URL was
  // never opened, so its age is the only reason for the 401.
  clock.advance(61);
  EXPECT_EQ(client().send("GET", later, {}).status, 401);
  // An empty token must match nothing, even when every token issued so far is used up or expired.
  EXPECT_EQ(client().send("GET", "/launch/", {}).status, 401);
}

TEST_F(BridgeServerTest, PanelLaunchUrlLeadsToThePanelFace) {
  const std::string url = server->new_launch_url(true);
  ASSERT_TRUE(url.ends_with("?panel"));
  // The query stays on the path that is sent, and the redirect has to carry it on to the page.
  auto opened = client().send("GET", url.substr(("http://" + host()).size()), {});
  EXPECT_EQ(opened.status, 303);
  EXPECT_EQ(opened.headers.find("Location")->second, "/?panel");
}

TEST_F(BridgeServerTest, ServesOnlyEmbeddedAssetsWithAPolicy) {
  auto page = client().send("GET", "/", client().key_header());
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, kPage);
  const std::string policy = page.headers.find("Content-Security-Policy")->second;
  // The closing "; " is part of the match, so the test also fails if another source is added after
  // the hash.
  EXPECT_NE(policy.find("script-src 'self' 'sha256-abc='; "), std::string::npos) << policy;
  const std::string script_policy = client().send("GET", "/assets/app.js", client().key_header())
                                        .headers.find("Content-Security-Policy")->second;
  // This asset has no hash in its entry, so its policy allows 'self' alone.
  EXPECT_NE(script_policy.find("script-src 'self'; "), std::string::npos) << script_policy;

  EXPECT_EQ(client().send("GET", "/index.html", client().key_header()).body, page.body);
  // Paths are matched exactly: dot segments aren't resolved, a trailing slash isn't dropped and
  // letter case counts.
  for (const char* path : {"/../../etc/passwd", "/assets/../index.html", "/index.html/", "/assets/APP.js"}) {
    EXPECT_EQ(client().send("GET", path, client().key_header()).status, 404) << path;
  }
  EXPECT_EQ(client().send("DELETE", "/index.html", client().key_header()).status, 405);
}

// The raw answer to GET `path` with this Accept-Encoding, never decompressed by the client.
httplib::Result raw_get(int port, const std::string& key, const std::string& path, const std::string& accept) {
  httplib::Client client("127.0.0.1", port);
  client.set_decompress(false);
  return client.Get(path, {{"X-Quorvel-Invoke-Key", key}, {"Accept-Encoding", accept}});
}

TEST_F(BridgeServerTest, CompressedAssetsGoAsStoredOrDecompressed) {
  for (const EmbeddedAsset& asset : assets) {
    auto stored = raw_get(server->port(), key, std::string(asset.path), "gzip, deflate, br");
    ASSERT_TRUE(stored);
    auto plain = raw_get(server->port(), key, std::string(asset.path), "identity");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->get_header_value("Content-Encoding"), "") << asset.path;
    EXPECT_EQ(plain->get_header_value("Content-Type"), asset.content_type);
    EXPECT_EQ(plain->body, decoded_body(asset)) << asset.path;
    // The page is stored uncompressed, so only the Brotli assets have a stored form that differs
    // from the plain one.
    if (asset.encoding == AssetEncoding::Brotli) {
      EXPECT_EQ(stored->get_header_value("Content-Encoding"), "br") << asset.path;
      EXPECT_EQ(stored->body, asset.body) << asset.path;
    }
  }
  // A weight of zero refuses the coding although it is named, so the script must be sent
  // decompressed.
  EXPECT_EQ(raw_get(server->port(), key, "/assets/app.js", "br;q=0")->get_header_value("Content-Encoding"), "");
  // Names of codings are compared without regard to case.
  EXPECT_EQ(raw_get(server->port(), key, "/assets/app.js", "BR")->body, compressed_script);
  EXPECT_EQ(decoded_body(assets[1]), kScript);
}

// Over loopback a long answer is sent as it is: compressing it costs more time than it saves.
TEST_F(BridgeServerTest, CommandAnswersAreSentUncompressedWhateverTheClientAccepts) {
  // 200,000 equal letters would shrink greatly under any coding, so compression could not go
  // unnoticed.
  const std::string args = R"({"text":")" + std::string(200'000, 'x') + R"("})";
  for (const char* accept : {"gzip, deflate, br", "br", "gzip"}) {
    httplib::Client raw("127.0.0.1", server->port());
    raw.set_decompress(false);
    auto reply = raw.Post("/invoke/echo", {{"X-Quorvel-Invoke-Key", key}, {"Accept-Encoding", accept}}, args,
                          "application/json");
    ASSERT_TRUE(reply) << accept;
    EXPECT_EQ(reply->status, 200) << accept;
    EXPECT_EQ(reply->get_header_value("Content-Encoding"), "") << accept;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8") << accept;
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not both long texts.
    EXPECT_TRUE(reply->body == args) << accept << ": " << reply->body.size() << " bytes came for " << args.size();
  }
}

TEST_F(BridgeServerTest, ShellPathsNeedAShellInvoker) {
  // The key is right, so the 404 comes from the fixture leaving shell_operations null.
  EXPECT_EQ(client().send("POST", "/shell/home_dir", client().key_header(), "{}", "application/json").status, 404);
}

TEST_F(BridgeServerTest, StreamsEventsToEveryPageAndEndsStreamsOnStop) {
  EventReader first(server->port(), key);
  EventReader second(server->port(), key);
  // Emits from a thread other than the test's, and joins it before either reader is checked.
  std::thread worker([&] { server->events().emit("quorvel://navigate", "history"); });
  worker.join();
  const char* expected = R"(data: {"event":"quorvel://navigate","payload":"history"})";
  EXPECT_TRUE(first.wait_for(expected));
  EXPECT_TRUE(second.wait_for(expected));
  // A line that starts with a colon is a comment in an event stream, so a page's EventSource
  // ignores it.
  EXPECT_TRUE(first.wait_for(": heartbeat"));
  server->stop();
  EXPECT_TRUE(first.wait_for_end());
}

TEST_F(BridgeServerTest, OpenStreamsDoNotStarveCommands) {
  std::vector<std::unique_ptr<EventReader>> readers;
  // Twenty streams stay open at once, well below the default of 128 connection threads, and the
  // call must still find a thread.
  for (int i = 0; i < 20; ++i) readers.push_back(std::make_unique<EventReader>(server->port(), key));
  EXPECT_EQ(client().invoke("echo").status, 200);
}

// A raw connection for requests no polite client sends: bodies sent piece by piece, heads that
// never end.
class RawConnection {
 public:
  explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The result is kept for connected() because a constructor can't return it.
    connected_ = connect(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Limits each receive to ten seconds, so a server that never answers makes status_line()
    // return "" instead of hanging the test.
    timeval timeout{10, 0};
    setsockopt(socket_.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  bool connected() const { return connected_; }
  // Repeats until all is handed over, since send() may take only part of the text. MSG_NOSIGNAL
  // turns a connection the server has closed into a false result, where SIGPIPE would otherwise
  // end the test process.
  bool send_text(std::string_view text) const {
    while (!text.empty()) {
      const ssize_t n = ::send(socket_.get(), text.data(), text.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  // Sends `total` bytes of body as chunks of 1 MiB; the bytes sent before the server stopped
  // taking them.
  size_t send_chunks(size_t total) const {
    const std::string piece(1 << 20, 'x');
    char size_line[32];
    // The chunk size goes in hexadecimal: 1 MiB gives "100000".
    std::snprintf(size_line, sizeof size_line, "%zx\r\n", piece.size());
    size_t sent = 0;
    while (sent < total) {
      // Only whole chunks count, and they count once the kernel has taken them, which can be
      // before the server reads them.
      if (!send_text(size_line) || !send_text(piece) || !send_text("\r\n")) return sent;
      sent += piece.size();
    }
    send_text("0\r\n\r\n");
    return sent;
  }
  // The status line of the answer, or "" when none came.
  std::string status_line() const {
    std::string received;
    char buffer[4096];
    // May read past the status line and drops what follows, so it serves for one answer per
    // connection.
    while (received.find("\r\n") == std::string::npos) {
      const ssize_t n = recv(socket_.get(), buffer, sizeof buffer, 0);
      if (n <= 0) return "";
      received.append(buffer, static_cast<size_t>(n));
    }
    return received.substr(0, received.find("\r\n"));
  }
  // Wakes another thread that is blocked sending on this socket, yet leaves the descriptor open so
  // that its number can't be reused under that thread.
  void shut() const { shutdown(socket_.get(), SHUT_RDWR); }
  // True once the server has closed the connection, within a minute; what it sent before is read
  // and dropped.
  bool closed_by_server() const {
    // Replaces the ten seconds set by the constructor and applies to each receive, not to the loop
    // as a whole.
    timeval patience{60, 0};
    setsockopt(socket_.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    char buffer[4096];
    for (;;) {
      const ssize_t n = recv(socket_.get(), buffer, sizeof buffer, 0);
      // A server that closes with unread input causes a reset instead of an orderly end, and both
      // count as closed. Other errors, a timeout among them, give false.
      if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
      if (n < 0) return false;
    }
  }

 private:
  UniqueFd socket_;
  bool connected_ = false;
};

// Reads the second field of statm, the resident pages, and multiplies it by the page size. Gives 0
// when the file can't be read.
size_t resident_bytes() {
  std::ifstream status("/proc/self/statm");
  size_t pages = 0, resident = 0;
  status >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Each line in `extra_headers` must end in CRLF, because the CRLF added after them is the empty
// line that ends the head.
std::string chunked_post_head(const std::string& host, const std::string& extra_headers) {
  return "POST /invoke/echo HTTP/1.1\r\nHost: " + host +
         "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n" + extra_headers + "\r\n";
}

TEST_F(BridgeServerTest, ChunkedBodyWithoutTheKeyIsRefusedBeforeItIsRead) {
  // The server runs inside this process, so any body it stored would show up in this figure.
  const size_t resident_before = resident_bytes();
  RawConnection connection(server->port());
  ASSERT_TRUE(connection.connected());
  ASSERT_TRUE(connection.send_text(chunked_post_head(host(), "")));
  // Read before a single body byte is sent, so the refusal rests on the head alone.
  EXPECT_EQ(connection.status_line(), "HTTP/1.1 401 Unauthorized");
  const size_t sent = connection.send_chunks(size_t{64} << 20);
  EXPECT_LT(sent, size_t{64} << 20);  // the server closed the connection instead of reading on
  EXPECT_LT(resident_bytes(), resident_before + (size_t{100} << 20));
  EXPECT_EQ(invoker.calls.load(), 0);
}

TEST_F(BridgeServerTest, ChunkedBodyOverTheCapIsTooLarge) {
  RawConnection connection(server->port());
  ASSERT_TRUE(connection.send_text(chunked_post_head(host(), "X-Quorvel-Invoke-Key: " + key + "\r\n")));
  // Sends from its own thread, because send() can block once the server stops reading, and the
  // answer must be read meanwhile.
  std::thread sender([&] { connection.send_chunks(size_t{6} << 20); });
  EXPECT_EQ(connection.status_line(), "HTTP/1.1 413 Payload Too Large");
  // Must come before the join, which could otherwise wait on a sender still blocked in send().
  connection.shut();
  sender.join();
  EXPECT_EQ(invoker.calls.load(), 0);

  // Within the cap a chunked body is carried like any other.
  RawConnection small(server->port());
  ASSERT_TRUE(small.send_text(chunked_post_head(host(), "X-Quorvel-Invoke-Key: " + key + "\r\n") +
                              "7\r\n{\"n\":1}\r\n0\r\n\r\n"));
  EXPECT_EQ(small.status_line(), "HTTP/1.1 200 OK");
}

TEST_F(BridgeServerTest, SlowHeadsDoNotStarveThePage) {
  std::vector<std::unique_ptr<RawConnection>> slow;
  // More than the default 128 connection threads, so the server would run out if each unfinished
  // head held one.
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server->port()));
    slow.back()->send_text("POST /invoke/echo HTTP/1.1\r\n");
  }
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    for (int line = 0; trickling; ++line) {
      // Every connection gets a new header line twice a second, so a deadline that restarted with
      // each arrival would never pass. Sends to connections already dropped just return false.
      for (auto& connection : slow) connection->send_text("X-Line-" + std::to_string(line) + ": 1\r\n");
      std::this_thread::sleep_for(500ms);
    }
  });
  for (int call = 0; call < 5; ++call) {
    EXPECT_EQ(client().invoke("echo", R"({"n":1})").status, 200);  // how soon: bench/bridge_server_bench.cpp
    std::this_thread::sleep_for(300ms);
  }
  // A head that never ends is dropped at its deadline, however busy its sender is.
  EXPECT_TRUE(slow.front()->closed_by_server()) << "a head kept coming for a minute and was never dropped";
  // Stopped only after the check above, which needs the head to be still arriving when the server
  // drops it.
  trickling = false;
  trickle.join();
}

// Clients holding the key that send their bodies a byte at a time, promised by a length or in
// chunks: they wait on the head waiter, never on a worker, and each body has a deadline of its own.
TEST_F(BridgeServerTest, SlowBodiesDoNotStarveThePage) {
  const std::string key_line = "X-Quorvel-Invoke-Key: " + key + "\r\n";
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server->port()));
    // Odd connections promise 1,000,000 bytes and send one, even ones send a first chunk of one
    // byte. The trickle below uses the same odd and even split, and two bytes a second would take
    // days to reach the promised length.
    const std::string framing = i % 2 ? "Content-Length: 1000000\r\n\r\n{" : "Transfer-Encoding: chunked\r\n\r\n1\r\n{\r\n";
    slow.back()->send_text("POST /invoke/echo HTTP/1.1\r\nHost: " + host() + "\r\nContent-Type: application/json\r\n" +
                           key_line + framing);
  }
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    while (trickling) {
      for (size_t i = 0; i < slow.size(); ++i) slow[i]->send_text(i % 2 ? " " : "1\r\n \r\n");
      std::this_thread::sleep_for(500ms);
    }
  });
  for (int call = 0; call < 5; ++call) {
    EXPECT_EQ(client().invoke("echo", R"({"n":1})").status, 200);  // how soon: bench/bridge_server_bench.cpp
    std::this_thread::sleep_for(300ms);
  }
  // A body that never ends is answered at its deadline, however busy its sender is.
  EXPECT_EQ(slow.front()->status_line(), "HTTP/1.1 408 Request Timeout");
  EXPECT_EQ(slow.back()->status_line(), "HTTP/1.1 408 Request Timeout");
  trickling = false;
  trickle.join();
  // Exactly the page's five calls: none of the 200 unfinished bodies was dispatched.
  EXPECT_EQ(invoker.calls.load(), 5);
}

// A body that comes in pieces is carried whole once its last piece is there.
TEST_F(BridgeServerTest, ABodyInPiecesIsCarriedWhole) {
  const std::string head = "POST /invoke/echo HTTP/1.1\r\nHost: " + host() +
                           "\r\nContent-Type: application/json\r\nX-Quorvel-Invoke-Key: " + key + "\r\n";
  // The cuts fall in awkward places: inside the JSON, between chunks of 3 and 4 bytes that make up
  // the 7 of {"n":1}, and between the CR and LF after the last chunk's size. The third case adds a
  // chunk extension and sends data together with the head.
  const std::vector<std::vector<std::string>> cases = {
      {head + "Content-Length: 7\r\n\r\n", "{\"n\"", ":1}"},
      {head + "Transfer-Encoding: chunked\r\n\r\n", "3\r\n{\"n\r\n", "4\r\n\":1}\r\n0\r", "\n\r\n"},
      {head + "Transfer-Encoding: chunked\r\n\r\n7;ext=1\r\n{\"n\":1}\r\n", "0\r\n", "\r\n"},
  };
  for (const auto& pieces : cases) {
    RawConnection connection(server->port());
    for (const std::string& piece : pieces) {
      ASSERT_TRUE(connection.send_text(piece));
      // Gives the server time to see each piece by itself, since pieces sent back to back could
      // arrive as one.
      std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(connection.status_line(), "HTTP/1.1 200 OK") << pieces.front();
  }
  EXPECT_EQ(invoker.calls.load(), 3);
}

TEST_F(BridgeServerTest, ARealKeyCookieBesideAPlantedOnePasses) {
  const BridgeClient c = client();
  // The wrong value comes first, so the server has to look at all cookies of that name and not
  // stop at the first.
  auto reply = c.send("POST", "/invoke/echo", {{"Cookie", "quorvel_key=bad; quorvel_key=" + key}}, "{}", "application/json");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(c.send("POST", "/invoke/echo", {{"Cookie", "quorvel_key=bad; quorvel_key=worse"}}, "{}", "application/json").status, 401);
}

// A client that sends our host and origin first and another after must not be judged by the first.
TEST_F(BridgeServerTest, ARepeatedHostOrOriginIsRefused) {
  const std::string ours = host();
  const std::string our_origin = "Origin: http://" + ours + "\r\n";
  struct Case {
    const char* what;
    std::string headers;
  };
  // The name is matched in any letter case, and a repeat is refused even when both values are
  // equal and ours.
  const Case cases[] = {
      {"host twice", "Host: " + ours + "\r\nHost: evil.example\r\n"},
      {"host in other letters", "Host: " + ours + "\r\nhOST: evil.example\r\n"},
      {"origin twice", "Host: " + ours + "\r\n" + our_origin + "Origin: http://evil.example\r\n"},
      {"the same origin twice", "Host: " + ours + "\r\n" + our_origin + our_origin},
  };
  for (const Case& c : cases) {
    // Tries both the page and a command, with the right key, so neither route may skip the check.
    for (const std::string method_and_path : {"GET /", "POST /invoke/echo"}) {
      RawConnection connection(server->port());
      ASSERT_TRUE(connection.connected());
      ASSERT_TRUE(connection.send_text(method_and_path + " HTTP/1.1\r\n" + c.headers + "X-Quorvel-Invoke-Key: " + key +
                                       "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}"));
      EXPECT_EQ(connection.status_line(), "HTTP/1.1 400 Bad Request") << c.what << " " << method_and_path;
    }
  }
  EXPECT_EQ(invoker.calls.load(), 0);
}

TEST_F(BridgeServerTest, KeepAliveConnectionsCarryManyCalls) {
  // One client that reuses its connection, unlike client(), which makes a new one for each call.
  httplib::Client keep("127.0.0.1", server->port());
  keep.set_keep_alive(true);
  for (int i = 0; i < 20; ++i) {
    auto reply = keep.Post("/invoke/echo", client().key_header(), "{\"i\":" + std::to_string(i) + "}", "application/json");
    ASSERT_TRUE(reply);
    // The number differs in each call, so an answer left over from an earlier request would be
    // noticed.
    EXPECT_EQ(reply->body, "{\"i\":" + std::to_string(i) + "}");
  }
}

}  // namespace
}  // namespace quorvel
