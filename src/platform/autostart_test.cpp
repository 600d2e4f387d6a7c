/*
 * Checks how the autostart entry is located, written and read back, using a temporary home folder
 * and the real XDG_CONFIG_HOME variable of the test process.
 */
#include "platform/autostart.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

TEST(Autostart, ExecQuotesArgumentsByTheDesktopEntryRules) {
  struct Case {
    std::vector<std::string> argv;
    const char* exec;
  };
  // Two layers of escaping meet in the third case: quoting turns $ into \$, then the desktop-entry
  // string doubles each backslash, giving \\$; a lone backslash thus ends up as four. A percent
  // sign is doubled because it starts a field code in Exec, and a semicolon only forces the
  // quotes.
  const Case cases[] = {
      {{"/usr/bin/quorvel", "--hidden"}, "/usr/bin/quorvel --hidden"},
      {{"/opt/My Apps/quorvel", "--hidden"}, R"("/opt/My Apps/quorvel" --hidden)"},
      {{"/opt/a\"b$c`d\\e/quorvel"}, R"("/opt/a\\"b\\$c\\`d\\\\e/quorvel")"},
      {{"/opt/100%/quorvel"}, "/opt/100%%/quorvel"},
      {{"/opt/x;rm/quorvel"}, R"("/opt/x;rm/quorvel")"},
  };
  for (const Case& c : cases) EXPECT_EQ(desktop_exec_value(c.argv), c.exec) << c.argv[0];
}

TEST(Autostart, OnMeansTheEntryExistsAndIsNotHidden) {
  testing::TempHome home;
  unsetenv("XDG_CONFIG_HOME");
  const auto entry = autostart_entry_path(home.home());
  EXPECT_EQ(entry, home.path(".config/autostart/com.quorvel.app.desktop"));
  LinuxAutostart autostart(entry, "/opt/My Apps/quorvel");
  EXPECT_FALSE(autostart.is_enabled().value());
  ASSERT_TRUE(autostart.enable());
  EXPECT_TRUE(autostart.is_enabled().value());
  EXPECT_EQ(testing::read_text_file(entry),
            "[Desktop Entry]\nType=Application\nName=Quorvel\nExec=\"/opt/My Apps/quorvel\" --hidden\n");

  // Spaces around the equals sign do not hide the key from the reader, but the key counts only
  // inside the [Desktop Entry] group.
  home.write(".config/autostart/com.quorvel.app.desktop", "[Desktop Entry]\nName=Quorvel\nHidden = true\n");
  EXPECT_FALSE(autostart.is_enabled().value());
  home.write(".config/autostart/com.quorvel.app.desktop", "[Desktop Entry]\nName=Quorvel\n[Other]\nHidden=true\n");
  EXPECT_TRUE(autostart.is_enabled().value());

  ASSERT_TRUE(autostart.disable());
  EXPECT_FALSE(autostart.is_enabled().value());
  EXPECT_TRUE(autostart.disable());  // already off
}

TEST(Autostart, ConfigFolderFromTheEnvironmentWhenAbsolute) {
  testing::TempHome home;
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(autostart_entry_path(home.home()), home.path(".config/autostart/com.quorvel.app.desktop"));
  setenv("XDG_CONFIG_HOME", "/etc/xdg-user", 1);
  EXPECT_EQ(autostart_entry_path(home.home()), "/etc/xdg-user/autostart/com.quorvel.app.desktop");
  // The environment is shared by the whole process, so a value left here would reach later tests.
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace quorvel
