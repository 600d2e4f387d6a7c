#include "platform/bridge/bridge_server.h"

#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <atomic>

#include "platform/bridge/secret_text.h"
#include "support/bridge_client.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::BridgeClient;
using testing::EventReader;

// Answers "echo" with its arguments and fails "fail"; every other name is unknown.
class FakeInvoker final : public CommandInvoker {
 public:
  bool invoke(std::string name, nlohmann::ordered_json args, InvokeAnswerFn answer) override {
    ++calls;
    if (name == "echo") answer({true, args.dump()});
    else if (name == "fail") answer({false, "That folder doesn't exist anymore"});
    else return false;
    return true;
  }
  std::atomic<int> calls{0};
};

std::string brotli(std::string_view text) {
  std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  size_t size = out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const uint8_t*>(text.data()), &size, reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

constexpr std::string_view kPage = "<!doctype html><title>Quorvel</title><script>x()</script>";
const std::string kScript = std::string(20000, 'a') + "console.log('Quorvel');";

class BridgeServerTest : public ::testing::Test {
 protected:
  BridgeServerTest() {
    options.assets = assets;
    options.events.heartbeat = 200ms;
    options.clock = &clock;
    server = std::make_unique<BridgeServer>(invoker, key, options);
    EXPECT_TRUE(server->start());
  }
  BridgeClient client() const { return BridgeClient(server->port(), key); }
  std::string host() const { return "127.0.0.1:" + std::to_string(server->port()); }

  const std::string compressed_script = brotli(kScript);
  const std::string compressed_mark = brotli("<svg/>");
  const EmbeddedAsset assets[3] = {
      {"/index.html", "text/html; charset=utf-8", kPage, AssetEncoding::Identity, 0, "'sha256-abc='"},
      {"/assets/app.js", "text/javascript; charset=utf-8", compressed_script, AssetEncoding::Brotli, kScript.size()},
      {"/assets/mark.svg", "image/svg+xml", compressed_mark, AssetEncoding::Brotli, 6},
  };
  FakeClock clock;
  FakeInvoker invoker;
  std::string key = generate_invoke_key();
  BridgeOptions options;
  std::unique_ptr<BridgeServer> server;
};

TEST_F(BridgeServerTest, CarriesCallsAndAnswers) {
  auto echoed = client().invoke("echo", R"({"path":"/tmp/a","n":2})");
  EXPECT_EQ(echoed.status, 200);
  EXPECT_EQ(echoed.body, R"({"path":"/tmp/a","n":2})");
  EXPECT_EQ(client().invoke("echo", "").body, "{}");

  auto failed = client().invoke("fail");
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, "That folder doesn't exist anymore");
  EXPECT_EQ(failed.headers.find("Content-Type")->second, "text/plain; charset=utf-8");

  auto unknown = client().invoke("Get_Status");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.body, "Command Get_Status not found");

  EXPECT_EQ(client().invoke("echo", "[1,2]").status, 400);
  EXPECT_EQ(client().invoke("echo", "{not json").status, 400);
  EXPECT_EQ(echoed.headers.count("Access-Control-Allow-Origin"), 0u);
}

TEST_F(BridgeServerTest, RefusesForeignOrKeylessRequestsWithoutDispatching) {
  const BridgeClient c = client();
  struct Case {
    const char* what;
    httplib::Headers headers;
    std::string content_type;
    int status;
  };
  const std::string wrong_key = generate_invoke_key();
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
  EXPECT_EQ(c.send("GET", "/", {{"Host", "localhost.evil:" + std::to_string(c.port())}}).status, 403);
  EXPECT_EQ(c.send("GET", "/", {{"Cookie", "quorvel_key=" + key}, {"Origin", "http://localhost:" + std::to_string(c.port())}}).status, 200);
}

TEST_F(BridgeServerTest, LaunchUrlSetsTheKeyCookieOnceWithinItsLifetime) {
  const std::string url = server->new_launch_url();
  const std::string prefix = "http://" + host();
  ASSERT_EQ(url.rfind(prefix, 0), 0u);
  const std::string path = url.substr(prefix.size());
  auto opened = client().send("GET", path, {});
  EXPECT_EQ(opened.status, 303);
  EXPECT_EQ(opened.headers.find("Location")->second, "/");
  const std::string cookie = opened.headers.find("Set-Cookie")->second;
  EXPECT_EQ(cookie, "quorvel_key=" + key + "; Path=/; HttpOnly; SameSite=Strict");
  EXPECT_EQ(client().send("GET", path, {}).status, 401);  // single use

  const std::string later = server->new_launch_url().substr(prefix.size());
  clock.advance(61);
  EXPECT_EQ(client().send("GET", later, {}).status, 401);
  EXPECT_EQ(client().send("GET", "/launch/", {}).status, 401);
}

TEST_F(BridgeServerTest, ServesOnlyEmbeddedAssetsWithAPolicy) {
  auto page = client().send("GET", "/", client().key_header());
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, kPage);
  const std::string policy = page.headers.find("Content-Security-Policy")->second;
  EXPECT_NE(policy.find("script-src 'self' 'sha256-abc='; "), std::string::npos) << policy;
  const std::string script_policy = client().send("GET", "/assets/app.js", client().key_header())
                                        .headers.find("Content-Security-Policy")->second;
  EXPECT_NE(script_policy.find("script-src 'self'; "), std::string::npos) << script_policy;

  EXPECT_EQ(client().send("GET", "/index.html", client().key_header()).body, page.body);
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
    if (asset.encoding == AssetEncoding::Brotli) {
      EXPECT_EQ(stored->get_header_value("Content-Encoding"), "br") << asset.path;
      EXPECT_EQ(stored->body, asset.body) << asset.path;
    }
  }
  EXPECT_EQ(raw_get(server->port(), key, "/assets/app.js", "br;q=0")->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(raw_get(server->port(), key, "/assets/app.js", "BR")->body, compressed_script);
  EXPECT_EQ(decoded_body(assets[1]), kScript);
}

TEST_F(BridgeServerTest, ShellPathsNeedAShellInvoker) {
  EXPECT_EQ(client().send("POST", "/shell/home_dir", client().key_header(), "{}", "application/json").status, 404);
}

TEST_F(BridgeServerTest, StreamsEventsToEveryPageAndEndsStreamsOnStop) {
  EventReader first(server->port(), key);
  EventReader second(server->port(), key);
  std::thread worker([&] { server->events().emit("quorvel://navigate", "history"); });
  worker.join();
  const char* expected = R"(data: {"event":"quorvel://navigate","payload":"history"})";
  EXPECT_TRUE(first.wait_for(expected));
  EXPECT_TRUE(second.wait_for(expected));
  EXPECT_TRUE(first.wait_for(": heartbeat"));
  server->stop();
  EXPECT_TRUE(first.wait_for_end());
}

TEST_F(BridgeServerTest, OpenStreamsDoNotStarveCommands) {
  std::vector<std::unique_ptr<EventReader>> readers;
  for (int i = 0; i < 20; ++i) readers.push_back(std::make_unique<EventReader>(server->port(), key));
  EXPECT_EQ(client().invoke("echo").status, 200);
}

}  // namespace
}  // namespace quorvel
