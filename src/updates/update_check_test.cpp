/*
 * Runs update checks against a local fake server and compares what the interface would get: an
 * error, no update, or the offered version. The fixture sets the manifest answer for exactly the
 * path that the running version and architecture should produce, so a wrongly filled address would
 * miss it.
 */
#include "updates/update_check.h"

#include <gtest/gtest.h>

#include "app/build_info.h"
#include "support/fake_http_server.h"

namespace quorvel {
namespace {

using testing::FakeHttpServer;

TEST(UpdateCheckTest, WithoutAnAddressOrKeyNothingIsAsked) {
  // Neither value is enough alone: with either one empty the check must end in the same error.
  for (const UpdateConfig& config : {UpdateConfig{}, UpdateConfig{"https://updates.example/api", ""},
                                     UpdateConfig{"", "RWQkey"}}) {
    auto checked = check_for_update(config);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().message, "no update address is set in this build");
  }
}

TEST(UpdateCheckTest, TheDefaultBuildHasNoUpdateAddress) {
  EXPECT_TRUE(built_in_update_config().endpoint.empty());
  EXPECT_TRUE(built_in_update_config().public_key.empty());
}

class UpdateCheckServerTest : public ::testing::Test {
 protected:
  // The placeholders in double braces are left for the check to fill in; manifest_path spells out
  // the expected result.
  UpdateConfig config() const {
    return {server.url("/api/v1/update/{{target}}/{{arch}}/{{current_version}}"), "key"};
  }
  std::string manifest_path() const {
    return "/api/v1/update/linux/" + std::string(build_arch()) + "/" + std::string(quorvel_version());
  }
  void offer(const std::string& version) {
    server.answer(manifest_path(), 200,
                  R"({"version":")" + version + R"(","notes":"Faster search.","url":"https://x/p","signature":"s"})");
  }
  // GoogleTest builds a new fixture for each test, so answers and recorded requests do not carry
  // over.
  FakeHttpServer server;
};

TEST_F(UpdateCheckServerTest, NoContentAndNoNewerVersionAreNoUpdate) {
  server.answer(manifest_path(), 204);
  auto none = check_for_update(config());
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_EQ(*none, std::nullopt);
  // Offers the running version itself, which must count as no update although the server answered
  // 200 with a manifest.
  offer(std::string(quorvel_version()));
  auto same = check_for_update(config());
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, std::nullopt);

  const auto requests = server.requests();
  // One request for each of the two checks: the second asks again instead of reusing the first
  // answer.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, manifest_path());
}

TEST_F(UpdateCheckServerTest, ANewerVersionIsOffered) {
  // Chosen to be far above the running version, so the test survives ordinary version changes.
  offer("99.0.0");
  auto offered = check_for_update(config());
  ASSERT_TRUE(offered) << offered.error().message;
  ASSERT_TRUE(*offered);
  EXPECT_EQ((*offered)->version, "99.0.0");
  EXPECT_EQ((*offered)->current, quorvel_version());
  EXPECT_EQ((*offered)->notes, "Faster search.");
}

TEST_F(UpdateCheckServerTest, FailuresSayWhatWentWrong) {
  server.answer(manifest_path(), 503);
  auto unavailable = check_for_update(config());
  ASSERT_FALSE(unavailable);
  EXPECT_EQ(unavailable.error().message, "the update server answered 503 Service Unavailable");

  offer("not-a-version");
  auto broken = check_for_update(config());
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().message, "\"not-a-version\" is not a version");

  std::string closed_port;
  {
    // The server ends with this block, so its address stays well formed but nobody should be
    // listening there any more.
    FakeHttpServer gone;
    closed_port = gone.url("/api/v1/update/{{target}}/{{arch}}/{{current_version}}");
  }
  EXPECT_FALSE(check_for_update({closed_port, "key"}));

  // The count taken before and after shows that the refused address did not lead to a request at
  // the fake server.
  const size_t asked = server.requests().size();
  auto remote = check_for_update({"http://releases.example/api/v1/update/{{target}}", "key"});
  ASSERT_FALSE(remote);
  EXPECT_EQ(remote.error().message, "not requested: only https addresses are used");
  EXPECT_EQ(server.requests().size(), asked);
}

}  // namespace
}  // namespace quorvel
