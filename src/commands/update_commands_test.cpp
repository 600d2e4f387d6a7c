// The update and report commands of a build without an update address or usage endpoints, and
// what a report carries of an organised document.
#include <gtest/gtest.h>

#include "app/log/app_log.h"
#include "commands/commands_test_fixture.h"
#include "support/fake_http_server.h"
#include "support/patience.h"
#include "updates/http_post.h"
#include "updates/problem_report.h"

namespace quorvel {
namespace {

using UpdateCommandsTest = testing::CommandsTest;

// The whole answers are compared, which pins both the opening words the command adds and the
// reason passed up from below.
TEST_F(UpdateCommandsTest, ADefaultBuildAnswersWithoutAskingAnyServer) {
  const auto checked = client.invoke("check_update");
  EXPECT_EQ(checked.body, "Couldn't check for updates: no update address is set in this build");
  const auto installed = client.invoke("install_update");
  EXPECT_EQ(installed.body, "The update couldn't be installed: no update address is set in this build");
  // The failure has to reach the page as an error status, not as an ordinary answer that happens
  // to contain a message.
  EXPECT_NE(installed.status, 200);
  // The command body adds no words of its own to a report failure, so "Couldn't send it: " comes
  // from send_report itself.
  EXPECT_EQ(error_of("send_report", R"({"report":{"kind":"problem","message":"It hangs","includeLog":true}})"),
            "Couldn't send it: This copy of Quorvel can't send reports");
}

TEST_F(UpdateCommandsTest, AReportIsCheckedBeforeAnythingElse) {
  // A string in place of the object fails while the arguments are decoded, before the command body
  // runs.
  EXPECT_EQ(error_of("send_report", R"({"report":"It hangs"})"),
            "invalid args `report` for command `send_report`: invalid type: string \"It hangs\", expected struct "
            "ReportInput");
  // A message of one space counts as empty. This build can't send reports either, so getting this
  // answer shows that the message is checked first.
  EXPECT_EQ(error_of("send_report", R"({"report":{"kind":"crash","message":" ","includeLog":false}})"),
            "Please describe what happened");
}

TEST_F(UpdateCommandsTest, AReportCarriesTheLogsNamesButNeverADocumentsText) {
  use_real_time();
  fixture.set_onboarded(true);
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = {home().path("Downloads").string()}; }));
  aged_file("Downloads/paper-0042.txt", testing::kInvoiceText);
  // At least one file must really be filed, or the searches for its text further down would prove
  // nothing.
  ASSERT_GT(call("scan", R"({"apply":true})")["autoApplied"].get<int>(), 0);
  write_app_log("organised paper-0042.txt");

  testing::FakeHttpServer server;
  server.answer("/report", 200);
  const ReportContext context{fixture.state,
                              {server.url("/ping")},
                              app_log_path(),
                              home().home(),
                              "12",
                              [](const std::string& url, const std::string& body) {
                                return post_json(url, body, testing::kPatience);
                              },
                              {}};
  ASSERT_TRUE(send_report({"problem", "It moved my invoice", std::nullopt, true, std::nullopt, std::nullopt}, context));
  const auto requests = server.requests();
  // Exactly one request means that the body examined below is all that was sent.
  ASSERT_EQ(requests.size(), 1u);
  const std::string& body = requests[0].body;
  EXPECT_NE(body.find("organised paper-0042.txt"), std::string::npos);
  for (const char* text : {"Consulting services", "Invoice number", "12 Elm Street", "Total due"}) {
    EXPECT_EQ(body.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace quorvel
