/*
 * Runs update_cycle against sinks that write to memory and compares what they recorded. The calls
 * are synchronous, so a test can check the lists right after a cycle. Cycles run with one recorder
 * share its marks, as successive background checks would.
 */
#include "updates/update_cycle.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quorvel {
namespace {

// One list per kind of sink call, in call order; `marked` stands in for the stored announcements.
struct Recorded {
  std::vector<std::string> log;
  std::vector<std::string> announced;
  std::vector<std::string> titles;
  std::vector<std::string> bodies;
  std::set<std::string> marked;
  bool window_visible = false;

  // The lambdas keep `this`, so the recorder must outlive the sinks it returns. For marking,
  // `emplace(...).second` is true only when the version was not in the set yet.
  UpdateCycleSinks sinks() {
    return {[this](std::string_view line) { log.emplace_back(line); },
            [this](const UpdateInfo& info) { announced.push_back(info.version); },
            [this] { return window_visible; },
            [this](std::string_view version) { return marked.emplace(version).second; },
            [this](std::string title, std::string body, NoticeAction action) {
              EXPECT_TRUE(std::holds_alternative<NoticeAction::Update>(action.kind));
              titles.push_back(std::move(title));
              bodies.push_back(std::move(body));
            }};
  }
};

// Two lines of notes, the first ending in a full stop, so the expected body shows both which line
// is taken and that the stop is not doubled.
const UpdateInfo kOffer{"1.5.0", "1.4.0", "Faster search.\nFixes", std::nullopt};

TEST(UpdateCycleTest, AVersionFoundTwiceWithTheWindowHiddenIsAnnouncedByOneNotice) {
  Recorded recorded;
  update_cycle(std::optional<UpdateInfo>(kOffer), recorded.sinks());
  update_cycle(std::optional<UpdateInfo>(kOffer), recorded.sinks());
  // The interface hears of the offer in both cycles; the mark holds back the second notice alone.
  EXPECT_EQ(recorded.announced, (std::vector<std::string>{"1.5.0", "1.5.0"}));
  EXPECT_EQ(recorded.log, (std::vector<std::string>{"update available: 1.5.0", "nudge: update 1.5.0",
                                                    "update available: 1.5.0"}));
  EXPECT_EQ(recorded.titles, std::vector<std::string>{"Quorvel 1.5.0 is available"});
  EXPECT_EQ(recorded.bodies, std::vector<std::string>{"Faster search. Click to update — it takes a few seconds."});
}

TEST(UpdateCycleTest, WithTheWindowOnScreenThereIsNoNoticeAndNothingMarked) {
  Recorded recorded;
  recorded.window_visible = true;
  update_cycle(std::optional<UpdateInfo>(kOffer), recorded.sinks());
  EXPECT_EQ(recorded.announced.size(), 1u);
  EXPECT_TRUE(recorded.titles.empty());
  // Empty because the visibility test returns before the version is marked.
  EXPECT_TRUE(recorded.marked.empty());
}

TEST(UpdateCycleTest, NoUpdateDoesNothingAndAFailureIsOnlyLogged) {
  Recorded recorded;
  update_cycle(std::optional<UpdateInfo>(), recorded.sinks());
  update_cycle(Result<std::optional<UpdateInfo>>(fail("no update address is set in this build")), recorded.sinks());
  EXPECT_EQ(recorded.log, std::vector<std::string>{"update check failed: no update address is set in this build"});
  EXPECT_TRUE(recorded.announced.empty());
  EXPECT_TRUE(recorded.titles.empty());
}

}  // namespace
}  // namespace quorvel
