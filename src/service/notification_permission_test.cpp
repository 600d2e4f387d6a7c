/*
 * Checks how the service's numeric permission state becomes one of four words, and when a request
 * really reaches the service. The fixture counts the matching log lines before each test body, so
 * a test can compare just the lines its own request added. FakeNotifier stands in for the service
 * and counts the requests made to it.
 */
#include "service/notification_permission.h"

#include <gtest/gtest.h>

#include "support/fake_notifier.h"
#include "support/test_log.h"

namespace quorvel {
namespace {

using testing::FakeNotifier;
using testing::test_log_lines_with;
using namespace std::chrono_literals;

// 20 ms for each bound, so the case where no status arrives ends quickly.
const NotificationBounds kShort{20ms, 20ms, 20ms};

// Availability outranks the number: 2 reads as granted, but as unavailable once the service is
// gone. A missing answer reads as not asked, never as a refusal.
TEST(NotificationPermissionTest, StatusNumbersReadAsTheFourWords) {
  struct Case {
    std::optional<int> status;
    bool available;
    const char* word;
  };
  const Case cases[] = {
      {0, true, "notAsked"},
      {1, true, "denied"},
      {2, true, "granted"},
      {3, true, "granted"},  // provisional
      {4, true, "granted"},
      {7, true, "granted"},  // a state added later still allows
      {std::nullopt, true, "notAsked"},  // no answer in time
      {2, false, "unavailable"},
  };
  for (const auto& c : cases) {
    FakeNotifier notifier;
    notifier.set_available(c.available);
    notifier.set_permission(c.status);
    EXPECT_EQ(permission_word(notification_permission_status(notifier, kShort)), c.word)
        << (c.status ? *c.status : -1);
  }
  EXPECT_EQ(write_notification_permission(NotificationPermission::NotAsked), "\"notAsked\"");
}

class PermissionRequestTest : public ::testing::Test {
 protected:
  // The log may already hold lines from earlier tests, so both counts are taken here, after the
  // test log is in use.
  PermissionRequestTest() {
    testing::use_test_log();
    asked_before = test_log_lines_with("asked for notification permission").size();
    states_before = state_lines().size();
  }
  std::vector<std::string> new_lines(const std::string& text, size_t before) {
    auto lines = test_log_lines_with(text);
    // Relies on the log only growing since the constructor: with 3 matching lines then and 4 now,
    // the result is the fourth.
    return {lines.begin() + static_cast<long>(before), lines.end()};
  }
  // The lines that report the state read after asking.
  static std::vector<std::string> state_lines() {
    std::vector<std::string> lines;
    for (auto& line : test_log_lines_with("notification permission: ")) {
      if (line.starts_with("notification permission: ")) lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> new_states() {
    auto lines = state_lines();
    return {lines.begin() + static_cast<long>(states_before), lines.end()};
  }
  FakeNotifier notifier;
  size_t asked_before = 0;
  size_t states_before = 0;
};

// The fake is left in its default state, which the expected result shows to be granted. The state
// is still logged though nothing is asked.
TEST_F(PermissionRequestTest, AlreadyGrantedAsksNothing) {
  EXPECT_EQ(request_notification_permission(notifier, kShort), NotificationPermission::Granted);
  EXPECT_EQ(notifier.permission_requests(), 0);
  EXPECT_TRUE(new_lines("asked for notification permission", asked_before).empty());
  EXPECT_EQ(new_states(),
            std::vector<std::string>{"notification permission: \"granted\""});
}

// The "asked" line records the outcome, not a call: it appears with granted=false while the
// request count stays 0.
TEST_F(PermissionRequestTest, WithoutAServiceTheAnswerIsFalseWithoutAsking) {
  notifier.set_available(false);
  EXPECT_EQ(request_notification_permission(notifier, kShort), NotificationPermission::Unavailable);
  EXPECT_EQ(notifier.permission_requests(), 0);
  EXPECT_EQ(new_lines("asked for notification permission", asked_before),
            std::vector<std::string>{"asked for notification permission: granted=false"});
  EXPECT_EQ(new_states(),
            std::vector<std::string>{"notification permission: \"unavailable\""});
}

TEST_F(PermissionRequestTest, RefusedEarlierAsksAgainAndLogsTheError) {
  // Status 1 doesn't end the request early as 2 does: the service is asked once more, and its
  // error gets a log line of its own.
  notifier.set_permission(1, {false, "Not allowed (notifications 1)"}, 1);
  EXPECT_EQ(request_notification_permission(notifier, kShort), NotificationPermission::Denied);
  EXPECT_EQ(notifier.permission_requests(), 1);
  // Counted over the whole log, not from the fixture's starting point, so no other test sharing
  // the log may produce this text.
  EXPECT_EQ(test_log_lines_with("notification permission error: Not allowed (notifications 1)").size(), 1u);
  EXPECT_EQ(new_lines("asked for notification permission", asked_before),
            std::vector<std::string>{"asked for notification permission: granted=false"});
  EXPECT_EQ(new_states(),
            std::vector<std::string>{"notification permission: \"denied\""});
}

}  // namespace
}  // namespace quorvel
