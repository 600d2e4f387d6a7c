/*
 * Tests posting and the store of pending actions against a fake notifier. Some tests post through
 * post_notice and compare what reached the fake and the log; the others fill PendingNotices
 * directly to check its limit and its handling of repeated ids.
 */
#include "service/notices.h"

#include <gtest/gtest.h>

#include "support/fake_notifier.h"
#include "support/test_log.h"

namespace quorvel {
namespace {

using testing::FakeNotifier;
using testing::test_log_lines_with;
using namespace std::chrono_literals;

class NoticesTest : public ::testing::Test {
 protected:
  NoticesTest() { testing::use_test_log(); }
  void post(const std::string& title, const std::string& body) {
    // The short bound lets the unanswered case end quickly; the Resume action is a filler, as
    // nothing here is clicked.
    post_notice(notifier, pending, title, body, NoticeAction::Resume{}, 50ms);
  }
  FakeNotifier notifier;
  PendingNotices pending;
};

TEST_F(NoticesTest, BodiesAreEscapedOnlyForServersThatReadMarkupAndTitlesStayAsGiven) {
  const std::string title = "Moved \"Tax & <2024>\"\nto Documents";
  const std::string body = "Acme & Sons <Ltd> > Bills";
  // Sent before any capabilities are set, so this covers a server that does not announce
  // body-markup.
  post(title, body);
  notifier.set_capabilities({"actions", "body-markup"});
  post(title, body);

  const auto posts = notifier.posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].body, body);
  EXPECT_EQ(posts[1].body, "Acme &amp; Sons &lt;Ltd&gt; &gt; Bills");
  EXPECT_EQ(posts[0].title, title);
  EXPECT_EQ(posts[1].title, title);
  // The log line keeps the title as it is, quotes and line break included.
  const std::string log = testing::test_log_text();
  // The closing quote, "sent" and line break are part of the match, so a shortened or altered
  // title would not be found.
  const std::string line = "notification \u201c" + title + "\u201d sent\n";
  const size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos);
  // Searching from just past the first hit makes the second post's own entry necessary.
  EXPECT_NE(log.find(line, first + 1), std::string::npos);
}

TEST_F(NoticesTest, EveryWayOfNotBeingShownIsLoggedWithItsReason) {
  struct Case {
    const char* title;
    bool available;
    FakeNotifier::Answer answer;
    const char* line;
  };
  const Case cases[] = {
      {"Refused notice", true, FakeNotifier::Answer::Refused,
       "notification \u201cRefused notice\u201d not shown: Notifications are turned off"},
      {"Unanswered notice", true, FakeNotifier::Answer::Never,
       "notification \u201cUnanswered notice\u201d not shown: no answer from the notification service"},
      {"Serverless notice", false, FakeNotifier::Answer::Sent,
       "notification \u201cServerless notice\u201d not shown: no notification service on the session bus"},
  };
  for (const auto& c : cases) {
    // The fake keeps its settings between cases, so both are set afresh each time.
    notifier.set_available(c.available);
    notifier.set_answer(c.answer, "Notifications are turned off");
    post(c.title, "body");
    // Comparing with a one-element list also proves that a failure is logged only once.
    EXPECT_EQ(test_log_lines_with(c.title), std::vector<std::string>{c.line}) << c.title;
  }
  // Nothing is posted without a service.
  EXPECT_EQ(notifier.posts().size(), 2u);
}

TEST_F(NoticesTest, OnlyTheNewest64ActionsAndIdsAreKept) {
  // 65 entries are one more than the limit, so request-0 drops out while request-1 to request-64
  // stay.
  for (int i = 0; i < 65; ++i) {
    pending.add("request-" + std::to_string(i), NoticeAction::ShowDate{i});
    pending.link(static_cast<std::uint32_t>(i), "request-" + std::to_string(i));
  }
  EXPECT_FALSE(pending.find("request-0"));
  // The id links have the same limit as the actions, so the oldest link goes too.
  EXPECT_FALSE(pending.request_of(0));
  ASSERT_TRUE(pending.find("request-1"));
  EXPECT_EQ(std::get<NoticeAction::ShowDate>(pending.find("request-1")->kind).id, 1);
  EXPECT_EQ(pending.request_of(64), "request-64");
}

TEST_F(NoticesTest, AServerIdUsedAgainLeadsToTheNewestNotice) {
  pending.link(7, "before-restart");
  // A restarted service may hand out the same ids again, so a new link must replace the old one,
  // or a click would run an outdated action.
  pending.link(7, "after-restart");
  EXPECT_EQ(pending.request_of(7), "after-restart");
}

}  // namespace
}  // namespace quorvel
