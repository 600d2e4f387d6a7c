/*
 * Checks which settings command notification_settings_argv picks, with a set of names standing in
 * for the installed programs, so the machine's own programs play no part.
 */
#include "platform/freedesktop_notifier.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel {
namespace {

TEST(NotificationSettingsTest, GnomeFirstThenKdeElseNothing) {
  using Argv = std::optional<std::vector<std::string>>;
  struct Case {
    std::set<std::string> installed;
    Argv argv;
  };
  // The row with both programs fixes the order; the others would pass in either order.
  const Case cases[] = {
      {{"gnome-control-center", "systemsettings"}, std::vector<std::string>{"gnome-control-center", "notifications"}},
      {{"systemsettings"}, std::vector<std::string>{"systemsettings", "kcm_notifications"}},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(notification_settings_argv([&](const std::string& program) { return c.installed.count(program) > 0; }),
              c.argv);
  }
}

}  // namespace
}  // namespace quorvel
