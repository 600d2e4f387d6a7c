/*
 * Drives the second-launch handler through a fake single instance and checks which way each
 * argument list goes: a window shown, or paths handed to a recording service.
 */
#include "app/startup/second_launch.h"

#include <gtest/gtest.h>

#include <future>

#include "app/services.h"
#include "support/app_fixture.h"
#include "support/patience.h"

namespace quorvel {
namespace {

TEST(SecondLaunch, PathsAreHandedOverAndOtherwiseTheMainWindowShows) {
  testing::AppFixture fixture;
  std::promise<std::vector<std::string>> handed;
  Services recording;
  recording.organize_handed_over_paths = [&](AppHandle&, std::vector<std::string> paths) {
    handed.set_value(std::move(paths));
  };
  set_services(std::move(recording));
  testing::FakeSingleInstance instance;
  ASSERT_EQ(instance.claim({"quorvel"}, second_launch_handler(fixture.app)).value(), InstanceRole::Running);

  // The flag is followed only by another flag, so there are no paths and the window is shown.
  instance.launch_again({"quorvel", "--organize", "--hidden"});
  fixture.drain_main_thread();
  EXPECT_EQ(fixture.shell.times_shown("main"), 1);

  instance.launch_again({"quorvel", "--organize", "a b", "--x", "c"});
  fixture.drain_main_thread();
  // The recording service runs on the detached thread, so the test waits on the future, with a
  // limit.
  auto paths = handed.get_future();
  ASSERT_EQ(paths.wait_for(testing::kPatience), std::future_status::ready);
  EXPECT_EQ(paths.get(), (std::vector<std::string>{"a b", "c"}));
  EXPECT_EQ(fixture.shell.times_shown("main"), 1);
}

}  // namespace
}  // namespace quorvel
