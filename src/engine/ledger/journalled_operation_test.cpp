// The one step every operation on a user's file passes moves the item the operation was decided
// on or nothing, for every kind of operation: the real file system and database, the item changed
// in the ways a user or another program changes it between the decision and the move.
#include "engine/ledger/journalled_operation.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/fsops/file_gone.h"
#include "engine/ledger/item_replaced_text.h"
#include "support/test_database.h"
#include "util/paths/real_path.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

enum class Change { none, same_size_and_time, written_in_place, folder_swapped_for_link, replaced_by_folder };

// Each change leaves something at the item's path, so journal_intent must refuse by comparing with
// intent.expected, not because the item is gone.
void change_item(const fs::path& item, Change change) {
  const fs::path folder = item.parent_path();
  switch (change) {
    case Change::none: break;
    // The copy is made while the original still exists, so it has an inode of its own; with its
    // time put back and the rename over the item, size and time match and only the inode gives it
    // away.
    case Change::same_size_and_time: {
      const auto time = fs::last_write_time(item);
      fs::copy_file(item, item.string() + ".x");
      fs::last_write_time(item.string() + ".x", time);
      fs::rename(item.string() + ".x", item);
      break;
    }
    // Appending keeps the inode but grows the file from 22 to 42 bytes, so the refusal doesn't
    // depend on the clock having ticked between the two writes.
    case Change::written_in_place: std::ofstream(item, std::ios::app) << ", and 30.00 EUR more"; break;
    // The path still leads to the same inode, size and time, so ItemIdentity matches; only
    // is_in_expected_folder, which resolves the parent to "Downloads (moved)", can refuse this
    // one.
    case Change::folder_swapped_for_link:
      fs::rename(folder, folder.string() + " (moved)");
      fs::create_directory_symlink(folder.string() + " (moved)", folder);
      break;
    case Change::replaced_by_folder:
      fs::remove(item);
      fs::create_directory(item);
      break;
  }
}

// Runs each of the four operations against each of the five changes, with a new home and database
// every time, so that no moved file or intent carries over.
TEST(JournalledOperation, MovesOnlyTheItemItWasDecidedOn) {
  const struct {
    const char* what;
    ActionKind kind;
    bool undo;
  } operations[] = {
      {"a proposal's move", ActionKind::move, false},
      {"an image's original set aside", ActionKind::archive, false},
      {"a move to the Trash", ActionKind::trash, false},
      {"an undo", ActionKind::move, true},
  };
  const struct {
    const char* what;
    Change change;
  } changes[] = {
      {"nothing changed", Change::none},
      {"another file of the same size and time", Change::same_size_and_time},
      {"written in place", Change::written_in_place},
      {"its folder swapped for a link to it", Change::folder_swapped_for_link},
      {"a folder in its place", Change::replaced_by_folder},
  };
  for (const auto& operation : operations) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(operation.what) + ", " + change.what);
      testing::TestDatabase fixture;
      const PlaceRoots places{fixture.home().home()};
      const fs::path item = fixture.home().write("Downloads/bill.txt", "Amount due: 120.00 EUR");
      const fs::path folder = fixture.home().path("Documents");
      fs::create_directories(folder);
      FileIntent intent;
      intent.action.kind = operation.kind;
      intent.action.src = item.string();
      // Having `undoing` set is what makes is_expected_item answer with the undo's sentence
      // instead of kItemReplaced.
      if (operation.undo) intent.undoing = UndoOf{1, true};
      intent.item = item.string();
      intent.folder = operation.kind == ActionKind::trash ? "" : folder.string();
      // Must be taken before change_item: captured afterwards, it would describe the changed item
      // and nothing would be refused.
      intent.expected = ExpectedItem{*identity_of(item), real_path(item.parent_path())->string()};
      change_item(item, change.change);

      const OperationSteps<bool> steps{file_gone(),
                                       [&](int64_t) {
                                         // The same rename stands in for every kind, the Trash
                                         // included, so one look in Documents tells whether `act`
                                         // ran.
                                         fs::rename(item, folder / "bill.txt");
                                         return true;
                                       },
                                       [](bool moved) { return moved; }, [](bool) { return Status{}; }};
      auto carried = carry_out(IntentLedger{fixture.db(), places}, intent, steps);
      // Holds on both paths: a refusal returns before record_file_intent, and a completed move has
      // its intent dropped by finish_intent.
      EXPECT_TRUE(fixture.texts("SELECT id FROM file_intents").empty());
      if (change.change == Change::none) {
        ASSERT_TRUE(carried) << carried.error().message;
        EXPECT_TRUE(fs::exists(folder / "bill.txt"));
        continue;
      }
      ASSERT_FALSE(carried);
      // Tells a refused item from a database failure, which would also leave the file unmoved.
      EXPECT_TRUE(is_refused_untouched(carried.error()));
      if (operation.undo) {
        EXPECT_EQ(carried.error().message, "What is at “bill.txt” now isn't what Quorvel put there, so nothing was moved");
      } else {
        EXPECT_EQ(carried.error().message, std::string(kItemReplaced));
      }
      EXPECT_FALSE(fs::exists(folder / "bill.txt"));
      // What the change put at the path must still be there too, be it a file or a folder.
      EXPECT_TRUE(fs::exists(fs::symlink_status(item)));
    }
  }
}

}  // namespace
}  // namespace quorvel
