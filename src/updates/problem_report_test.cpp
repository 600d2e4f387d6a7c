/*
 * Tests the address, log extract and body builders on their own, then whole sends against a local
 * fake HTTP server. The sends use the real post_json, so refused addresses and time-outs take
 * their true path. The SendReportTest fixture supplies the application state, a log file and a
 * list that collects the lines send_report logs. Each test sets the server's answers first, sends,
 * and then looks at the recorded requests or the error sentence.
 */
#include "updates/problem_report.h"

#include <gtest/gtest.h>

#include "app/build_info.h"
#include "app/db/markers.h"
#include "support/app_fixture.h"
#include "support/fake_http_server.h"
#include "support/patience.h"
#include "support/temp_home.h"
#include "updates/http_post.h"

namespace quorvel {
namespace {

using testing::FakeHttpServer;
using Json = nlohmann::ordered_json;

TEST(ReportAddressTest, EveryPingAtTheEndGivesWayToReport) {
  EXPECT_EQ(report_address("https://usage.example/api/v1/ping"), "https://usage.example/api/v1/report");
  EXPECT_EQ(report_address("https://usage.example/ping/ping"), "https://usage.example/report");
  EXPECT_EQ(report_address("https://usage.example/api/v1/pings"), "https://usage.example/api/v1/pings/report");
}

TEST(LogExtractTest, TheLast300LinesWithTheHomeShownAsTilde) {
  std::string log;
  // The lines end in CR LF, but the expected extract has bare line feeds, so the carriage returns
  // must go too.
  for (int i = 1; i <= 1000; ++i) log += "line " + std::to_string(i) + " /home/ann/Documents and /home/ann2\r\n";
  const std::string extract = log_extract(log, "/home/ann");
  EXPECT_TRUE(extract.starts_with("line 701 ~/Documents and ~2\n"));
  EXPECT_TRUE(extract.ends_with("line 1000 ~/Documents and ~2"));
  // 300 joined lines have 299 line feeds between them and none at the end.
  EXPECT_EQ(std::count(extract.begin(), extract.end(), '\n'), 299);
  // A blank line in the middle counts as a line; the final line feed doesn't start another.
  EXPECT_EQ(log_extract("a\n\nb\n", "/home/ann"), "a\n\nb");
  EXPECT_EQ(log_extract("", "/home/ann"), "");
  // Without a home folder of its own the text is left alone.
  EXPECT_EQ(log_extract("/usr/bin", "/"), "/usr/bin");
}

TEST(ReportBodyTest, FieldsInOrderWithNullsForWhatIsAbsent) {
  // "question" and "great" are not known values: the kind falls back to "problem" and the mood to
  // null, so the blank message has no mood to show.
  const ReportInput input{"question", "  ", std::string("  me@example.org "), false, "great", std::nullopt};
  const Json body = report_body(input, {std::nullopt, "12", std::nullopt});
  // Comparing the dumped text also pins the order of the fields, which comparing parsed values by
  // key would miss.
  EXPECT_EQ(body.dump(), R"({"id":null,"version":")" + std::string(quorvel_version()) +
                             R"(","os":"linux","osVersion":"12","arch":")" + build_arch() +
                             R"x(","email":"me@example.org","message":"(no message)","log":null,"kind":"problem",)x"
                             R"("mood":null,"details":null})");
}

