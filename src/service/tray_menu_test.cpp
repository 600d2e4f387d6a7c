/*
 * Checks the tray menu as text: each menu is flattened into one line per entry and compared with
 * the expected lines, so order, ids, labels, separators and disabled items are all tested
 * together. Most tests seed dates, proposals or moves through the fixture and build the menu
 * directly; the one for tooltip and title goes through refresh_tray and reads them back from the
 * shell. The folder display is tested on its own, without a fixture.
 */
#include "service/tray_menu.h"

#include <gtest/gtest.h>

#include "service/tray_test_fixture.h"

namespace quorvel {
namespace {

using Lines = std::vector<std::string>;

// One line per entry: "id | label", "-" for a separator, " (off)" after a disabled item; the
// entries of a submenu follow it, indented by "> ".
void add_lines(const TrayMenu& menu, const std::string& indent, Lines& out) {
  // Calls itself for the children with a deeper indent, so a submenu's entries come right after
  // their parent.
  for (const TrayMenuItem& item : menu) {
    if (item.separator) {
      out.push_back(indent + "-");
      continue;
    }
    // A submenu's parent has an empty id, so its line starts with " | ".
    out.push_back(indent + item.id + " | " + item.label + (item.enabled ? "" : " (off)"));
    add_lines(item.children, indent + "> ", out);
  }
}

Lines lines(const TrayMenu& menu) {
  Lines out;
  add_lines(menu, "", out);
  return out;
}

// The fixed end of every menu, from "All recent moves…" on, with the batch undo enabled or not.
Lines fixed_end(bool undo_enabled) {
  // Holds only for a running organiser; when paused, the fifth line reads "Resume organizing"
  // instead.
  return {"history | All recent moves…",
          "-",
          "open | Open Quorvel",
          "scan | Tidy up now",
          "pause | Pause organizing",
          std::string("undo | Undo last batch") + (undo_enabled ? "" : " (off)"),
          "-",
          "feedback | Send feedback…",
          "report | Report a problem…",
          "quit | Quit Quorvel"};
}

Lines joined(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

class TrayMenuTest : public testing::TrayTest {
 protected:
  Lines menu_lines() {
    auto menu = build_tray_menu(fixture.app);
    // A failed build is recorded here and gives no lines, so the comparisons do not read a missing
    // menu.
    EXPECT_TRUE(menu.ok());
    return menu.ok() ? lines(*menu) : Lines{};
  }
};

TEST_F(TrayMenuTest, AnEmptyDatabaseGivesTheFixedMenuWithoutDatesOrMoves) {
  // With no dates the menu opens directly with the pending item, without the bills item or a
  // separator before it.
  EXPECT_EQ(menu_lines(), joined({"pending | Nothing to review", "-", "recent-title | Recently moved (off)",
                                  "recent-none |    Nothing yet (off)"},
                                 fixed_end(false)));
}

TEST_F(TrayMenuTest, DatedDocumentsShowTheFirstThreeOverdueFirst) {
  // Added in the opposite of the expected order, so the menu has to sort by days left: -5, -2,
  // then 1.
  const int64_t phone = add_date("renewal", 1, "Phone plan");
  const int64_t electricity = add_date("due", -2, "Electricity bill", "€42.10");
  const int64_t insurance = add_date("renewal", -5, "Insurance");
  const Lines three = {"date:" + std::to_string(insurance) + " | ⚠︎ Insurance was due for renewal 5 days ago",
                       "date:" + std::to_string(electricity) + " | ⚠︎ Electricity bill was due 2 days ago · €42.10",
                       "date:" + std::to_string(phone) + " | • Phone plan renews tomorrow"};
  Lines menu = menu_lines();
  // Six lines cover the three dates, the bills item, the separator and the pending item. Exactly
  // three dates still give the plain bills label.
  EXPECT_EQ(Lines(menu.begin(), menu.begin() + 6),
            joined(three, {"bills | Bills & renewals…", "-", "pending | Nothing to review"}));

  // Both fall in the coming week but later than the phone plan, so the three shown stay the same
  // and only the total rises to 5.
  add_date("due", 6, "Rent");
  add_date("expiry", 3, "Passport");
  menu = menu_lines();
  EXPECT_EQ(Lines(menu.begin(), menu.begin() + 6),
            joined(three, {"bills | All 5 bills & renewals due…", "-", "pending | Nothing to review"}));
}

TEST_F(TrayMenuTest, ThePendingItemTooltipAndTitleFollowTheCount) {
  refresh_tray(fixture.app);  // no tray icon yet: nothing to set, nothing fails
  EXPECT_FALSE(fixture.shell.has_tray());
  // From here on there is an icon, so each refresh really sets something that can be read back.
  create_tray();

  struct Case {
    std::vector<std::string> kinds_added;
    std::string pending;
    std::string tooltip;
    std::string title;
  };
  const Case cases[] = {
      {{}, "pending | Nothing to review", "Quorvel — 0 to review", ""},
      {{"organize"}, "pending | 1 item to review…", "Quorvel — 1 to review", "1"},
      // clean-up and duplicate proposals count with the rest
      {{"cleanup", "duplicate"}, "pending | 3 items to review…", "Quorvel — 3 to review", "3"},
  };
  for (const Case& c : cases) {
    // Proposals add up from case to case: none, then 1, then 1 + 2 = 3.
    for (const auto& kind : c.kinds_added) add_pending(kind);
    refresh_tray(fixture.app);
    const Lines menu = lines(fixture.shell.tray_menu());
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front(), c.pending);
    EXPECT_EQ(fixture.shell.tray_tooltip(), c.tooltip);
    EXPECT_EQ(fixture.shell.tray_title(), c.title);
  }

  (void)fixture.state.update_settings([](Settings& settings) { settings.paused = true; });
  // The pause is changed directly in the state, so the tray has to be refreshed by hand.
  refresh_tray(fixture.app);
  EXPECT_EQ(fixture.shell.tray_tooltip(), "Quorvel — paused");
  // The pause replaces the count in the tooltip but not in the title.
  EXPECT_EQ(fixture.shell.tray_title(), "3");
  const Lines menu = lines(fixture.shell.tray_menu());
  EXPECT_NE(std::find(menu.begin(), menu.end(), "pause | Resume organizing"), menu.end());
}

TEST_F(TrayMenuTest, RecentMovesShowTheNewestEightStillInPlace) {
  const std::string session = add_session();
  add_move(session, "Downloads/oldest.pdf", "Documents/Old/oldest.pdf");  // the ninth: left out
  // These seven and a.pdf below fill the eight places.
  for (int i = 1; i <= 7; ++i) {
    add_move(session, "Downloads/f" + std::to_string(i) + ".pdf", "Documents/Misc/f" + std::to_string(i) + ".pdf");
  }
  // Left out because it was undone, although it is newer than the seven before it.
  mark_reverted(add_move(session, "Downloads/undone.pdf", "Documents/Misc/undone.pdf"));
  // Left out because its file is not at the destination.
  add_move(session, "Downloads/gone.pdf", "Documents/Misc/gone.pdf", false);
  const int64_t newest = add_move(session, "Downloads/a.pdf", "Documents/Finance/Invoices/a.pdf");
  // The newest action of all, with its file in place, yet a move to the trash is not listed.
  add_move(session, "Downloads/trashed.pdf", ".local/share/Trash/files/trashed.pdf", true, ActionKind::trash);

  const Lines menu = menu_lines();
  const std::string id = std::to_string(newest);
  const Lines head = {"pending | Nothing to review",
                      "-",
                      "recent-title | Recently moved (off)",
                      " | a.pdf  →  Finance › Invoices",
                      "> reveal:" + id + " | Show in folder",
                      "> open:" + id + " | Open",
                      "> -",
                      "> undo:" + id + " | Undo this move"};
  // Each further move takes five lines, its parent and four children, so the total is 8 + 7 * 5 +
  // 10 = 53.
  ASSERT_EQ(menu.size(), head.size() + 7 * 5 + fixed_end(true).size());
  EXPECT_EQ(Lines(menu.begin(), menu.begin() + head.size()), head);
  // After the newest move come the others from new to old, starting with f7.
  EXPECT_EQ(menu[head.size()], " | f7.pdf  →  Documents › Misc");
  // Six blocks of five lines further on is the last move shown; that it is f1 proves the ninth was
  // dropped.
  EXPECT_EQ(menu[head.size() + 6 * 5], " | f1.pdf  →  Documents › Misc");
  EXPECT_EQ(Lines(menu.end() - fixed_end(true).size(), menu.end()), fixed_end(true));
}

TEST_F(TrayMenuTest, NothingYetWhenTheFortyNewestAreUndoneOrGone) {
  const std::string session = add_session();
  add_move(session, "Downloads/older.pdf", "Documents/Misc/older.pdf");  // beyond the forty read
  // Each round adds two moves that cannot be shown, one undone and one gone, so twenty rounds fill
  // all forty places that are read.
  for (int i = 0; i < 20; ++i) {
    mark_reverted(add_move(session, "Downloads/u" + std::to_string(i), "Documents/Misc/u" + std::to_string(i)));
    add_move(session, "Downloads/g" + std::to_string(i), "Documents/Misc/g" + std::to_string(i), false);
  }
  const Lines menu = menu_lines();
  EXPECT_EQ(Lines(menu.begin(), menu.begin() + 4), (Lines{"pending | Nothing to review", "-",
                                                          "recent-title | Recently moved (off)",
                                                          "recent-none |    Nothing yet (off)"}));
  // Index 9 follows the four lines above, then history, a separator, open, scan and pause. The
  // undo looks past the forty entries, so it stays enabled.
  EXPECT_EQ(menu[9], "undo | Undo last batch");  // older.pdf's session can still be undone
}

TEST_F(TrayMenuTest, AMoveWhoseFileIsNowADanglingLinkIsGone) {
  const std::string session = add_session();
  add_move(session, "Downloads/a.pdf", "Documents/Misc/a.pdf", false);
  std::filesystem::create_directories(home().path("Documents/Misc"));
  // The link itself exists under the moved file's name but its target does not, so a check that
  // did not follow links would wrongly keep the move.
  std::filesystem::create_symlink(home().path("Documents/Misc/missing.pdf"), home().path("Documents/Misc/a.pdf"));
  const Lines menu = menu_lines();
  EXPECT_EQ(menu[3], "recent-none |    Nothing yet (off)");
}

TEST(ShortFolderDisplay, KeepsTheLastTwoFoldersBelowHome) {
  const std::filesystem::path home = "/home/someone";
  struct Case {
    std::string path;
    std::string shown;
  };
  // The file's own name is never shown, and a path outside home counts its parts from the root.
  const Case cases[] = {
      {"/home/someone/Documents/Finance/Invoices/a.pdf", "Finance › Invoices"},
      {"/home/someone/Documents/a.pdf", "Documents"},
      {"/Volumes/Disk/Photos/x.jpg", "Disk › Photos"},
      {"/home/someone/a.pdf", ""},
      {"/a.pdf", "/"},          // the root is a part of its own
      {"/srv/a.pdf", "/ › srv"},
      {"/home/someoneelse/Music/a.mp3", "someoneelse › Music"},  // a neighbour of home is outside it
      {"/home/someone/Docs/Caf\xE9/a.pdf", "Docs › Caf\uFFFD"},  // not UTF-8: the byte is replaced
  };
  for (const Case& c : cases) EXPECT_EQ(short_folder_display(c.path, home), c.shown) << c.path;
}

}  // namespace
}  // namespace quorvel
