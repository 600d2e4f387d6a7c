/*
 * Drives ping_cycle with real HTTP posts to a fake server and a clock moved by hand, then checks
 * both ends: the requests that arrived and the markers left in the database. The fixture starts
 * with sharing on, the current terms accepted and no ping sent, so one is due at once. The
 * version-text and address tests need none of this and call their functions directly.
 */
#include "updates/usage_ping.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/build_info.h"
#include "app/db/markers.h"
#include "app/settings/terms_version.h"
#include "support/app_fixture.h"
#include "support/fake_clock.h"
#include "support/fake_http_server.h"
#include "support/patience.h"
#include "support/scoped_time_zone.h"
#include "updates/http_post.h"

namespace quorvel {
namespace {

using testing::FakeHttpServer;
using Json = nlohmann::ordered_json;

TEST(OsProductVersionTest, TheLastDottedRunOfVersionIdElseItsTrimmedText) {
  struct Case {
    const char* os_release;
    const char* version;
  };
  // "12" has no dotted run and falls back to the whole text. In the "rolling" case the quotes go
  // first and the spaces inside them after.
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", "12"},
      {"VERSION_ID=22.04\n", "22.04"},
      {"ID=fedora\nVERSION_ID='39.1 (build 4.2.1)'\n", "4.2.1"},
      {"VERSION_ID=\"  rolling  \"\n", "rolling"},
      {"NAME=Arch\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(os_product_version(c.os_release), c.version) << c.os_release;
}

TEST(HttpPostTest, OnlyHttpsOrLoopbackAddressesAreUsed) {
  EXPECT_TRUE(allowed_address("https://usage.example/api/v1/ping"));
  EXPECT_TRUE(allowed_address("http://127.0.0.1:8080/api/v1/ping"));
  EXPECT_FALSE(allowed_address("http://usage.example/api/v1/ping"));
  // This host merely begins with the loopback address, so a plain prefix comparison would let it
  // through.
  EXPECT_FALSE(allowed_address("http://127.0.0.1.evil.example/"));
  EXPECT_FALSE(allowed_address("ftp://usage.example/"));
  // Shows that post_json applies the address rule itself, whether or not its caller asked
  // allowed_address first.
  auto refused = post_json("http://usage.example/api/v1/ping", "{}", std::chrono::seconds(1));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "not sent: only https addresses are used");
}

class UsagePingTest : public ::testing::Test {
 protected:
  // Meets both conditions that due_body checks, so a test that expects silence has to undo one of
  // them.
  UsagePingTest() {
    auto updated = fixture.state.update_settings([](Settings& settings) {
      settings.shareUsage = true;
      settings.acceptedTerms = std::string(kTermsVersion);
    });
    EXPECT_TRUE(updated);
  }
  void cycle(const std::vector<std::string>& endpoints) {
    // The system version is fixed at "12" instead of read from the machine, so the expected body
    // is the same everywhere.
    ping_cycle(fixture.state, clock, endpoints, "12", [](const std::string& url, const std::string& body) {
      return post_json(url, body, testing::kPatience);
    });
  }
  std::optional<std::string> marker(const char* key) {
    DbGuard db = fixture.state.lock_db();
    return settings_value(*db, key).value();
  }

  // Declared first so that it is in force before the other members are built. The clock starts at
  // 08:40 UTC, which is still 4 March in a zone nine hours behind, and the expected days would
  // then be wrong.
  testing::ScopedTimeZone zone{"UTC"};
  testing::AppFixture fixture;
  testing::FakeClock clock{1'772'700'000};  // 2026-03-05 UTC
  FakeHttpServer server;
};

TEST_F(UsagePingTest, FirstPingSaysInstallThenOncePerDayActive) {
  server.answer("/api/v1/ping", 204);
  cycle({server.url("/api/v1/ping")});
  // Same day, so the marker stops this cycle: three cycles make two requests.
  cycle({server.url("/api/v1/ping")});
  clock.advance(86'400);
  cycle({server.url("/api/v1/ping")});

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  const Json first = Json::parse(requests[0].body);
  const auto id = marker("install_id");
  ASSERT_TRUE(id);
  // The architecture depends on the build and is compared with itself; the other values are
  // pinned. An ordered_json also compares the order of its fields.
  EXPECT_EQ(first, (Json{{"id", *id}, {"event", "install"}, {"version", std::string(quorvel_version())},
                         {"os", "linux"}, {"osVersion", "12"}, {"arch", first["arch"]}}));
  EXPECT_EQ(requests[0].content_type, "application/json");
  EXPECT_EQ(Json::parse(requests[1].body)["event"], "active");
  EXPECT_EQ(marker("last_ping"), "2026-03-06");
}

TEST_F(UsagePingTest, TheNextEndpointIsTriedAndNothingIsStoredWhenAllFail) {
  server.answer("/a", 500);
  server.answer("/b", 204);
  // Neither address gives a 2xx answer, so the day must stay due.
  cycle({server.url("/missing"), server.url("/a")});
  EXPECT_EQ(marker("last_ping"), std::nullopt);
  cycle({server.url("/a"), server.url("/b")});
  EXPECT_EQ(marker("last_ping"), "2026-03-05");
  // The failed cycle already stored an install id, but without an accepted ping the event is still
  // "install".
  EXPECT_EQ(Json::parse(server.requests().back().body)["event"], "install");
}

TEST_F(UsagePingTest, NothingIsSentWithoutSharingOrTheCurrentTerms) {
  server.answer("/api/v1/ping", 204);
  for (auto change : {std::function<void(Settings&)>([](Settings& s) { s.shareUsage = false; }),
                      std::function<void(Settings&)>([](Settings& s) {
                        // The changes pile up on one state, so sharing is switched back on here to
                        // leave the outdated terms as the sole reason for silence.
                        s.shareUsage = true;
                        s.acceptedTerms = "2025-01-01";
                      })}) {
    ASSERT_TRUE(fixture.state.update_settings(change));
    cycle({server.url("/api/v1/ping")});
  }
  EXPECT_TRUE(server.requests().empty());
  // The refusal comes before ensure_install_id, so not even an id is left behind.
  EXPECT_EQ(marker("install_id"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