TEST(ReportBodyTest, MessagesMoodsEmailsAndDetails) {
  const ReportFacts facts{"id", "12", std::nullopt};
  const Json love = report_body({"feedback", "", std::nullopt, false, "love", std::nullopt}, facts);
  EXPECT_EQ(love["message"], "(love)");
  EXPECT_EQ(love["mood"], "love");
  const Json kept = report_body({"crash", "  It froze  ", std::string("   "), false, std::nullopt, " "}, facts);
  EXPECT_EQ(kept["message"], "  It froze  ");
  EXPECT_EQ(kept["email"], nullptr);
  EXPECT_EQ(kept["details"], " ");  // a blank text goes as it came
  EXPECT_EQ(kept["kind"], "crash");

  // 25,000 characters of two bytes each are past the limit; a limit counted in bytes would keep
  // just 10,000 of them.
  std::string details;
  for (int i = 0; i < 25'000; ++i) details += "é";
  const Json cut = report_body({"problem", "m", std::nullopt, false, std::nullopt, details}, facts);
  EXPECT_EQ(cut["details"].get<std::string>(), details.substr(0, 40'000));  // 20,000 two-byte characters
}

class SendReportTest : public ::testing::Test {
 protected:
  // The result refers to the fixture's state and its lambda captures `this`, so it must not
  // outlive the test. `log_file` is copied at each call, so a test changes it before asking for a
  // context.
  ReportContext context(std::vector<std::string> endpoints, std::chrono::milliseconds limit = testing::kPatience) {
    return {fixture.state,
            std::move(endpoints),
            log_file,
            "/home/ann",
            "12",
            [limit](const std::string& url, const std::string& body) { return post_json(url, body, limit); },
            [this](std::string_view line) { log.emplace_back(line); }};
  }
  static ReportInput problem(bool include_log = false) {
    return {"problem", "It hangs", std::nullopt, include_log, std::nullopt, std::nullopt};
  }

  testing::AppFixture fixture;
  testing::TempHome files;
  // Initialised through `files`, which therefore has to be declared above it.
  std::optional<std::filesystem::path> log_file = files.write("quorvel.log", "2026-03-05 10:00:00 moved /home/ann/x.pdf\n");
  FakeHttpServer server;
  std::vector<std::string> log;
};

TEST_F(SendReportTest, TheFirstEndpointThatAcceptsGetsTheBody) {
  // A server error must not end the search: the first endpoint gets a request, fails, and the
  // second takes the report.
  server.answer("/a/report", 500);
  server.answer("/b/report", 201);
  auto sent = send_report(problem(true), context({server.url("/a/ping"), server.url("/b/ping")}));
  ASSERT_TRUE(sent) << sent.error().message;
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, "/b/report");
  EXPECT_EQ(requests[1].content_type, "application/json");
  const Json body = Json::parse(requests[1].body);
  // Locked after send_report has returned, because that takes the same lock for the install id.
  DbGuard db = fixture.state.lock_db();
  // The id sent must be the stored one. The first value() unwraps the result of the lookup, the
  // second the optional setting.
  EXPECT_EQ(body["id"], settings_value(*db, "install_id").value().value());
  EXPECT_EQ(body["log"], "2026-03-05 10:00:00 moved ~/x.pdf");
  EXPECT_EQ(body["message"], "It hangs");
  EXPECT_EQ(log, std::vector<std::string>{"report sent"});
}

TEST_F(SendReportTest, WithoutALogOrWhenItCannotBeReadTheExtractIsEmptyOrNull) {
  server.answer("/report", 200);
  ASSERT_TRUE(send_report(problem(false), context({server.url("/ping")})));
  // The byte 0xFF can't occur in UTF-8, so the whole log is dropped, not just the bad line.
  log_file = files.write("broken.log", std::string("bad \xff byte\n"));
  ASSERT_TRUE(send_report(problem(true), context({server.url("/ping")})));
  // Stands for an application that has no log file yet.
  log_file.reset();
  ASSERT_TRUE(send_report(problem(true), context({server.url("/ping")})));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // Null says that the log wasn't asked for; the empty texts below say that it was, but nothing
  // could be read.
  EXPECT_EQ(Json::parse(requests[0].body)["log"], nullptr);
  EXPECT_EQ(Json::parse(requests[1].body)["log"], "");
  EXPECT_EQ(Json::parse(requests[2].body)["log"], "");
}

TEST_F(SendReportTest, FailuresNameTheLastEndpointsTrouble) {
  server.answer("/a/report", 500);
  server.answer("/b/report", 503);
  auto refused = send_report(problem(), context({server.url("/a/ping"), server.url("/b/ping")}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "Couldn't send it: Couldn't reach the report server (the server answered 503 Service Unavailable)");

  // The slow one would answer after two minutes; it is given up after 5 s.
  server.answer("/slow/report", FakeHttpServer::Reply{201, "", true, std::chrono::minutes(2)});
  server.answer("/fast/report", 201);
  // The five seconds hold for each request, so the fast endpoint still has its full time after the
  // slow one has used up its own.
  auto after_time_out = send_report(problem(), context({server.url("/slow/ping"), server.url("/fast/ping")},
                                                       std::chrono::seconds(5)));
  EXPECT_TRUE(after_time_out);

  // Plain http to another host is refused before a connection is made, so this case needs no
  // network.
  auto remote = send_report(problem(), context({"http://usage.example/api/v1/ping"}));
  ASSERT_FALSE(remote);
  EXPECT_EQ(remote.error().message,
            "Couldn't send it: Couldn't reach the report server (not sent: only https addresses are used)");
  // Of the three sends in this test one succeeded, and failures write no line to the log.
  EXPECT_EQ(log, std::vector<std::string>{"report sent"});
}

TEST_F(SendReportTest, BlankReportsAndBuildsWithoutEndpointsSendNothing) {
  // Blank text without a mood is refused; a mood alone would have been enough to send.
  auto blank = send_report({"feedback", " ", std::nullopt, false, std::nullopt, std::nullopt}, context({server.url("/ping")}));
  ASSERT_FALSE(blank);
  EXPECT_EQ(blank.error().message, "Please write a few words");
  // Relies on the test build having no endpoints of its own; with some configured, this would try
  // to reach them.
  auto unconfigured = send_report(problem(), context(usage_ping_endpoints()));
  ASSERT_FALSE(unconfigured);
  EXPECT_EQ(unconfigured.error().message, "Couldn't send it: This copy of Quorvel can't send reports");
  // Covers both cases: a working address was given for the blank report, yet nothing arrived.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace quorvel
