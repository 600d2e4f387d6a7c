// The tray menu's numbering for the desktop's menu protocol: depth-first ids, submenus holding
// their children, separators kept, underscores shown as written.
#include "platform/desktop/dbus_menu_entries.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(DbusMenuEntriesTest, NumbersDepthFirstWithSubmenusAndSeparators) {
  TrayMenu menu;
  menu.push_back({"open", "Open Quorvel"});
  menu.push_back({"", "", true, true});
  TrayMenuItem move{"", "a_b.pdf  →  Finance"};
  move.children = {{"reveal:7", "Show in folder"}, {"undo:7", "Undo this move", false}};
  menu.push_back(move);
  menu.push_back({"quit", "Quit"});

  const auto entries = number_menu(menu);
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0].children, (std::vector<int>{1, 2, 3, 6}));
  EXPECT_EQ(entries[1].item_id, "open");
  EXPECT_TRUE(entries[2].separator);
  EXPECT_EQ(entries[3].label, "a__b.pdf  →  Finance");
  EXPECT_EQ(entries[3].children, (std::vector<int>{4, 5}));
  EXPECT_EQ(entries[5].item_id, "undo:7");
  EXPECT_FALSE(entries[5].enabled);
  EXPECT_EQ(entries[6].item_id, "quit");
  EXPECT_TRUE(number_menu({})[0].children.empty());
}

}  // namespace
}  // namespace quorvel
